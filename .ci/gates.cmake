# How .ci/CMakeLists.txt reads a gate's head and declares it to ctest.
#   ci_read_head(FILE)   sets head_<field> for each field of the head of gate
#                        file FILE: the "# <field>: <value>" lines that
#                        follow its first line, up to the first other line
#   ci_gate(NAME FILE CHECKS NEEDS PACKAGES CPUS SECONDS SHOWS [ARG...])
#                        declares the gate NAME, which runs
#                        bash .ci/gate NAME ... FILE ARG... in the checkout
set(ci_head_fields checks needs packages cpus seconds shows)

function(ci_read_head file)
    foreach(field IN LISTS ci_head_fields)
        set(head_${field} "" PARENT_SCOPE)
    endforeach()
    # A line a list element, its semicolons kept as they are.
    file(READ ${file} text)
    string(REPLACE ";" "\\;" text "${text}")
    string(REPLACE "\n" ";" lines "${text}")
    set(number 0)
    foreach(line IN LISTS lines)
        math(EXPR number "${number} + 1")
        if(number EQUAL 1)
            continue()
        elseif(NOT line MATCHES "^# ([a-z]+): *(.*)$")
            break()
        endif()
        set(field ${CMAKE_MATCH_1})
        if(NOT field IN_LIST ci_head_fields)
            list(JOIN ci_head_fields ", " known)
            message(FATAL_ERROR "${file}:${number}: the head has a field '${field}:', which is none of "
                                "${known}")
        elseif(DEFINED seen_${field})
            message(FATAL_ERROR "${file}:${number}: the head's field '${field}:' is there twice")
        endif()
        set(seen_${field} TRUE)
        set(head_${field} "${CMAKE_MATCH_2}" PARENT_SCOPE)
    endforeach()
endfunction()

# A gate that others need is a fixture of its name, and ctest starts it
# before the gates of the most work (SECONDS times CPUS, its COST), so that
# the critical path starts first. CI_TIMEOUT is only a backstop, far beyond
# any gate's length on a loaded machine: a gate that hangs is ended by it.
function(ci_gate name file checks needs packages cpus seconds shows)
    foreach(field cpus seconds shows checks)
        if("${${field}}" STREQUAL "")
            message(FATAL_ERROR "${file}: the head of gate ${name} has no '${field}:' line")
        endif()
    endforeach()
    if(NOT cpus MATCHES "^[1-9][0-9]*$" OR NOT seconds MATCHES "^[0-9]+$")
        message(FATAL_ERROR "${file}: the head of gate ${name} gives 'cpus: ${cpus}' and "
                            "'seconds: ${seconds}', where each is a whole number")
    endif()
    if(cpus GREATER CI_CPUS)
        set(cpus ${CI_CPUS})
    endif()
    math(EXPR cost "${seconds} * ${cpus}")
    separate_arguments(needs UNIX_COMMAND "${needs}")
    # An empty argument is "-", as the gates read it.
    set(args "")
    foreach(arg IN LISTS ARGN)
        string(STRIP "${arg}" arg)
        if(arg STREQUAL "")
            set(arg -)
        endif()
        list(APPEND args "${arg}")
    endforeach()
    list(JOIN needs "," need_list)
    if(NOT needs)
        set(need_list -)
    endif()
    add_test(NAME ${name} WORKING_DIRECTORY ${checkout}
             COMMAND bash .ci/gate ${name} ${cpus} ${need_list} "${shows}" ${file} ${args})
    set_tests_properties(${name} PROPERTIES COST ${cost} PROCESSORS ${cpus} TIMEOUT ${CI_TIMEOUT}
                                            FIXTURES_REQUIRED "${needs}")
    foreach(need IN LISTS needs)
        set_property(GLOBAL APPEND PROPERTY ci_needed ${need})
    endforeach()
    list(JOIN needs " " needs)
    string(REGEX REPLACE "[ \t]+" " " packages "${packages}")
    string(STRIP "${packages}" packages)
    file(APPEND ${gate_list} "${name}\t${checks}\t${packages}\t${needs}\n")
endfunction()

# The gates that others need are fixtures, and start first.
function(ci_declare_fixtures)
    get_property(needed GLOBAL PROPERTY ci_needed)
    list(REMOVE_DUPLICATES needed)
    foreach(name IN LISTS needed)
        if(NOT TEST ${name})
            message(FATAL_ERROR "a gate needs '${name}', which is no gate")
        endif()
        get_test_property(${name} COST cost)
        math(EXPR cost "${cost} + 1000")
        set_tests_properties(${name} PROPERTIES FIXTURES_SETUP ${name} COST ${cost})
    endforeach()
endfunction()
