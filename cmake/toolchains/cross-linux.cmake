# The cross toolchain of a Linux target, as cmake/linux-targets.cmake reads it
# from the table: CMAKE_SYSTEM_PROCESSOR (the row's uname -m), target_triplet
# (Debian's cross toolchain, its libraries under /usr/<triplet>), target_package,
# target_qemu (which runs the target's programs on those libraries), and
# target_compiler: gcc for <triplet>-gcc and <triplet>-g++, or clang for clang
# and clang++ with --target=<triplet>.
set(CMAKE_SYSTEM_NAME Linux)
set(target_root /usr/${target_triplet})
if(target_compiler STREQUAL "gcc")
    set(CMAKE_C_COMPILER ${target_triplet}-gcc)
    set(CMAKE_CXX_COMPILER ${target_triplet}-g++)
else()
    set(CMAKE_C_COMPILER clang)
    set(CMAKE_CXX_COMPILER clang++)
    set(CMAKE_C_COMPILER_TARGET ${target_triplet})
    set(CMAKE_CXX_COMPILER_TARGET ${target_triplet})
    # clang's own search reaches the host's libraries (/usr/lib32, say) before
    # the target's: the target's directory comes first.
    set(CMAKE_EXE_LINKER_FLAGS_INIT -L${target_root}/lib)
    set(CMAKE_SHARED_LINKER_FLAGS_INIT -L${target_root}/lib)
    set(CMAKE_MODULE_LINKER_FLAGS_INIT -L${target_root}/lib)
    # clang takes the newest GCC installation of every triplet it counts as
    # the target's, and for the MIPS release-6 triplets it counts their
    # pre-release-6 siblings too (mips-linux-gnu for mipsisa32r6-linux-gnu), so
    # that the link mixes the two ISAs. Its GCC toolchain is a directory of the
    # build's own that holds the target's installation alone.
    if(NOT HAMMING_GCC_INSTALLATION)
        set(HAMMING_GCC_INSTALLATION ${CMAKE_BINARY_DIR}/gcc-installation)
    endif()
    list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES HAMMING_GCC_INSTALLATION)
    file(MAKE_DIRECTORY ${HAMMING_GCC_INSTALLATION}/lib/gcc-cross)
    file(CREATE_LINK /usr/lib/gcc-cross/${target_triplet}
         ${HAMMING_GCC_INSTALLATION}/lib/gcc-cross/${target_triplet} SYMBOLIC)
    file(CREATE_LINK ${target_root} ${HAMMING_GCC_INSTALLATION}/${target_triplet} SYMBOLIC)
    set(CMAKE_C_COMPILER_EXTERNAL_TOOLCHAIN ${HAMMING_GCC_INSTALLATION})
    set(CMAKE_CXX_COMPILER_EXTERNAL_TOOLCHAIN ${HAMMING_GCC_INSTALLATION})
endif()
foreach(program ${CMAKE_CXX_COMPILER} ${target_qemu})
    string(MAKE_C_IDENTIFIER "HAMMING_FOUND_${program}" found)
    find_program(${found} ${program})
    if(NOT ${found})
        message(FATAL_ERROR "${program}, which the target ${target_triplet} needs, is not installed: "
                            "is the row's triplet or qemu-user program wrong, or is ${target_package} "
                            "or qemu-user not installed?")
    endif()
endforeach()
if(NOT IS_DIRECTORY ${target_root}/lib)
    message(FATAL_ERROR "${target_root}/lib is missing: install ${target_package}")
endif()
# Before CMake's own check of the compiler, whose error would not say it: the
# GCC installation that clang picks must be the target's.
if(target_compiler STREQUAL "clang")
    execute_process(COMMAND ${CMAKE_CXX_COMPILER} --target=${target_triplet}
                            --gcc-toolchain=${CMAKE_CXX_COMPILER_EXTERNAL_TOOLCHAIN} -v -E -x c++ /dev/null
                    OUTPUT_QUIET ERROR_VARIABLE picked)
    string(REGEX MATCH "Selected GCC installation: [^\n]*" picked "${picked}")
    string(REGEX REPLACE "^Selected GCC installation: " "" picked "${picked}")
    get_filename_component(picked_triplet "${picked}" DIRECTORY)
    get_filename_component(picked_triplet "${picked_triplet}" NAME)
    if(NOT picked_triplet STREQUAL target_triplet)
        message(FATAL_ERROR "clang++ for ${target_triplet} picks the GCC installation of "
                            "'${picked_triplet}' ('${picked}'), not ${target_triplet}'s own "
                            "(/usr/lib/gcc-cross/${target_triplet}), so its programs would mix the "
                            "two targets' libraries.")
    endif()
endif()
set(CMAKE_CROSSCOMPILING_EMULATOR ${target_qemu} -L ${target_root})
set(CMAKE_FIND_ROOT_PATH ${target_root})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
