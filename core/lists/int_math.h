// Small integer arithmetic shared by layout and colour code.
#pragma once

#include <cstdint>

inline int32_t IntMin(int32_t a, int32_t b) { return a < b ? a : b; }
inline int32_t IntMax(int32_t a, int32_t b) { return a > b ? a : b; }

// a * b / c with a 64-bit intermediate, halves rounded away from zero.
// -1 when c is 0 or the result does not fit 32 signed bits.
int32_t MulDiv(int32_t a, int32_t b, int32_t c);

// a * b / c truncated; c must not be 0 (0 is returned then) and the quotient
// is expected to fit 16 bits.
uint16_t MulDiv16(uint16_t a, uint16_t b, uint16_t c);
