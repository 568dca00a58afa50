# Shared by the Linux cross toolchains. The caller sets CMAKE_SYSTEM_PROCESSOR,
# target_triplet (the prefix of Debian's cross compilers, whose sysroot is
# /usr/<triplet>) and target_qemu (the qemu-user program that runs the target's
# programs, taking their libraries from that sysroot).
set(CMAKE_SYSTEM_NAME Linux)
set(target_root /usr/${target_triplet})
set(CMAKE_C_COMPILER ${target_triplet}-gcc)
set(CMAKE_CXX_COMPILER ${target_triplet}-g++)
set(CMAKE_CROSSCOMPILING_EMULATOR ${target_qemu} -L ${target_root})
set(CMAKE_FIND_ROOT_PATH ${target_root})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
