# Runs the built program once and checks what it did.
#   PROGRAM   the program
#   MODE      output: standard output must equal the file EXPECTED, exit status 0,
#                     nothing on standard error; ARGS holds "|"-separated arguments
#             full:   standard output on /dev/full
#             closed: standard output closed
#             (both must exit 1 with one "hamming: write error" line on standard error)

function(fail what)
    message(FATAL_ERROR "${PROGRAM} ${what}")
endfunction()

if(MODE STREQUAL "output")
    string(REPLACE "|" ";" program_args "${ARGS}")
    execute_process(COMMAND ${PROGRAM} ${program_args}
        OUTPUT_VARIABLE output ERROR_VARIABLE errors RESULT_VARIABLE status)
    file(READ ${EXPECTED} expected)
    if(NOT output STREQUAL expected)
        fail("printed:\n${output}\ninstead of:\n${expected}")
    endif()
    if(NOT errors STREQUAL "")
        fail("wrote on standard error:\n${errors}")
    endif()
    if(NOT status STREQUAL "0")
        fail("exited with ${status} instead of 0")
    endif()
    return()
endif()

if(MODE STREQUAL "full")
    execute_process(COMMAND ${PROGRAM} OUTPUT_FILE /dev/full
        ERROR_VARIABLE errors RESULT_VARIABLE status)
    set(expected_errors "hamming: write error: No space left on device\n")
elseif(MODE STREQUAL "closed")
    execute_process(COMMAND sh -c "exec \"$0\" >&-" ${PROGRAM}
        ERROR_VARIABLE errors RESULT_VARIABLE status)
    set(expected_errors "hamming: write error: Bad file descriptor\n")
else()
    message(FATAL_ERROR "unknown MODE '${MODE}'")
endif()
if(NOT status STREQUAL "1")
    fail("exited with ${status} instead of 1 when its output could not be written")
endif()
if(NOT errors STREQUAL expected_errors)
    fail("wrote on standard error:\n${errors}\ninstead of:\n${expected_errors}")
endif()
