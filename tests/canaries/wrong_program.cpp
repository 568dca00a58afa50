// The end-to-end checks' planted program: it does a million steps of work,
// prints another line than hamming's, closes its output as hamming does but
// ignores every write error, and the signals of a lost reader and of a file
// size limit where the system has signals (WASI has none), and exits 0.
#ifndef __wasi__
#include <csignal>
#endif
#include <cstdio>

int main() {
#ifdef SIGPIPE
    (void)std::signal(SIGPIPE, SIG_IGN);
#endif
#ifdef SIGXFSZ
    (void)std::signal(SIGXFSZ, SIG_IGN);
#endif
    volatile unsigned long work = 0;
    for (unsigned long step = 0; step < 1000000UL; ++step) {
        work = work + step;
    }
    (void)std::fputs("x^(1)\n", stdout);
    (void)std::fclose(stdout);
    return 0;
}
