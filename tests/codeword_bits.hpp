// Test access to single codeword bits by position, computed straight from the
// numbering (stored index s = n - c + 1, byte (s - 1) / 8, slot (s - 1) % 8) rather
// than through the encoder's cursor, so the two can check each other.
#ifndef CODEWORD_BITS_HPP
#define CODEWORD_BITS_HPP

#include "hamming.hpp"

#include <cstdint>
#include <cstring>

inline void clearCodeword() { std::memset(hchar_a, 0, sizeof hchar_a); }

inline std::uint8_t maskOfStoredIndex(int storedIndex) {
    return static_cast<std::uint8_t>(0x80U >> ((storedIndex - 1) % 8));
}

inline std::uint8_t &byteOfStoredIndex(int storedIndex) { return hchar_a[(storedIndex - 1) / 8]; }

inline bool isStoredBitSet(int storedIndex) {
    return (byteOfStoredIndex(storedIndex) & maskOfStoredIndex(storedIndex)) != 0;
}

inline bool isPositionSet(int position, int n) { return isStoredBitSet(n - position + 1); }

inline void flipPosition(int position, int n) {
    const int storedIndex = n - position + 1;
    byteOfStoredIndex(storedIndex) ^= maskOfStoredIndex(storedIndex);
}

inline void setPosition(int position, int n) {
    const int storedIndex = n - position + 1;
    byteOfStoredIndex(storedIndex) |= maskOfStoredIndex(storedIndex);
}

#endif
