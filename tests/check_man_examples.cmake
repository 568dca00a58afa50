# Runs the examples of the manual page's EXAMPLES section and checks what
# each prints against what the page shows: each ".EX" block is a command,
# after "$ ", and its output's lines, where " ... " within a line stands for
# any text and a last line "..." for any further lines. The command runs in
# sh with DIR first on the PATH, which holds the program as "hamming".
#   PAGE  the page's source (man/hamming.1.in)
#   DIR   the directory of the program to run
find_program(shell sh)
if(NOT shell)
    message(FATAL_ERROR "sh is needed to run the page's examples, and is not installed")
endif()
file(STRINGS ${PAGE} lines)
set(in_example FALSE)
set(examples 0)
foreach(line IN LISTS lines)
    if(line STREQUAL ".EX")
        set(in_example TRUE)
        set(command "")
        set(expected "")
        continue()
    endif()
    if(NOT in_example)
        continue()
    endif()
    # The page's escapes: \(aq a quote, \e a backslash, \- a minus, \& nothing.
    string(REPLACE "\\(aq" "'" line "${line}")
    string(REPLACE "\\e" "\\" line "${line}")
    string(REPLACE "\\-" "-" line "${line}")
    string(REPLACE "\\&" "" line "${line}")
    if(line STREQUAL ".EE")
        set(in_example FALSE)
        math(EXPR examples "${examples} + 1")
        execute_process(COMMAND ${CMAKE_COMMAND} -E env "PATH=${DIR}:$ENV{PATH}" ${shell} -c "${command}"
                        OUTPUT_VARIABLE output RESULT_VARIABLE status)
        # What the page shows, as a pattern of the whole output.
        string(REGEX REPLACE "\n[.][.][.]\n$" "\n@ANY@" pattern "${expected}")
        string(REPLACE " ... " "@ANY@" pattern "${pattern}")
        string(REGEX REPLACE "([][+*?().^$|\\\\])" "\\\\\\1" pattern "${pattern}")
        string(REPLACE "@ANY@" ".*" pattern "${pattern}")
        if(NOT status STREQUAL "0" OR NOT output MATCHES "^${pattern}$")
            message(FATAL_ERROR "The page's example '${command}' exited with ${status} and printed:\n"
                                "${output}\nwhere the page shows:\n${expected}")
        endif()
    elseif(line MATCHES "^\\$ (.*)$")
        set(command "${CMAKE_MATCH_1}")
    else()
        string(APPEND expected "${line}\n")
    endif()
endforeach()
if(examples EQUAL 0)
    message(FATAL_ERROR "${PAGE} shows no example")
endif()
message("The page's ${examples} examples print what it shows")
