/*
 * Tests the encoder at three levels: the arithmetic helpers at their boundary values, one message
 * against fixed bytes, and messages of every length that fits by decoding them and flipping each
 * bit in turn. The encoder tests share the global hchar_a, so it has to be cleared before each
 * encoding. Expected results come from literal bytes or from reading single positions, not from
 * the encoder's own cursor.
 */
#include "codeword_bits.hpp"
#include "hamming.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace {

const char builtInMessage[] = "421.417.395.423";
// The subtraction drops the terminating zero, leaving 15 characters.
constexpr std::int32_t builtInLength = sizeof builtInMessage - 1;
// 15 * 8 = 120 data bits plus 7 parity bits.
constexpr std::int32_t builtInCodeLength = 127;

// The driver's sequence; returns the code length.
std::int32_t encode(const char *message, std::int32_t length) {
    const std::int32_t dataBitCount = length * bitsPerByte;
    const std::int32_t parityBitCount = countParityBits(dataBitCount);
    const std::int32_t codeLength = dataBitCount + parityBitCount;
    placeDataBits(message, length, codeLength);
    for (std::int32_t p = 0; p < parityBitCount; ++p) {
        setParityBits(p, codeLength);
    }
    return codeLength;
}

// The exclusive or of the positions of all set bits: 0 for a valid codeword, the
// position of the flipped bit after a single error.
int syndrome(int n) {
    // Bit p of the result is the parity of the set positions whose number has bit p set, so a zero
    // result means that all the parity checks hold at once.
    int result = 0;
    for (int position = 1; position <= n; ++position) {
        if (isPositionSet(position, n)) {
            result ^= position;
        }
    }
    return result;
}

std::vector<std::uint8_t> codewordBytes() { return {std::begin(hchar_a), std::end(hchar_a)}; }

// Extends the bytes with zeros to the full buffer size, so that a comparison also covers the bytes
// after the codeword.
std::vector<std::uint8_t> padded(std::vector<std::uint8_t> bytes) {
    bytes.resize(codewordBufferBytes, 0);
    return bytes;
}

// The built-in message's codeword bytes after placeDataBits, and after all
// seven parity passes (the parity bits at positions 2 and 16 are 1).
std::vector<std::uint8_t> builtInPlaced() {
    return padded({0x34, 0x32, 0x31, 0x2E, 0x34, 0x31, 0x37, 0x2E, 0x19, 0x9C, 0x9A, 0x96, 0x8D,
                   0x0C, 0x46, 0x28});
}

// Differs from the placed bytes in two places. With n = 127, position 16 is stored index 112, the
// lowest bit of byte 13 (0x0C becomes 0x0D), and position 2 is stored index 126, mask 0x04 in byte
// 15 (0x28 becomes 0x2C).
std::vector<std::uint8_t> builtInEncoded() {
    return padded({0x34, 0x32, 0x31, 0x2E, 0x34, 0x31, 0x37, 0x2E, 0x19, 0x9C, 0x9A, 0x96, 0x8D,
                   0x0D, 0x46, 0x2C});
}

class Encoder : public ::testing::Test {
  protected:
    // The buffer outlives each test, and placeDataBits does not clear the first byte, so bits left
    // there would be mixed into the next codeword.
    void SetUp() override { clearCodeword(); }
};

TEST(IsPowerOfTwo, AnswersForPowersAndOthers) {
    const std::int32_t powers[] = {1, 2, 4, 64, 256, 1 << 30};
    constexpr std::int32_t lowest = std::numeric_limits<std::int32_t>::min();
    constexpr std::int32_t highest = std::numeric_limits<std::int32_t>::max();
    // Values such as 96 halve several times before an odd number shows up (96, 48, 24, 12, 6, 3),
    // and the negative ones check that the halving ends below zero too.
    const std::int32_t others[] = {0, 3, 6, 12, 96, 127, 255, -1, -2, -64, lowest, highest};
    for (const std::int32_t value : powers) {
        EXPECT_EQ(isPowerOfTwo(value), 1) << "value " << value;
    }
    for (const std::int32_t value : others) {
        EXPECT_EQ(isPowerOfTwo(value), 0) << "value " << value;
    }
}

