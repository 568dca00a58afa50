# Runs the built program once and checks what it did.
#   PROGRAM   the program
#   MODE      output: standard output must equal the file EXPECTED, exit status 0,
#                     nothing on standard error; ARGS holds "|"-separated arguments
#             full:   standard output on /dev/full
#             closed: standard output closed
#             close:  the close of standard output fails with EIO, injected by strace
#             (the last three must exit 1 with one "hamming: write error" line on
#             standard error)
#   SCRATCH   a path prefix for the files this run writes
# A platform that lacks what a mode needs prints "hamming test skipped: <reason>",
# which the test's SKIP_REGULAR_EXPRESSION reports as skipped.

function(fail what)
    message(FATAL_ERROR "${PROGRAM} ${what}")
endfunction()

# A macro, so that its return() ends the script.
macro(skip reason)
    message("hamming test skipped: ${reason}")
    return()
endmacro()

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
    if(NOT EXISTS /dev/full)
        skip("there is no /dev/full here")
    endif()
    execute_process(COMMAND ${PROGRAM} OUTPUT_FILE /dev/full
        ERROR_VARIABLE errors RESULT_VARIABLE status)
    set(expected_errors "hamming: write error: No space left on device\n")
elseif(MODE STREQUAL "closed")
    find_program(shell sh)
    if(NOT shell)
        skip("there is no POSIX sh here to close standard output")
    endif()
    execute_process(COMMAND ${shell} -c "exec \"$0\" >&-" ${PROGRAM}
        ERROR_VARIABLE errors RESULT_VARIABLE status)
    set(expected_errors "hamming: write error: Bad file descriptor\n")
elseif(MODE STREQUAL "close")
    find_program(strace strace)
    if(NOT strace)
        skip("strace is not installed")
    endif()
    execute_process(COMMAND ${strace} -o ${SCRATCH}.probe ${CMAKE_COMMAND} -E true
        ERROR_VARIABLE probe_errors RESULT_VARIABLE probe_status)
    if(NOT probe_status STREQUAL "0")
        string(STRIP "${probe_errors}" probe_errors)
        skip("strace cannot trace here: ${probe_errors}")
    endif()
    # LeakSanitizer refuses to run under ptrace; a sanitized build still checks the rest.
    set(ENV{ASAN_OPTIONS} "detect_leaks=0")

    # The run is deterministic, so the close of descriptor 1 is the same call each time:
    # count the closes of a clean run, then fail that one.
    execute_process(COMMAND ${strace} -o ${SCRATCH}.trace -e trace=close ${PROGRAM}
        OUTPUT_FILE ${SCRATCH}.out RESULT_VARIABLE status)
    if(NOT status STREQUAL "0")
        fail("exited with ${status} under strace without a fault")
    endif()
    file(STRINGS ${SCRATCH}.trace closes REGEX "^close\\(")
    set(call 0)
    foreach(line IN LISTS closes)
        math(EXPR call "${call} + 1")
        if(line MATCHES "^close\\(1\\)")
            set(stdout_call ${call})
            break()
        endif()
    endforeach()
    if(NOT stdout_call)
        fail("never closed its standard output")
    endif()

    execute_process(COMMAND ${strace} -o ${SCRATCH}.trace -e trace=close
                            -e inject=close:error=EIO:when=${stdout_call} ${PROGRAM}
        OUTPUT_FILE ${SCRATCH}.out ERROR_VARIABLE errors RESULT_VARIABLE status)
    file(STRINGS ${SCRATCH}.trace injected REGEX "^close\\(1\\).*EIO.*INJECTED")
    if(NOT injected)
        fail("was not made to fail its close of standard output (call ${stdout_call})")
    endif()
    set(expected_errors "hamming: write error: Input/output error\n")
else()
    message(FATAL_ERROR "unknown MODE '${MODE}'")
endif()
if(NOT status STREQUAL "1")
    fail("exited with ${status} instead of 1 when its output could not be written")
endif()
if(NOT errors STREQUAL expected_errors)
    fail("wrote on standard error:\n${errors}\ninstead of:\n${expected_errors}")
endif()
