# Reads cmake/linux-targets.txt, the table of Linux targets.
#   hamming_linux_builds(OUT)   sets OUT to every build the table names,
#                               <architecture>-<compiler>, in its order, but
#                               those of this machine's own architecture
#   hamming_linux_target(BUILD) sets, for one of them, target_architecture,
#                               target_triplet (dpkg-architecture's),
#                               target_package (Debian's g++-<triplet>, with -
#                               for _), target_uname, target_qemu,
#                               target_debian and target_compiler
# A row with a field missing, or a compiler other than gcc and clang, stops
# the configure, naming the row and the field; so does a build of this
# machine's own architecture, which the native presets build.
set(hamming_linux_table ${CMAKE_CURRENT_LIST_DIR}/linux-targets.txt)

function(hamming_linux_builds out)
    # Read once a configure.
    get_property(builds GLOBAL PROPERTY hamming_linux_builds)
    if(DEFINED builds)
        get_property(rows GLOBAL PROPERTY hamming_linux_rows)
        foreach(row IN LISTS rows)
            get_property(target GLOBAL PROPERTY hamming_build_${row})
            set(hamming_build_${row} ${target} PARENT_SCOPE)
        endforeach()
        set(${out} ${builds} PARENT_SCOPE)
        return()
    endif()
    file(STRINGS ${hamming_linux_table} rows REGEX "^[^#]")
    execute_process(COMMAND dpkg-architecture -qDEB_BUILD_ARCH OUTPUT_VARIABLE host
                    OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
    set(builds "")
    set(fields_of_a_row "uname -m" "the qemu-user program" "its Debian release" "a compiler")
    foreach(row IN LISTS rows)
        string(REGEX REPLACE "[ \t]+" ";" fields "${row}")
        list(LENGTH fields count)
        list(GET fields 0 architecture)
        if(count LESS 5)
            math(EXPR missing "${count} - 1")
            list(GET fields_of_a_row ${missing} field)
            message(FATAL_ERROR "${hamming_linux_table}: the row of ${architecture} has no field for ${field}")
        endif()
        list(SUBLIST fields 4 -1 compilers)
        foreach(compiler IN LISTS compilers)
            if(NOT compiler MATCHES "^(gcc|clang)$")
                message(FATAL_ERROR "${hamming_linux_table}: the row of ${architecture} names the compiler "
                                    "'${compiler}', which is neither gcc nor clang")
            endif()
            if(NOT architecture STREQUAL host)
                list(APPEND builds ${architecture}-${compiler})
            endif()
            list(SUBLIST fields 0 4 target)
            set(hamming_build_${architecture}-${compiler} ${target} ${compiler} PARENT_SCOPE)
            set_property(GLOBAL PROPERTY hamming_build_${architecture}-${compiler} ${target} ${compiler})
            set_property(GLOBAL APPEND PROPERTY hamming_linux_rows ${architecture}-${compiler})
        endforeach()
    endforeach()
    set_property(GLOBAL PROPERTY hamming_linux_builds "${builds}")
    set(${out} ${builds} PARENT_SCOPE)
endfunction()

function(hamming_linux_target build)
    hamming_linux_builds(builds)
    if(DEFINED hamming_build_${build} AND NOT "${build}" IN_LIST builds)
        message(FATAL_ERROR "${build} is a build for this machine's own architecture, which the native "
                            "presets make (cmake --workflow --preset gcc, say), not the cross preset")
    elseif(NOT "${build}" IN_LIST builds)
        list(JOIN builds ", " builds)
        message(FATAL_ERROR "'${build}' is no Linux target of ${hamming_linux_table}; "
                            "set HAMMING_TARGET to one of: ${builds}")
    endif()
    foreach(field architecture uname qemu debian compiler)
        list(POP_FRONT hamming_build_${build} value)
        set(target_${field} ${value} PARENT_SCOPE)
        set(${field} ${value})
    endforeach()
    get_property(triplet GLOBAL PROPERTY hamming_triplet_${architecture})
    if(NOT triplet)
        execute_process(COMMAND dpkg-architecture -a ${architecture} -qDEB_HOST_GNU_TYPE
                        OUTPUT_VARIABLE triplet ERROR_QUIET OUTPUT_STRIP_TRAILING_WHITESPACE
                        COMMAND_ERROR_IS_FATAL ANY)
        set_property(GLOBAL PROPERTY hamming_triplet_${architecture} ${triplet})
    endif()
    set(target_triplet ${triplet} PARENT_SCOPE)
    string(REPLACE "_" "-" package "g++-${triplet}")
    set(target_package ${package} PARENT_SCOPE)
endfunction()
