# Shared by the Linux cross toolchains. The including file sets:
#   CMAKE_SYSTEM_PROCESSOR  the target's processor, as uname -m names it
#   target_triplet          the GNU triplet of Debian's cross toolchain
#                           (g++-<triplet> and its libraries under /usr/<triplet>)
#   target_qemu             the qemu-user program that runs the target's programs,
#                           taking their libraries from /usr/<triplet>
#   target_compiler         optional: gcc (the default) for <triplet>-gcc and
#                           <triplet>-g++, or clang for clang and clang++ with
#                           --target=<triplet>, on the same libraries
set(CMAKE_SYSTEM_NAME Linux)
set(target_root /usr/${target_triplet})
if(NOT DEFINED target_compiler OR target_compiler STREQUAL "gcc")
    set(CMAKE_C_COMPILER ${target_triplet}-gcc)
    set(CMAKE_CXX_COMPILER ${target_triplet}-g++)
elseif(target_compiler STREQUAL "clang")
    set(CMAKE_C_COMPILER clang)
    set(CMAKE_CXX_COMPILER clang++)
    set(CMAKE_C_COMPILER_TARGET ${target_triplet})
    set(CMAKE_CXX_COMPILER_TARGET ${target_triplet})
else()
    message(FATAL_ERROR "cross-linux.cmake: target_compiler is '${target_compiler}', not gcc or clang")
endif()
set(CMAKE_CROSSCOMPILING_EMULATOR ${target_qemu} -L ${target_root})
set(CMAKE_FIND_ROOT_PATH ${target_root})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
