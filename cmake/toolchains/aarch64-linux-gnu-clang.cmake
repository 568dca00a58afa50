# Linux on AArch64 (64-bit Arm) with clang++ for aarch64-linux-gnu, on the
# libraries of Debian's cross compiler (g++-aarch64-linux-gnu); programs run under
# qemu-user (qemu-aarch64).
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(target_triplet aarch64-linux-gnu)
set(target_qemu qemu-aarch64)
set(target_compiler clang)
include(${CMAKE_CURRENT_LIST_DIR}/cross-linux.cmake)
