# WASI as this project builds for it: a program is a .wasm module, objects
# are .o files and libraries static archives, as on Unix. The platform file
# of a CMake that knows no WASI (before 3.27), and the rules override of any
# CMake, as a CMake that knows it says none of this (3.31).
set(WASI 1)
set(UNIX 1)
set(CMAKE_EXECUTABLE_SUFFIX .wasm)
set(CMAKE_C_OUTPUT_EXTENSION .o)
set(CMAKE_CXX_OUTPUT_EXTENSION .o)
set(CMAKE_STATIC_LIBRARY_PREFIX lib)
set(CMAKE_STATIC_LIBRARY_SUFFIX .a)
set(CMAKE_FIND_LIBRARY_PREFIXES lib)
set(CMAKE_FIND_LIBRARY_SUFFIXES .a)
