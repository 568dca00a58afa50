// The end-to-end checks' planted program: it does a million steps of work,
// prints another line than hamming's, closes its output as hamming does but
// ignores every write error, and exits 0.
#include <cstdio>

int main() {
    volatile unsigned long work = 0;
    for (unsigned long step = 0; step < 1000000UL; ++step) {
        work = work + step;
    }
    (void)std::fputs("x^(1)\n", stdout);
    (void)std::fclose(stdout);
    return 0;
}
