/*
 * Builds a codeword in hchar_a in two stages: message bits fill the data positions, then a pass
 * for each parity bit counts ones and sets its own bit when the count is odd. Both stages step a
 * cursor and a position number together from position n down, so neither may move alone. Placement
 * has to run first, because the parity passes read its bits and never clear any.
 */
#include "hamming.hpp"

#include <cmath>

std::uint8_t hchar_a[codewordBufferBytes];

std::int32_t isPowerOfTwo(std::int32_t a) {
    if (a == 0) {
        return 0;
    }
    while (a != 1) {
        // Negative values leave here at the latest when halving reaches -1, as -1 % 2 is -1.
        if (a % 2 != 0) {
            return 0;
        }
        a /= 2;
    }
    return 1;
}

std::int32_t countParityBits(std::int32_t m) {
    std::int32_t r = 0;
    // For m = 120, r = 6 gives 64 - 6 = 58, below 121, and r = 7 gives 128 - 7 = 121, which ends
    // the loop.
    while (std::pow(2.0, r) - r < static_cast<double>(m) + 1.0) {
        ++r;
    }
    return r;
}

// Steps past one position, clearing each byte as the walk first enters it, so
// that only the first byte relies on the buffer's initial zero.
static void advanceClearing(CodewordCursor &cursor) {
    advanceCursor(cursor);
    if (cursor.slot == 0) {
        hchar_a[cursor.byte] = 0;
    }
}

void placeDataBits(const char *message, std::int32_t length, std::int32_t n) {
    CodewordCursor cursor = codewordStart;
    std::int32_t position = n;
    for (std::int32_t i = 0; i < length; ++i) {
        const auto byte = static_cast<unsigned char>(message[i]);
        for (int bit = bitsPerByte - 1; bit >= 0; --bit) {
            while (isPowerOfTwo(position) != 0) {
                advanceClearing(cursor);
                --position;
            }
            if (((byte >> bit) & 1U) != 0) {
                hchar_a[cursor.byte] |= slotMask(cursor.slot);
            }
            advanceClearing(cursor);
            --position;
        }
    }
}

void setParityBits(std::int32_t p, std::int32_t n) {
    const double parityPosition = std::pow(2.0, p);
    CodewordCursor cursor = codewordStart;
    CodewordCursor parityPlace = codewordStart;
    std::uint8_t setDataBits = 0;
    for (std::int32_t position = n; position >= 1; --position) {
        if (static_cast<double>(position) == parityPosition) {
            parityPlace = cursor;
        }
        // Skipping parity positions keeps the passes independent, so a bit set for one p cannot
        // change the count for another.
        if (((position >> p) & 1) != 0 && isCursorBitSet(cursor) && isPowerOfTwo(position) == 0) {
            ++setDataBits;
        }
        advanceCursor(cursor);
    }
    if ((setDataBits & 1U) != 0) {
        hchar_a[parityPlace.byte] |= slotMask(parityPlace.slot);
    }
}
