# 64-bit Windows with Debian's MinGW-w64 cross compiler, posix thread model
# (g++-mingw-w64-x86-64); programs run under Wine (wine64).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR AMD64)
set(CMAKE_C_COMPILER x86_64-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER x86_64-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER x86_64-w64-mingw32-windres)
set(CMAKE_FIND_ROOT_PATH /usr/x86_64-w64-mingw32)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
# Static linking, so that Wine runs the programs without the compiler's DLLs
# (libgcc, libstdc++, winpthread) on its PATH.
set(CMAKE_EXE_LINKER_FLAGS_INIT -static)
# Wine keeps its Windows set-up in a prefix of the build's own (see wine-run).
set(CMAKE_CROSSCOMPILING_EMULATOR env WINEPREFIX=${CMAKE_BINARY_DIR}/wine
    ${CMAKE_CURRENT_LIST_DIR}/wine-run)
# The build sets the prefix up before the tests, and the tests stop its
# server when they are done (tests/CMakeLists.txt).
set(HAMMING_EMULATOR_SETUP ${CMAKE_CROSSCOMPILING_EMULATOR} --setup)
set(HAMMING_EMULATOR_STOP ${CMAKE_CROSSCOMPILING_EMULATOR} --stop)
