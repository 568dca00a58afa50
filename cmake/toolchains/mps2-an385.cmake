# A board with no operating system: ARM's MPS2 board with the AN385 image, a
# Cortex-M3, as QEMU's system emulator models it. Debian's arm-none-eabi GCC
# with newlib-nano, and newlib's semihosting library (rdimon), through which
# the host gives the program its arguments, its standard output and error,
# and takes its exit status (board-run runs it). The program uses nothing of
# the C++ library, whose headers alone are the board's here
# (libstdc++-arm-none-eabi-dev): it links with C's libraries only.
set(CMAKE_SYSTEM_NAME Generic)
set(CMAKE_SYSTEM_PROCESSOR arm)
set(CMAKE_CXX_COMPILER arm-none-eabi-g++)
# The compile flags are the link's too.
set(CMAKE_CXX_FLAGS_INIT "-mcpu=cortex-m3 -mthumb --specs=nano.specs --specs=rdimon.specs -fno-exceptions -fno-rtti")
set(CMAKE_EXE_LINKER_FLAGS_INIT -nodefaultlibs)
set(CMAKE_CXX_STANDARD_LIBRARIES "-Wl,--start-group -lc -lrdimon -lgcc -lm -Wl,--end-group")
# The board's write, which leaves no stale reason for a failure
# (semihosting-write.cpp), linked into every program of the build.
set(HAMMING_PLATFORM_SOURCES ${CMAKE_CURRENT_LIST_DIR}/../platforms/semihosting-write.cpp)
set(HAMMING_PLATFORM_LINK_OPTIONS LINKER:--wrap=_write)
set(CMAKE_FIND_ROOT_PATH /usr/lib/arm-none-eabi)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_CURRENT_LIST_DIR}/board-run)
