# Linux on another architecture, as a row of cmake/linux-targets.txt gives it:
# HAMMING_TARGET, from the cache or the environment, names the build,
# <architecture>-<compiler> (armhf-gcc, powerpc-clang, ...). Programs run under
# the row's qemu-user. The configure then checks the row against the target
# (cmake/cross-target-checks.cmake).
if(NOT HAMMING_TARGET)
    set(HAMMING_TARGET "$ENV{HAMMING_TARGET}")
endif()
set(HAMMING_TARGET "${HAMMING_TARGET}" CACHE STRING "The Linux target, <architecture>-<compiler>")
# try_compile's projects read this file too, with the row as the build read it.
set(target_fields target_architecture target_triplet target_package target_uname target_qemu target_debian
                  target_compiler)
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES HAMMING_TARGET ${target_fields})
if(NOT target_triplet)
    # Should the row be refused, its message is the configure's only one: CMake
    # would complain after it of no build program and no compiler, which the
    # row's own toolchain sets below.
    if(NOT CMAKE_MAKE_PROGRAM AND CMAKE_GENERATOR MATCHES "Makefiles")
        find_program(CMAKE_MAKE_PROGRAM NAMES gmake make)
    endif()
    set(CMAKE_CXX_COMPILER c++)
    include(${CMAKE_CURRENT_LIST_DIR}/../linux-targets.cmake)
    hamming_linux_target("${HAMMING_TARGET}")
endif()
set(CMAKE_SYSTEM_PROCESSOR ${target_uname})
include(${CMAKE_CURRENT_LIST_DIR}/cross-linux.cmake)
