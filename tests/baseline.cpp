// The instruction-count baseline: prints hamming's line and nothing else.
#include <cstdio>

int main() { return std::fputs(HAMMING_LINE "\n", stdout) < 0 ? 1 : 0; }
