// Planted programs that print hamming's line (HAMMING_LINE) but each break one
// other promise of its run, for the output checks' controls: with
// PLANTED_ERRORS it writes a warning on standard error, with PLANTED_STATUS it
// exits 1, with PLANTED_ARGUMENTS it prints another line when it is given
// an argument, so that a runner that drops a test's arguments lets it pass,
// and with PLANTED_TERMINAL it prints the line in bold on a terminal.
#include <cstdio>

#ifndef PLANTED_ERRORS
#define PLANTED_ERRORS 0
#endif
#ifndef PLANTED_STATUS
#define PLANTED_STATUS 0
#endif
#ifndef PLANTED_ARGUMENTS
#define PLANTED_ARGUMENTS 0
#endif
#ifndef PLANTED_TERMINAL
#define PLANTED_TERMINAL 0
#endif

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#define isatty _isatty
#else
#include <unistd.h>
#endif

int main(int argc, char **) {
#ifdef _WIN32
    (void)_setmode(_fileno(stdout), _O_BINARY);
#endif
    const bool anotherLine = PLANTED_ARGUMENTS != 0 && argc > 1;
    const bool bold = PLANTED_TERMINAL != 0 && isatty(1) != 0;
    (void)std::printf(bold ? "\033[1m%s\033[0m\n" : "%s\n", anotherLine ? "x^(1)" : HAMMING_LINE);
    if (PLANTED_ERRORS != 0) {
        (void)std::fputs("planted: a warning\n", stderr);
    }
    return PLANTED_STATUS != 0 ? 1 : 0;
}
