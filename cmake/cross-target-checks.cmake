# Included in a cross build for a Linux target (cmake/toolchains/linux.cmake),
# after the compilers are known. Stops the configure, saying which, where:
#   - the program run under the emulator does not see the machine that the
#     toolchain names (CMAKE_SYSTEM_PROCESSOR, the table's uname -m field);
#   - its arithmetic, through libm and printf's doubles, or its C++ library
#     fails there (as clang's m68k code does on Debian's libm);
#   - the link of a program reads a library of the host's: every file that the
#     linker opens must be the target's (${target_root}) or its cross
#     compiler's (/usr/lib/gcc-cross/${target_triplet}).
set(probe_dir ${CMAKE_BINARY_DIR}/CMakeFiles/cross-target-checks)
file(WRITE ${probe_dir}/machine.cpp [[
#include <cmath>
#include <cstdio>
#include <string>
#include <sys/utsname.h>
int main(int argc, char **) {
    utsname name{};
    if (uname(&name) != 0) {
        return 1;
    }
    // libstdc++, libm and a double through printf, as the tests use them.
    const std::string machine = name.machine;
    std::printf("%s\n%g\n", machine.c_str(), std::sqrt(2.0 * argc));
    return 0;
}
]])
try_run(machine_exit machine_compiled ${probe_dir}/build ${probe_dir}/machine.cpp
        COMPILE_OUTPUT_VARIABLE link_output RUN_OUTPUT_VARIABLE probe_output
        LINK_OPTIONS LINKER:--trace)
if(NOT machine_compiled)
    message(FATAL_ERROR "A program for ${target_triplet} does not build:\n${link_output}")
endif()
string(REGEX REPLACE "\n.*" "" machine "${probe_output}")
list(JOIN CMAKE_CROSSCOMPILING_EMULATOR " " emulator)
if(NOT machine STREQUAL CMAKE_SYSTEM_PROCESSOR)
    message(FATAL_ERROR "Under ${emulator}, a program for ${target_triplet} "
                        "sees the machine '${machine}', where the row's uname -m field in "
                        "cmake/linux-targets.txt says '${CMAKE_SYSTEM_PROCESSOR}': is that field, or "
                        "its qemu-user program, wrong? It printed (exit status ${machine_exit}):\n"
                        "${probe_output}")
endif()
if(NOT machine_exit STREQUAL "0" OR NOT probe_output STREQUAL "${machine}\n1.41421\n")
    message(FATAL_ERROR "Under ${emulator}, the machine of a program for "
                        "${target_triplet} is the row's, but its arithmetic or its libraries fail "
                        "there: sqrt(2) through libm and printf should print 1.41421. It printed "
                        "(exit status ${machine_exit}):\n${probe_output}")
endif()

# The linker's trace names each file it opens, some as "-lname (path)".
string(REGEX MATCHALL "/[^\n ()]+\\.(o|a|so[.0-9]*)" opened "${link_output}")
list(REMOVE_DUPLICATES opened)
file(REAL_PATH ${target_root} target_real)
file(REAL_PATH /usr/lib/gcc-cross/${target_triplet} compiler_real)
set(host_files "")
set(target_files 0)
foreach(path IN LISTS opened)
    if(NOT EXISTS ${path} OR path MATCHES "/CMakeFiles/")
        continue()
    endif()
    file(REAL_PATH ${path} real)
    if(real MATCHES "^(${target_real}|${compiler_real})/")
        math(EXPR target_files "${target_files} + 1")
    else()
        list(APPEND host_files ${path})
    endif()
endforeach()
if(host_files OR target_files EQUAL 0)
    list(JOIN host_files "\n  " host_files)
    message(FATAL_ERROR "The link of a program for ${target_triplet} reads files that are not the "
                        "target's (${target_root}) nor its cross compiler's:\n  ${host_files}\n"
                        "The linker's trace:\n${link_output}")
endif()
message(STATUS "A program for ${target_triplet} links only the target's ${target_files} files, and "
               "sees the machine ${machine} under ${target_qemu}")
