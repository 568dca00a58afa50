# Linux on another architecture, as a row of cmake/linux-targets.txt gives it:
# HAMMING_TARGET, from the cache or the environment, names the build,
# <architecture>-<compiler> (armhf-gcc, powerpc-clang, ...). Programs run under
# the row's qemu-user. The configure then checks the row against the target
# (cmake/cross-target-checks.cmake).
if(NOT HAMMING_TARGET)
    set(HAMMING_TARGET "$ENV{HAMMING_TARGET}")
endif()
set(HAMMING_TARGET "${HAMMING_TARGET}" CACHE STRING "The Linux target, <architecture>-<compiler>")
# try_compile's projects read this file too.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES HAMMING_TARGET)

include(${CMAKE_CURRENT_LIST_DIR}/../linux-targets.cmake)
hamming_linux_target("${HAMMING_TARGET}")
set(CMAKE_SYSTEM_PROCESSOR ${target_uname})
include(${CMAKE_CURRENT_LIST_DIR}/cross-linux.cmake)
