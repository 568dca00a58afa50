/*
 * Checks the printed line by setting chosen bits straight in hchar_a, without running the encoder,
 * and capturing standard output. The cases share that buffer, so each one clears it before setting
 * its own bits.
 */
#include "codeword_bits.hpp"
#include "hamming.hpp"
#include "polynomial.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace {

std::string printed(std::int32_t n) {
    // Pushes out text still buffered from before, which could otherwise end up in the captured
    // line.
    std::fflush(stdout);
    ::testing::internal::CaptureStdout();
    printPolynomial(n);
    std::fflush(stdout);
    return ::testing::internal::GetCapturedStdout();
}

TEST(PrintPolynomial, WritesOneTermPerSetBitHighestPowerFirst) {
    struct Case {
        std::int32_t n;
        std::vector<int> setPositions;
        const char *line;
    };
    const Case cases[] = {
        {12, {}, "\n"},
        {12, {1}, "1\n"},
        {12, {2}, "x^(1)\n"},
        {12, {1, 2}, "x^(1)+1\n"},
        {12, {12, 3, 2, 1}, "x^(11)+x^(2)+x^(1)+1\n"},
        {12,
         {12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1},
         "x^(11)+x^(10)+x^(9)+x^(8)+x^(7)+x^(6)+x^(5)+x^(4)+x^(3)+x^(2)+x^(1)+1\n"},
        {248, {248, 101, 100, 11}, "x^(247)+x^(100)+x^(99)+x^(10)\n"},
    };
    for (const Case &c : cases) {
        clearCodeword();
        for (const int position : c.setPositions) {
            setPosition(position, c.n);
        }
        EXPECT_EQ(printed(c.n), c.line) << "n " << c.n;
    }
}

TEST(PrintPolynomial, ReadsNothingPastTheCodeword) {
    clearCodeword();
    hchar_a[15] = 0x01; // stored index 128, one past a 127-bit codeword
    hchar_a[16] = 0xFF;
    // The walk takes 127 steps and ends at slot 6 of byte 15, so the bit in slot 7 must not
    // produce a term.
    EXPECT_EQ(printed(127), "\n");
}

} // namespace
