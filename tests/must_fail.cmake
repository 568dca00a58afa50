# A negative control: runs the command after "--" and passes only when it fails
# (a non-zero exit status) and its output holds WORDS, the finding it must
# report in its own words. Its output is shown either way.
# Usage: cmake -DWORDS=... -P must_fail.cmake -- COMMAND [ARGUMENT...]
set(command "")
set(after_separator FALSE)
math(EXPR last "${CMAKE_ARGC} - 1")
foreach(index RANGE ${last})
    if(after_separator)
        list(APPEND command "${CMAKE_ARGV${index}}")
    elseif(CMAKE_ARGV${index} STREQUAL "--")
        set(after_separator TRUE)
    endif()
endforeach()
if(NOT command OR WORDS STREQUAL "")
    message(FATAL_ERROR "usage: cmake -DWORDS=... -P must_fail.cmake -- COMMAND [ARGUMENT...]")
endif()
execute_process(COMMAND ${command} OUTPUT_VARIABLE output ERROR_VARIABLE output
                RESULT_VARIABLE status)
message("${output}")
# CMake wraps its own messages' lines: spaces and line ends compare as one space.
string(REGEX REPLACE "[ \t\r\n]+" " " flat_output "${output}")
string(REGEX REPLACE "[ \t\r\n]+" " " flat_words "${WORDS}")
string(FIND "${flat_output}" "${flat_words}" found)
if(status STREQUAL "0" OR found EQUAL -1)
    message(FATAL_ERROR "The control passed over its planted fault: the command exited with "
                        "${status}, and its output above does not say '${WORDS}'")
endif()
message("The planted fault was rejected, as it must be, in the words '${WORDS}'")
