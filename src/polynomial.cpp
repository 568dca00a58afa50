#include "polynomial.hpp"

#include "hamming.hpp"

#include <cstdio>

void printPolynomial(std::int32_t n) {
    bool termWritten = false;
    CodewordCursor cursor = codewordStart;
    for (std::int32_t position = n; position >= 1; --position) {
        if (isCursorBitSet(cursor)) {
            if (termWritten) {
                std::putchar('+');
            }
            if (position == 1) {
                std::putchar('1');
            } else {
                std::printf("x^(%d)", static_cast<int>(position - 1));
            }
            termWritten = true;
        }
        advanceCursor(cursor);
    }
    std::putchar('\n');
}