TEST(CountParityBits, GivesTheSmallestSufficientCount) {
    struct Case {
        std::int32_t dataBits;
        std::int32_t parityBits;
    };
    // Neighbouring pairs such as 57 and 58, or 120 and 121, sit on either side of a step: 6 parity
    // bits cover at most 64 - 6 - 1 = 57 data bits.
    const Case cases[] = {{1, 2},  {4, 3},   {5, 4},   {8, 4},   {16, 5},  {57, 6}, {58, 7},
                          {64, 7}, {120, 7}, {121, 8}, {128, 8}, {240, 8}, {248, 9}};
    for (const Case &c : cases) {
        EXPECT_EQ(countParityBits(c.dataBits), c.parityBits) << "data bits " << c.dataBits;
    }
}

TEST(MaxMessageBytes, IsTheLongestMessageWhoseCodewordFits) {
    const auto codeLengthOf = [](std::int32_t messageBytes) {
        return messageBytes * bitsPerByte + countParityBits(messageBytes * bitsPerByte);
    };
    EXPECT_LE(codeLengthOf(maxMessageBytes), codewordCapacityBits);
    EXPECT_GT(codeLengthOf(maxMessageBytes + 1), codewordCapacityBits);
}

TEST_F(Encoder, PlacesTheBuiltInMessageWithParityPositionsClear) {
    placeDataBits(builtInMessage, builtInLength, builtInCodeLength);
    EXPECT_EQ(codewordBytes(), builtInPlaced());
}

// Only the first byte relies on the buffer's initial zero: each later byte is
// cleared as the placement enters it.
TEST_F(Encoder, ClearsEachByteAfterTheFirstAsItPlaces) {
    for (std::uint8_t &byte : hchar_a) {
        byte = 0xFF;
    }
    hchar_a[0] = 0;
    placeDataBits(builtInMessage, builtInLength, builtInCodeLength);
    std::vector<std::uint8_t> expected = builtInPlaced();
    // The 127-bit codeword ends within byte 15, so the placement never enters byte 16 and the
    // filler stays from there on.
    std::fill(expected.begin() + 16, expected.end(), 0xFF);
    EXPECT_EQ(codewordBytes(), expected);
}

TEST_F(Encoder, SetsTheBuiltInMessagesParityBits) {
    EXPECT_EQ(encode(builtInMessage, builtInLength), builtInCodeLength);
    EXPECT_EQ(codewordBytes(), builtInEncoded());
}

// Every message length that fits, with bytes across the whole range, high bit
// included: the codeword must correct any single error, and carry the message.
TEST_F(Encoder, CorrectsAnySingleErrorForEveryLengthThatFits) {
    for (std::int32_t length = 1; length <= maxMessageBytes; ++length) {
        for (const bool allOnes : {false, true}) {
            std::string message;
            for (std::int32_t i = 0; i < length; ++i) {
                // The mixed bytes vary with both index and length: length 1 gives 0x78, and length
                // 2 gives 0x95 and 0xDE, which have the high bit set.
                message += static_cast<char>(allOnes ? 0xFF : (i * 73 + length * 29 + 0x5B) & 0xFF);
            }
            SCOPED_TRACE("length " + std::to_string(length) +
                         (allOnes ? ", all ones" : ", mixed bytes"));
            // SetUp runs once for the whole test, so each round needs its own clearing.
            clearCodeword();
            const std::int32_t n = encode(message.data(), length);

            // Stops the test on failure, because the single-error check below holds only when the
            // syndrome starts at 0.
            ASSERT_EQ(syndrome(n), 0);

            std::string decoded;
            int bitsRead = 0;
            unsigned int byte = 0;
            // Reads in the order of placement, highest position first, and skips the parity
            // positions, so every eight data bits rebuild one message byte.
            for (int position = n; position >= 1; --position) {
                if (isPowerOfTwo(position) != 0) {
                    continue;
                }
                byte = (byte << 1U) | (isPositionSet(position, n) ? 1U : 0U);
                if (++bitsRead % bitsPerByte == 0) {
                    decoded += static_cast<char>(byte);
                    byte = 0;
                }
            }
            EXPECT_EQ(bitsRead, length * bitsPerByte);
            EXPECT_EQ(decoded, message);

            // Covers the unused rest of the buffer; a one-byte message has n = 12, so stored
            // indexes 13 to 256 must be clear.
            for (int storedIndex = n + 1; storedIndex <= codewordCapacityBits; ++storedIndex) {
                ASSERT_FALSE(isStoredBitSet(storedIndex))
                    << "bit past the codeword at stored index " << storedIndex;
            }

            // Flipping a bit adds or removes its position in the exclusive or, turning 0 into that
            // position. The second flip restores the codeword for the next round.
            for (int position = 1; position <= n; ++position) {
                flipPosition(position, n);
                EXPECT_EQ(syndrome(n), position);
                flipPosition(position, n);
            }
        }
    }
}

} // namespace
