// Hamming encoder with even parity over one process-wide codeword buffer.
//
// Numbering shared by the encoder and the polynomial writer:
//   position c      1..n, standard Hamming numbering (n = codeLength); powers of
//                   two (1, 2, 4, ...) are parity positions, all others data.
//   stored index s  1..n, the codeword stored from the highest position down:
//                   s = n - c + 1, so position n is stored first, position 1 last.
//   byte, slot      stored index s lives in hchar_a[(s - 1) / 8], slot (s - 1) % 8;
//                   slot 0 is the most significant bit (0x80), slot 7 the least.
// Every walk over the codeword starts a CodewordCursor at codewordStart (the
// highest position) and calls advanceCursor once per position.
//
// The encoder never clears hchar_a as a whole: it relies on the buffer being zero
// at program start, as static storage is.
#ifndef HAMMING_HPP
#define HAMMING_HPP

#include <cstdint>

inline constexpr int bitsPerByte = 8;
inline constexpr int codewordBufferBytes = 32;
inline constexpr int codewordCapacityBits = codewordBufferBytes * bitsPerByte;

// The longest message whose codeword fits in hchar_a: 30 bytes take 240 data bits
// and 8 parity bits, 248 in all; 31 bytes would take 248 + 9 = 257.
inline constexpr int maxMessageBytes = 30;

extern std::uint8_t hchar_a[codewordBufferBytes];

struct CodewordCursor {
    int byte;
    int slot;
};

inline constexpr CodewordCursor codewordStart{0, 0};

inline void advanceCursor(CodewordCursor &cursor) {
    ++cursor.slot;
    if (cursor.slot == bitsPerByte) {
        cursor.slot = 0;
        ++cursor.byte;
    }
}

inline std::uint8_t slotMask(int slot) { return static_cast<std::uint8_t>(0x80U >> slot); }

inline bool isCursorBitSet(CodewordCursor cursor) {
    return (hchar_a[cursor.byte] & slotMask(cursor.slot)) != 0;
}

// 1 if a is a power of two (1, 2, 4, ...), else 0; 0 and negative values give 0.
std::int32_t isPowerOfTwo(std::int32_t a);

// The number of parity bits r for m data bits: the smallest r with 2^r >= m + r + 1.
std::int32_t countParityBits(std::int32_t m);

// Writes the length * 8 message bits, most significant bit of each byte first,
// into the data positions of an n-bit codeword, highest position first, leaving
// every parity position clear.
void placeDataBits(const char *message, std::int32_t length, std::int32_t n);

// Sets the parity bit at position 2^p so that the positions whose number has bit p
// set hold an even number of ones. Runs after placeDataBits, for each p in 0..r-1.
void setParityBits(std::int32_t p, std::int32_t n);

#endif
