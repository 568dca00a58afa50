# How .ci/CMakeLists.txt reads a gate's head and declares it to ctest. Most
# of its length is the heads' rules and the errors that name a wrong one's
# file and line.
#   ci_read_head(FILE)   sets head_<field> for each field of the head of gate
#                        file FILE: the "# <field>: <value>" lines that
#                        follow its first line, up to the first other line
#   ci_gate(NAME FILE CHECKS NEEDS PACKAGES CPUS SECONDS SHOWS [DEBIAN d]
#           [INSIDE gate] [ARGS arg...])
#                        declares the gate NAME, which runs
#                        bash .ci/gate NAME ... FILE ARG... in the checkout,
#                        for Debian release d (this machine's by default),
#                        inside the clean root that gate INSIDE made
set(ci_head_fields checks needs packages cpus seconds shows debian)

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
    if(head_debian AND NOT head_debian MATCHES "^(each|inside)$")
        message(FATAL_ERROR "${file}: the head says 'debian: ${head_debian}', where it is each or inside")
    endif()
endfunction()

# A gate that others need is a fixture of its name, and ctest starts it
# before the gates of the most work (SECONDS times CPUS, its COST), so that
# the critical path starts first. CI_TIMEOUT is only a backstop, far beyond
# any gate's length on a loaded machine: a gate that hangs is ended by it.
# A gate of another Debian release than this machine's reads, in place of
# the work of a gate that is declared for each release, that release's.
function(ci_gate name file checks needs packages cpus seconds shows)
    cmake_parse_arguments(PARSE_ARGV 8 gate "" "DEBIAN;INSIDE" "ARGS")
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
    if(NOT gate_DEBIAN)
        set(gate_DEBIAN ${host_debian})
    endif()
    separate_arguments(needs UNIX_COMMAND "${needs}")
    set(fixtures "")
    set(inputs "")
    foreach(need IN LISTS needs)
        get_property(each GLOBAL PROPERTY ci_each_${need})
        if(each AND NOT gate_DEBIAN STREQUAL host_debian)
            list(APPEND fixtures ${gate_DEBIAN}-${need})
            list(APPEND inputs ${need}=${gate_DEBIAN}-${need})
        else()
            list(APPEND fixtures ${need})
            list(APPEND inputs ${need})
        endif()
    endforeach()
    if(gate_INSIDE)
        list(APPEND fixtures ${gate_INSIDE})
        list(APPEND inputs ${gate_INSIDE})
    endif()
    list(JOIN inputs "," inputs)
    if(inputs STREQUAL "")
        set(inputs -)
    endif()
    # An empty argument is "-", as the gates read it.
    set(args "")
    foreach(arg IN LISTS gate_ARGS)
        string(STRIP "${arg}" arg)
        if(arg STREQUAL "")
            set(arg -)
        endif()
        list(APPEND args "${arg}")
    endforeach()
    add_test(NAME ${name} WORKING_DIRECTORY ${checkout}
             COMMAND bash .ci/gate ${name} ${cpus} ${inputs} "${shows}" ${file} ${args})
    set_tests_properties(${name} PROPERTIES COST ${cost} PROCESSORS ${cpus} TIMEOUT ${CI_TIMEOUT}
                         FIXTURES_REQUIRED "${fixtures}"
                         ENVIRONMENT "CI_DEBIAN=${gate_DEBIAN};CI_INSIDE=${gate_INSIDE}")
    set_property(GLOBAL APPEND PROPERTY ci_needed ${fixtures})
    string(REGEX REPLACE "[ \t]+" " " packages "${packages}")
    string(STRIP "${packages}" packages)
    # Inside a clean root, the packages are that root's (its tools gate's),
    # which mmdebstrap installs by name.
    if(gate_INSIDE AND packages MATCHES "debian/control")
        message(FATAL_ERROR "${file}: gate ${name} runs inside a clean root of tools, where its packages "
                            "are installed by name: not debian/control")
    elseif(gate_INSIDE)
        separate_arguments(package_list UNIX_COMMAND "${packages}")
        set_property(GLOBAL APPEND PROPERTY ci_packages_${gate_DEBIAN} ${package_list})
        set(packages "")
    endif()
    list(JOIN fixtures " " fixtures)
    file(APPEND ${gate_list} "${name}\t${checks}\t${packages}\t${fixtures}\n")
endfunction()

# Declares gate NAME (as ci_gate does) for this machine's Debian release, and
# where DEBIAN is each or inside, for each newer one of ci_debians, as
# <release>-NAME: on this machine with that release's work (each), or inside
# that release's clean root of tools, its packages installed there (inside).
function(ci_gate_each name file checks needs packages cpus seconds shows debian)
    # The gate's arguments, an empty one as "-", which passing them on would drop.
    set(args "")
    if(ARGC GREATER 9)
        math(EXPR last "${ARGC} - 1")
        foreach(index RANGE 9 ${last})
            if("${ARGV${index}}" STREQUAL "")
                list(APPEND args -)
            else()
                list(APPEND args "${ARGV${index}}")
            endif()
        endforeach()
    endif()
    ci_gate(${name} ${file} "${checks}" "${needs}" "${packages}" ${cpus} ${seconds} "${shows}" ARGS ${args})
    if(NOT debian)
        return()
    endif()
    foreach(release IN LISTS newer_debians)
        set(inside "")
        if(debian STREQUAL "inside")
            set(inside ${release}-tools)
        endif()
        ci_gate(${release}-${name} ${file} "Debian ${release}: ${checks}" "${needs}" "${packages}" ${cpus}
                ${seconds} "${shows}" DEBIAN ${release} INSIDE "${inside}" ARGS ${args})
    endforeach()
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
