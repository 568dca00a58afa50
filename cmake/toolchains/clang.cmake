# The host's Clang C++ compiler.
set(CMAKE_CXX_COMPILER clang++)
