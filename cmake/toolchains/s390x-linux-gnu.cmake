# Linux on s390x (big-endian, 64-bit) with Debian's cross compiler
# (g++-s390x-linux-gnu); programs run under qemu-user (qemu-s390x).
set(CMAKE_SYSTEM_PROCESSOR s390x)
set(target_triplet s390x-linux-gnu)
set(target_qemu qemu-s390x)
include(${CMAKE_CURRENT_LIST_DIR}/cross-linux.cmake)
