// Preloaded into the program (LD_PRELOAD), fails its close of standard output
// as no system call can: with no error number, so that its report of the
// failure has no reason to give.
#include <cerrno>
#include <cstdio>

extern "C" int fclose(std::FILE *stream) {
    (void)stream;
    errno = 0;
    return EOF;
}
