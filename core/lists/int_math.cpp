/*
 * Multiplies and divides in a type wide enough that the product cannot overflow.
 */
#include "core/lists/int_math.h"

#include <cassert>

namespace {

// |v| without the overflow of negating the most negative value.
uint64_t Magnitude(int32_t v) {
  return v < 0 ? 0u - static_cast<uint64_t>(static_cast<int64_t>(v))
               : static_cast<uint64_t>(v);
}

}  // namespace

int32_t MulDiv(int32_t a, int32_t b, int32_t c) {
  if (c == 0) return -1;
  // Half the divisor is added to round to nearest, all on magnitudes, and the sign is put back
  // last: MulDiv(-7, 1, 2) computes (7 + 1) / 2 = 4 and returns -4.
  const uint64_t divisor = Magnitude(c);
  // At most 2^62 + 2^30: no overflow.
  const uint64_t quotient =
      (Magnitude(a) * Magnitude(b) + (divisor >> 1)) / divisor;
  const bool negative = ((a < 0) != (b < 0)) != (c < 0);
  if (negative) {
    // The negative side reaches one further: 2147483648 negated modulo 2^32 is the lowest int32_t.
    if (quotient > 2147483648u) return -1;
    return static_cast<int32_t>(0u - static_cast<uint32_t>(quotient));
  }
  if (quotient > 2147483647u) return -1;
  return static_cast<int32_t>(quotient);
}

uint16_t MulDiv16(uint16_t a, uint16_t b, uint16_t c) {
  assert(c != 0);
  if (c == 0) return 0;
  // Without the cast both operands would be promoted to signed int, which 65535 * 65535 overflows.
  const uint32_t product = static_cast<uint32_t>(a) * b;
  return static_cast<uint16_t>(product / c);
}
