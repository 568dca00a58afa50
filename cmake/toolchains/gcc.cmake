# The host's GNU C++ compiler.
set(CMAKE_CXX_COMPILER g++)
