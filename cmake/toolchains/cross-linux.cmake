# The cross toolchain of a Linux target. The including file sets:
#   CMAKE_SYSTEM_PROCESSOR  the target's processor, as uname -m names it
#   target_triplet          the GNU triplet of Debian's cross toolchain
#                           (g++-<triplet> and its libraries under /usr/<triplet>)
#   target_qemu             the qemu-user program that runs the target's programs,
#                           taking their libraries from /usr/<triplet>
#   target_compiler         gcc for <triplet>-gcc and <triplet>-g++, or clang for
#                           clang and clang++ with --target=<triplet>, on the same
#                           libraries
set(CMAKE_SYSTEM_NAME Linux)
set(target_root /usr/${target_triplet})
if(target_compiler STREQUAL "gcc")
    set(CMAKE_C_COMPILER ${target_triplet}-gcc)
    set(CMAKE_CXX_COMPILER ${target_triplet}-g++)
elseif(target_compiler STREQUAL "clang")
    set(CMAKE_C_COMPILER clang)
    set(CMAKE_CXX_COMPILER clang++)
    set(CMAKE_C_COMPILER_TARGET ${target_triplet})
    set(CMAKE_CXX_COMPILER_TARGET ${target_triplet})
    # clang's own search reaches the host's libraries (/usr/lib32, say) before
    # the target's: the target's directory comes first.
    set(CMAKE_EXE_LINKER_FLAGS_INIT -L${target_root}/lib)
    set(CMAKE_SHARED_LINKER_FLAGS_INIT -L${target_root}/lib)
    set(CMAKE_MODULE_LINKER_FLAGS_INIT -L${target_root}/lib)
else()
    message(FATAL_ERROR "cross-linux.cmake: target_compiler is '${target_compiler}', not gcc or clang")
endif()
foreach(program ${CMAKE_CXX_COMPILER} ${target_qemu})
    string(MAKE_C_IDENTIFIER "HAMMING_FOUND_${program}" found)
    find_program(${found} ${program})
    if(NOT ${found})
        message(FATAL_ERROR "${program}, which the target ${target_triplet} needs, is not installed: "
                            "is the row's triplet or qemu-user program wrong, or is g++-${target_triplet} "
                            "or qemu-user not installed?")
    endif()
endforeach()
if(NOT IS_DIRECTORY ${target_root}/lib)
    message(FATAL_ERROR "${target_root}/lib is missing: install g++-${target_triplet}")
endif()
set(CMAKE_CROSSCOMPILING_EMULATOR ${target_qemu} -L ${target_root})
set(CMAKE_FIND_ROOT_PATH ${target_root})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
