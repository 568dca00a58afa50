# Included where the linker refused --fatal-warnings in a warnings-as-errors
# build. A linker without the flag (not GNU ld, gold or lld) can only leave its
# warnings as warnings. One that has the flag refused it because it warns on
# every link, even of an empty program, and so the build cannot keep its
# promise: the configure stops and shows the warnings.
set(probe_dir ${CMAKE_BINARY_DIR}/CMakeFiles/linker-warnings)
file(WRITE ${probe_dir}/empty.cpp "int main() { return 0; }\n")
try_compile(empty_program_links ${probe_dir}/build SOURCES ${probe_dir}/empty.cpp
            COMPILE_DEFINITIONS ${hardening_compile_flags} OUTPUT_VARIABLE link_output)
string(REGEX MATCHALL "[^\n]*warning:[^\n]*" link_warnings "${link_output}")
if(link_warnings)
    list(REMOVE_DUPLICATES link_warnings)
    list(JOIN link_warnings "\n" link_warnings)
    message(FATAL_ERROR "HAMMING_WARNINGS_AS_ERRORS=ON, but the linker warns when it links even "
                        "an empty program, so its warnings cannot be made errors:\n${link_warnings}\n"
                        "Mend the toolchain (for a cross build, keep the library search inside "
                        "the target's libraries), or configure with HAMMING_WARNINGS_AS_ERRORS=OFF.")
endif()
message(STATUS "The linker has no --fatal-warnings: its warnings stay warnings")
