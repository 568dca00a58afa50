# Shows that a checker can fail: runs a command that a build runs, on a planted
# fault (CANARY) in place of what it checks, and fails unless the command fails
# with output that matches EXPECT. TOOL names the checker in the messages.
#   MODE compile  the compile command of BUILD's src/main.cpp, from its
#                 compile_commands.json, compiling CANARY into SCRATCH
#   MODE test     the command of BUILD's test TEST, every argument that matches
#                 the regex REPLACE replaced by CANARY
# Usage: cmake -DMODE=... -DBUILD=... -DCANARY=... -DEXPECT=... -DTOOL=...
#              [-DSCRATCH=...] [-DTEST=... -DREPLACE=...] -P .ci/canary.cmake
cmake_minimum_required(VERSION 3.25)

if(MODE STREQUAL "compile")
    file(READ ${BUILD}/compile_commands.json commands)
    string(JSON count LENGTH "${commands}")
    math(EXPR last "${count} - 1")
    foreach(index RANGE ${last})
        string(JSON file GET "${commands}" ${index} file)
        if(file MATCHES "/src/main\\.cpp$")
            string(JSON command GET "${commands}" ${index} command)
            string(JSON directory GET "${commands}" ${index} directory)
            break()
        endif()
    endforeach()
    if(NOT command)
        message(FATAL_ERROR "${BUILD}/compile_commands.json has no command for src/main.cpp")
    endif()
    separate_arguments(command UNIX_COMMAND "${command}")
    set(run "")
    set(output_next FALSE)
    foreach(word IN LISTS command)
        if(output_next)
            set(word ${SCRATCH}/canary.o)
            set(output_next FALSE)
        elseif(word STREQUAL "-o")
            set(output_next TRUE)
        elseif(word STREQUAL file)
            set(word ${CANARY})
        elseif(word MATCHES "^-M[DFT]?$|\\.d$")
            # No dependency file for the canary.
            continue()
        endif()
        list(APPEND run "${word}")
    endforeach()
elseif(MODE STREQUAL "test")
    execute_process(COMMAND ${CMAKE_CTEST_COMMAND} --test-dir ${BUILD} --show-only=json-v1
                            -R "^${TEST}$"
                    OUTPUT_VARIABLE listing RESULT_VARIABLE status)
    if(NOT status STREQUAL "0")
        message(FATAL_ERROR "ctest could not list ${BUILD}'s tests")
    endif()
    string(JSON count LENGTH "${listing}" tests)
    if(NOT count EQUAL 1)
        message(FATAL_ERROR "${BUILD} has no test ${TEST}")
    endif()
    string(JSON words LENGTH "${listing}" tests 0 command)
    math(EXPR last "${words} - 1")
    set(run "")
    foreach(index RANGE ${last})
        string(JSON word GET "${listing}" tests 0 command ${index})
        if(word MATCHES "${REPLACE}")
            set(word ${CANARY})
        endif()
        list(APPEND run "${word}")
    endforeach()
    set(directory ${BUILD})
else()
    message(FATAL_ERROR "canary.cmake: MODE is '${MODE}', not compile or test")
endif()

list(JOIN run " " shown)
execute_process(COMMAND ${run} WORKING_DIRECTORY ${directory}
                OUTPUT_VARIABLE output ERROR_VARIABLE output RESULT_VARIABLE status)
if(status STREQUAL "0" OR NOT output MATCHES "${EXPECT}")
    message(FATAL_ERROR "${TOOL} is idle: it did not report the fault planted in ${CANARY} "
                        "(exit status ${status}; no '${EXPECT}' in its output)\n"
                        "command: ${shown}\n${output}")
endif()
get_filename_component(planted ${CANARY} NAME)
message("${TOOL} reports the fault planted in ${planted}, as it must")
