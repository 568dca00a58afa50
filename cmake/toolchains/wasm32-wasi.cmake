# WebAssembly for WASI (wasm32-wasi, preview 1) with Debian's clang and lld,
# and wasi-libc, libc++ and compiler-rt built for it (wasi-libc,
# libc++-dev-wasm32, libclang-rt-dev-wasm32); programs run under Node
# (wasi-run).
set(CMAKE_SYSTEM_NAME WASI)
set(CMAKE_SYSTEM_PROCESSOR wasm32)
# What this build needs of the platform, whichever CMake (Platform/WASI.cmake).
list(APPEND CMAKE_MODULE_PATH ${CMAKE_CURRENT_LIST_DIR}/../platforms)
set(CMAKE_USER_MAKE_RULES_OVERRIDE ${CMAKE_CURRENT_LIST_DIR}/../platforms/Platform/WASI.cmake)
set(CMAKE_C_COMPILER clang)
set(CMAKE_C_COMPILER_TARGET wasm32-wasi)
set(CMAKE_CXX_COMPILER clang++)
set(CMAKE_CXX_COMPILER_TARGET wasm32-wasi)
# Debian's wasm32 libc++abi is built without exceptions.
set(CMAKE_CXX_FLAGS_INIT -fno-exceptions)
# wasi-libc's archive carries its debug information, five times the code; a
# Release build leaves it out.
set(CMAKE_EXE_LINKER_FLAGS_RELEASE_INIT -Wl,--strip-debug)
set(CMAKE_FIND_ROOT_PATH /usr/lib/wasm32-wasi /usr/include/wasm32-wasi)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_CURRENT_LIST_DIR}/wasi-run)
