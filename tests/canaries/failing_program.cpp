// The web page's planted failing program: it writes a message to standard
// error and exits 3, which the page must show as they are.
#include <cstdio>

int main() {
    (void)std::fputs("hamming: planted failure\n", stderr);
    return 3;
}
