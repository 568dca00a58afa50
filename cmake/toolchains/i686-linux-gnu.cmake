# Linux on i686 (32-bit x86) with Debian's cross compiler (g++-i686-linux-gnu);
# programs run under qemu-user (qemu-i386).
set(CMAKE_SYSTEM_PROCESSOR i686)
set(target_triplet i686-linux-gnu)
set(target_qemu qemu-i386)
include(${CMAKE_CURRENT_LIST_DIR}/cross-linux.cmake)
