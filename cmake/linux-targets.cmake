# Reads cmake/linux-targets.txt, the table of Linux targets.
#   hamming_linux_builds(OUT)   sets OUT to every build the table names,
#                               <architecture>-<compiler>, in its order
#   hamming_linux_target(BUILD) sets target_triplet, target_uname, target_qemu
#                               and target_compiler for one of them
# A row with a field missing, or a compiler other than gcc and clang, stops the
# configure, naming the row and the field.
set(hamming_linux_table ${CMAKE_CURRENT_LIST_DIR}/linux-targets.txt)

# Sets rows to the table's rows, each a list: architecture, triplet, uname -m,
# qemu-user, compilers...
macro(hamming_linux_rows)
    file(STRINGS ${hamming_linux_table} lines REGEX "^[^#]")
    set(rows "")
    set(row_index 0)
    foreach(line IN LISTS lines)
        string(REGEX REPLACE "[ \t]+" ";" fields "${line}")
        list(LENGTH fields count)
        list(GET fields 0 architecture)
        set(field_index 1)
        foreach(name "the triplet" "uname -m" "the qemu-user program" "a compiler")
            if(count LESS_EQUAL field_index)
                message(FATAL_ERROR "${hamming_linux_table}: the row of ${architecture} has no field for ${name}")
            endif()
            math(EXPR field_index "${field_index} + 1")
        endforeach()
        list(SUBLIST fields 4 -1 compilers)
        foreach(compiler IN LISTS compilers)
            if(NOT compiler MATCHES "^(gcc|clang)$")
                message(FATAL_ERROR "${hamming_linux_table}: the row of ${architecture} names the compiler "
                                    "'${compiler}', which is neither gcc nor clang")
            endif()
        endforeach()
        set(row_${row_index} ${fields})
        list(APPEND rows ${row_index})
        math(EXPR row_index "${row_index} + 1")
    endforeach()
endmacro()

function(hamming_linux_builds out)
    hamming_linux_rows()
    set(builds "")
    foreach(row IN LISTS rows)
        list(GET row_${row} 0 architecture)
        list(SUBLIST row_${row} 4 -1 compilers)
        foreach(compiler IN LISTS compilers)
            list(APPEND builds ${architecture}-${compiler})
        endforeach()
    endforeach()
    set(${out} ${builds} PARENT_SCOPE)
endfunction()

macro(hamming_linux_target build)
    hamming_linux_builds(known_builds)
    hamming_linux_rows()
    if(NOT "${build}" IN_LIST known_builds)
        list(JOIN known_builds ", " known_builds)
        message(FATAL_ERROR "'${build}' is no Linux target of ${hamming_linux_table}; "
                            "set HAMMING_TARGET to one of: ${known_builds}")
    endif()
    string(REGEX REPLACE "-[a-z]+$" "" target_architecture "${build}")
    string(REGEX REPLACE "^.*-" "" target_compiler "${build}")
    foreach(row IN LISTS rows)
        list(GET row_${row} 0 architecture)
        if(architecture STREQUAL target_architecture)
            list(GET row_${row} 1 target_triplet)
            list(GET row_${row} 2 target_uname)
            list(GET row_${row} 3 target_qemu)
        endif()
    endforeach()
endmacro()
