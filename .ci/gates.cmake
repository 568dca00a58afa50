# How .ci/CMakeLists.txt reads a gate's head and declares the gate as a
# ctest test, whose properties are the gate's facts. Most of its length is
# the heads' rules and the errors that name a wrong one's file and line.
#   ci_read_head(FILE)   sets head_<field> for each field of the head of gate
#                        file FILE: the "# <field>: <value>" lines that
#                        follow its first line, up to the first other line
#   ci_gate(NAME FILE CHECKS NEEDS PACKAGES CPUS SECONDS SHOWS [ARGS arg...])
#                        declares the gate NAME, which runs bash FILE ARG...
#                        in a clone of the tested commit
set(ci_head_fields checks needs packages cpus seconds shows debian)

function(ci_read_head file)
    foreach(field IN LISTS ci_head_fields)
        set(head_${field} "")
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
        set(head_${field} "${CMAKE_MATCH_2}")
        set(head_${field} "${CMAKE_MATCH_2}" PARENT_SCOPE)
    endforeach()
    if(head_debian AND NOT head_debian STREQUAL "each")
        message(FATAL_ERROR "${file}: the head says 'debian: ${head_debian}', where it is each")
    endif()
endfunction()

# Each gate runs in namespaces of its own, which bubblewrap makes: a PID
# namespace with its own /proc, and its own IPC and /dev/shm, so that when
# its first process ends, every process it started ends with it, and what a
# tool names by its process ID (faketime's semaphore, say) is not another
# gate's, whose processes have the same IDs in theirs; a session of its own,
# whose kill 0 ends the gate alone; a minimal /dev, with /dev/fuse for
# reprotest's disorderfs and /dev/null as the /dev/console that
# autopkgtest's testbed binds; the machine read-only, but for its scratch
# directory, its own work, its verdict, the user's cache and ccache's log of
# the run; and a /tmp in memory that keeps what it writes, with each entry
# of the machine's /tmp as the run began, read-only, so that a tool on a
# PATH under /tmp is seen as it is. .ci/run runs ctest as root of the run's
# own namespace (.ci/enter), where this takes no privilege.
file(GLOB ci_tmp_entries LIST_DIRECTORIES true /tmp/*)
set(ci_machine_tmp "")
foreach(entry IN LISTS ci_tmp_entries)
    list(APPEND ci_machine_tmp --ro-bind-try ${entry} ${entry})
endforeach()
set(ci_contained bwrap --unshare-pid --as-pid-1 --unshare-ipc --new-session --die-with-parent
    --ro-bind / / --dev /dev --dev-bind /dev/null /dev/console --dev-bind-try /dev/fuse /dev/fuse
    --proc /proc --perms 1777 --tmpfs /dev/shm --perms 1777 --tmpfs /tmp ${ci_machine_tmp})

# A gate is two tests: NAME itself, which makes its scratch directory
# (.ci/scratch) before it runs, and that directory's cleanup, the fixture
# scratch:NAME, which ctest runs however the gate ends. A gate that others
# need is the fixture gate:NAME too, and ctest starts it before the gates of
# the most work (SECONDS times CPUS, its COST), so that the critical path
# starts first. It passes when it exits 0 after its passed line, "NAME
# passed: ..." showing SHOWS, which .ci/lib.sh's passed() records
# (.ci/gate). CI_TIMEOUT is only a backstop, far beyond any gate's length on
# a loaded machine: a gate that hangs is ended by it. Its labels are "gate"
# and its Debian packages, which .ci/run --packages reads.
function(ci_gate name file checks needs packages cpus seconds shows)
    cmake_parse_arguments(PARSE_ARGV 8 gate "" "" "ARGS")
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
    set_property(GLOBAL APPEND PROPERTY ci_needed ${needs})
    set(needed ${needs})
    list(TRANSFORM needed PREPEND gate:)
    # An empty argument is "-", as the gates read it.
    set(args "")
    foreach(arg IN LISTS gate_ARGS)
        string(STRIP "${arg}" arg)
        if(arg STREQUAL "")
            set(arg -)
        endif()
        list(APPEND args "${arg}")
    endforeach()
    string(REGEX REPLACE "[ \t]+" ";" packages "${packages}")
    list(REMOVE_ITEM packages "")

    # The texts as list elements of the properties, their semicolons kept.
    string(REPLACE ";" "\\;" checks "${checks}")
    string(REPLACE ";" "\\;" shows "${shows}")
    set(scratch ${CI_WORK}/scratch/${name})
    set(home ${scratch}/home)
    set(environment CI_GATE=${name} CI_GATE_CPUS=${cpus} CI_SCRATCH=${scratch} CI_IN=${scratch}/in
        CI_OUT=${CI_OUT_DIR}/${name} CI_CACHE=${CI_CACHE} CI_DEBIAN=${host_debian} "CI_CHECKS=${checks}"
        "CI_SHOWS=${shows}" HOME=${home} TMPDIR=${scratch}/tmp XDG_RUNTIME_DIR=${scratch}/run
        XDG_CONFIG_HOME=${home}/.config XDG_CACHE_HOME=${home}/.cache XDG_DATA_HOME=${home}/.local/share
        XDG_STATE_HOME=${home}/.local/state CMAKE_BUILD_PARALLEL_LEVEL=${cpus} CTEST_PARALLEL_LEVEL=${cpus}
        CCACHE_STATSLOG=${CI_WORK}/ccache.log CI_VERDICT=${CI_WORK}/verdicts/${name} CI_WORK=${CI_WORK}
        CI_OUT_DIR=${CI_OUT_DIR})
    set(writable ${scratch} ${CI_OUT_DIR}/${name} ${CI_WORK}/verdicts/${name} ${CI_CACHE} ${CI_WORK}/ccache.log)
    list(TRANSFORM writable REPLACE "^.+$" "--bind;\\0;\\0")
    # The gate's scratch directory is made first, then its namespaces.
    add_test(NAME ${name} WORKING_DIRECTORY ${checkout} COMMAND bash .ci/scratch make ${name} ${needs} --
             ${ci_contained} ${writable} --chdir ${scratch}/commit -- bash .ci/gate ${file} ${args})
    set_tests_properties(${name} PROPERTIES COST ${cost} PROCESSORS ${cpus} TIMEOUT ${CI_TIMEOUT}
                         FIXTURES_REQUIRED "scratch:${name};${needed}" LABELS "gate;${packages}"
                         ENVIRONMENT "${environment}")
    add_test(NAME cleanup:${name} WORKING_DIRECTORY ${checkout} COMMAND bash .ci/scratch remove ${name})
    set_tests_properties(cleanup:${name} PROPERTIES FIXTURES_CLEANUP scratch:${name}
                         ENVIRONMENT "CI_WORK=${CI_WORK};CI_OUT_DIR=${CI_OUT_DIR}")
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
        set_tests_properties(${name} PROPERTIES FIXTURES_SETUP gate:${name} COST ${cost})
    endforeach()
endfunction()
