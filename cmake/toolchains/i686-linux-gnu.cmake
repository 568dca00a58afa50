# Linux on i686 (32-bit x86) with Debian's cross compiler (g++-i686-linux-gnu);
# programs run under qemu-user (qemu-i386).
set(target_root /usr/i686-linux-gnu)
include(${CMAKE_CURRENT_LIST_DIR}/cross-linux.cmake)
set(CMAKE_SYSTEM_PROCESSOR i686)
set(CMAKE_C_COMPILER i686-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER i686-linux-gnu-g++)
set(CMAKE_CROSSCOMPILING_EMULATOR qemu-i386 -L ${target_root})
