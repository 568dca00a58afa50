#include "polynomial.hpp"

#include "hamming.hpp"

#include <cstdio>

// The results of the writes are deliberately unchecked: a failed write sets the
// stream's error flag, which the end-of-run check in main reports.
void printPolynomial(std::int32_t n) {
    bool termWritten = false;
    CodewordCursor cursor = codewordStart;
    for (std::int32_t position = n; position >= 1; --position) {
        if (isCursorBitSet(cursor)) {
            if (termWritten) {
                (void)std::putchar('+');
            }
            if (position == 1) {
                (void)std::putchar('1');
            } else {
                (void)std::printf("x^(%d)", static_cast<int>(position - 1));
            }
            termWritten = true;
        }
        advanceCursor(cursor);
    }
    (void)std::putchar('\n');
}
