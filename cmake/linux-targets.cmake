# Reads cmake/linux-targets.txt, the table of Linux targets.
#   hamming_linux_builds(OUT)   sets OUT to every build the table names,
#                               <architecture>-<compiler>, in its order, and
#                               hamming_build_<build> to each one's triplet,
#                               uname -m, qemu-user program and compiler
#   hamming_linux_target(BUILD) sets target_triplet, target_uname, target_qemu
#                               and target_compiler for one of them
# A row with a field missing, or a compiler other than gcc and clang, stops the
# configure, naming the row and the field.
set(hamming_linux_table ${CMAKE_CURRENT_LIST_DIR}/linux-targets.txt)

function(hamming_linux_builds out)
    file(STRINGS ${hamming_linux_table} rows REGEX "^[^#]")
    set(builds "")
    foreach(row IN LISTS rows)
        string(REGEX REPLACE "[ \t]+" ";" fields "${row}")
        list(LENGTH fields count)
        list(GET fields 0 architecture)
        set(field_index 1)
        foreach(name "the triplet" "uname -m" "the qemu-user program" "a compiler")
            if(count LESS_EQUAL field_index)
                message(FATAL_ERROR "${hamming_linux_table}: the row of ${architecture} has no field for ${name}")
            endif()
            math(EXPR field_index "${field_index} + 1")
        endforeach()
        list(SUBLIST fields 1 3 target)
        list(SUBLIST fields 4 -1 compilers)
        foreach(compiler IN LISTS compilers)
            if(NOT compiler MATCHES "^(gcc|clang)$")
                message(FATAL_ERROR "${hamming_linux_table}: the row of ${architecture} names the compiler "
                                    "'${compiler}', which is neither gcc nor clang")
            endif()
            list(APPEND builds ${architecture}-${compiler})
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
    foreach(field triplet uname qemu compiler)
        list(POP_FRONT hamming_build_${build} value)
        set(target_${field} ${value} PARENT_SCOPE)
    endforeach()
endfunction()
