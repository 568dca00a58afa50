# Linux on s390x (big-endian, 64-bit) with Debian's cross compiler
# (g++-s390x-linux-gnu); programs run under qemu-user (qemu-s390x).
set(target_root /usr/s390x-linux-gnu)
include(${CMAKE_CURRENT_LIST_DIR}/cross-linux.cmake)
set(CMAKE_SYSTEM_PROCESSOR s390x)
set(CMAKE_C_COMPILER s390x-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER s390x-linux-gnu-g++)
set(CMAKE_CROSSCOMPILING_EMULATOR qemu-s390x -L ${target_root})
