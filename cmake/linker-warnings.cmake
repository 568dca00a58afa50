# Included where the linker refused --fatal-warnings in a warnings-as-errors
# build. A linker without the flag (it is GNU ld's, gold's and lld's) can only
# leave its warnings as warnings. One that has the flag refused it because even
# an empty program's link gives a warning (clang for 32-bit PowerPC searching
# the host's /usr/lib32, say), so the build cannot keep its promise: the
# configure stops and shows what the linker said.
set(probe_dir ${CMAKE_BINARY_DIR}/CMakeFiles/linker-warnings)
file(WRITE ${probe_dir}/empty.cpp "int main() { return 0; }\n")
try_compile(empty_program_links ${probe_dir}/build SOURCES ${probe_dir}/empty.cpp
            COMPILE_DEFINITIONS ${hardening_compile_flags}
            LINK_OPTIONS LINKER:--fatal-warnings OUTPUT_VARIABLE link_output)
if(link_output MATCHES "(unrecognized|unknown)[^\n]*fatal-warnings")
    message(STATUS "The linker has no --fatal-warnings: its warnings stay warnings")
    return()
endif()
# The linker's own lines start with its name: /usr/bin/ld, ld.lld, ld.gold.
string(REGEX MATCHALL "(^|\n)[^\n :]*ld(\\.[a-z]+)?: [^\n]*" linker_lines "${link_output}")
list(TRANSFORM linker_lines STRIP)
list(REMOVE_DUPLICATES linker_lines)
list(JOIN linker_lines "\n" linker_lines)
message(FATAL_ERROR "HAMMING_WARNINGS_AS_ERRORS=ON, but the linker warns when it links even "
                    "an empty program, so its warnings cannot be made errors:\n${linker_lines}\n"
                    "Mend the toolchain, so that the link searches only the target's "
                    "libraries, or configure with HAMMING_WARNINGS_AS_ERRORS=OFF.")
