# Reads cmake/linux-targets.txt, the table of Linux targets.
#   hamming_linux_builds(OUT)   sets OUT to every build the table names,
#                               <architecture>-<compiler>, in its order
#   hamming_linux_target(BUILD) sets, for one of them, target_architecture,
#                               target_triplet, target_package (Debian's
#                               g++-<triplet>, with - for _), target_uname,
#                               target_qemu and target_compiler
# A row with a field missing, or a compiler other than gcc and clang, stops the
# configure, naming the row and the field.
set(hamming_linux_table ${CMAKE_CURRENT_LIST_DIR}/linux-targets.txt)

function(hamming_linux_builds out)
    file(STRINGS ${hamming_linux_table} rows REGEX "^[^#]")
    set(builds "")
    set(fields_of_a_row "the triplet" "uname -m" "the qemu-user program" "a compiler")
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
            list(APPEND builds ${architecture}-${compiler})
            list(SUBLIST fields 0 4 target)
            set(hamming_build_${architecture}-${compiler} ${target} ${compiler} PARENT_SCOPE)
        endforeach()
    endforeach()
    set(${out} ${builds} PARENT_SCOPE)
endfunction()

function(hamming_linux_target build)
    hamming_linux_builds(builds)
    if(NOT "${build}" IN_LIST builds)
        list(JOIN builds ", " builds)
        message(FATAL_ERROR "'${build}' is no Linux target of ${hamming_linux_table}; "
                            "set HAMMING_TARGET to one of: ${builds}")
    endif()
    foreach(field architecture triplet uname qemu compiler)
        list(POP_FRONT hamming_build_${build} value)
        set(target_${field} ${value} PARENT_SCOPE)
        set(${field} ${value})
    endforeach()
    string(REPLACE "_" "-" package "g++-${triplet}")
    set(target_package ${package} PARENT_SCOPE)
endfunction()
