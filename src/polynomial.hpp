// Writes the codeword in hchar_a to standard output as one polynomial line.
//
// The bit at position c (numbering in hamming.hpp) is the coefficient of x^(c-1);
// the stored bits are read from the highest position down, so the terms come out
// in strictly decreasing power: "x^(124)+x^(123)+...+x^(1)+1", joined by "+" with no
// spaces, power 0 written as "1", and the line ends in a newline even when no bit
// is set. The writes are not checked here; the caller checks the stream.
#ifndef POLYNOMIAL_HPP
#define POLYNOMIAL_HPP

#include <cstdint>

void printPolynomial(std::int32_t n);

#endif
