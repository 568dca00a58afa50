// cppcheck's planted finding: a file that is never closed (cppcheck knows
// fopen by its C name).
#include <cstdio>

void hammingCppcheckCanary(const char *path);
void hammingCppcheckCanary(const char *path) {
    FILE *file = fopen(path, "r");
    (void)fgetc(file);
}
