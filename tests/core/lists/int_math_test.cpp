/*
 * Checks scaled integer arithmetic at its rounding and range limits.
 */
#include "core/lists/int_math.h"

#include <cstdint>

#include <gtest/gtest.h>

namespace {

// Written as a difference because 2147483648 does not fit an int before it is negated.
constexpr int32_t kMin = -2147483647 - 1;
constexpr int32_t kMax = 2147483647;

// 7 * 3 / 2 is 10.5 and gives 11. A zero divisor or a result outside 32 bits gives -1, but the
// product alone may exceed them: kMax * 2 / 2 is kMax.
TEST(IntMath, MulDivRoundsHalvesAwayFromZero) {
  const struct {
    int32_t a, b, c, result;
  } cases[] = {
      {7, 3, 2, 11},
      {-7, 3, 2, -11},
      {7, -3, -2, 11},
      {1, 1, 2, 1},
      {-1, 1, 2, -1},
      {1, 3, -2, -2},
      {1, 1, 3, 0},
      {2, 1, 3, 1},
      {-1, 1, 1, -1},
      {0, 5, 7, 0},
      {1, 1, 0, -1},
      {0, 0, 0, -1},
      {65536, 65536, 1, -1},
      {kMin, 1, 1, kMin},
      {kMin, -1, 1, -1},
      {kMin, 1, -1, -1},
      {kMin, kMin, kMin, kMin},
      {kMax, 1, 1, kMax},
      {kMax, kMax, kMax, kMax},
      {kMax, 2, 2, kMax},
      {kMin, 2, 2, kMin},
      {kMin, kMin, 1, -1},
      {50, 100, 0, -1},
      {31, 255, 31, 255},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(MulDiv(c.a, c.b, c.c), c.result)
        << c.a << " * " << c.b << " / " << c.c;
  }
}

TEST(IntMath, MinMaxAndMulDiv16) {
  EXPECT_EQ(IntMin(-3, 2), -3);
  EXPECT_EQ(IntMax(-3, 2), 2);
  EXPECT_EQ(IntMin(kMin, kMax), kMin);
  for (uint16_t v = 0; v < 32; ++v) {
    // MulDiv16 cuts the fraction off: 30 * 255 / 31 is 246.8 and gives 246.
    EXPECT_EQ(MulDiv16(v, 255, 31), v * 255 / 31);
  }
  EXPECT_EQ(MulDiv16(31, 255, 31), 255);
  EXPECT_EQ(MulDiv16(65535, 65535, 65535), 65535);
}

}  // namespace
