# Runs the unit-test program as its tests run (through EMULATOR, "|"-separated,
# in a cross build) with --gtest_list_tests, and fails unless it lists a test.
#   PROGRAM   the unit-test program
string(REPLACE "|" ";" emulator "${EMULATOR}")
execute_process(COMMAND ${emulator} ${PROGRAM} --gtest_list_tests
    OUTPUT_VARIABLE listing ERROR_VARIABLE errors RESULT_VARIABLE status)
if(NOT status STREQUAL "0")
    message(FATAL_ERROR "${PROGRAM} --gtest_list_tests exited with ${status}:\n${errors}")
endif()
# A test is an indented line under its suite's line.
string(REGEX MATCHALL "\n  [A-Za-z_][^\n]*" tests "${listing}")
list(LENGTH tests count)
if(count EQUAL 0)
    message(FATAL_ERROR "${PROGRAM} lists no unit tests, so none ran; it printed:\n${listing}${errors}")
endif()
message("${PROGRAM} lists ${count} unit tests")
