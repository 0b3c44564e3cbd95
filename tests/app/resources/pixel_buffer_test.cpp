/*
 * Pins down the memory layout and the ownership rules of pixel buffers. InitPixelBuffer is tried
 * over widths, depths and both orientations, then at and beyond its size limit, where a refusal
 * must leave the buffer empty. The last test follows one allocation through copy, move and
 * release.
 */
#include "app/resources/pixel_buffer.h"

#include <cstdint>
#include <limits>

#include <gtest/gtest.h>

// The stride is the row's bits rounded up to 32: 5 pixels of 24 bits are 120 bits, so 4 words or
// 16 bytes.
TEST(PixelBufferTest, LaysOutRowsForEitherOrientation) {
  struct TCase {
    int32_t width;
    int32_t bits;
    int32_t stride;
  };
  // Rows are padded to whole 32-bit words.
  const TCase cases[] = {{3, 1, 4}, {33, 1, 8}, {3, 4, 4}, {9, 4, 8}, {3, 8, 4}, {5, 8, 8},
                         {3, 16, 8}, {3, 24, 12}, {5, 24, 16}, {3, 32, 12}};
  for (const TCase& c : cases) {
    for (const bool topDown : {false, true}) {
      TPixelBuffer buffer;
      ASSERT_TRUE(InitPixelBuffer(c.width, 3, c.bits, buffer, topDown)) << c.width << "x" << c.bits;
      EXPECT_EQ(buffer.Stride, c.stride) << c.width << "x" << c.bits;
      EXPECT_EQ(buffer.Size, 3 * c.stride);
      EXPECT_EQ(PixelBufferIsTopDown(buffer), topDown);
      // Row 0 is the top: first in memory when top-down, last otherwise.
      EXPECT_EQ(buffer.Row(0), buffer.Memory + (topDown ? 0 : 2 * c.stride));
      EXPECT_EQ(buffer.Row(2), buffer.Memory + (topDown ? 2 * c.stride : 0));
    }
  }
}

TEST(PixelBufferTest, RefusesSizesBeyondTheLimit) {
  constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
  struct TCase {
    const char* what;
    int32_t width;
    int32_t height;
    int32_t bits;
  };
  // Products that overflow 64 bits must not wrap into a small allocation.
  const TCase cases[] = {
      {"largest sides", kMax, kMax, 32},
      {"largest depth", kMax, kMax, kMax},
      {"one row too many", 8192, 8193, 32},
      {"one row too wide", (1 << 26) + 1, 1, 32},
      {"negative width", -1, 1, 32},
      {"negative height", 1, -1, 32},
      {"negative depth", 1, 1, -8},
  };
  // The limit is 8192 * 8192 * 4 = 268435456 bytes. One more row, or a single row of 2^26 + 1
  // pixels, exceeds it.
  for (const TCase& c : cases) {
    TPixelBuffer buffer;
    EXPECT_FALSE(InitPixelBuffer(c.width, c.height, c.bits, buffer, false)) << c.what;
    EXPECT_EQ(buffer.Memory, nullptr) << c.what;
    EXPECT_EQ(buffer.Width, 0) << c.what;
  }
  // Exactly at the limit, and any depth whose rows fit.
  TPixelBuffer buffer;
  EXPECT_TRUE(InitPixelBuffer(8192, 8192, 32, buffer, false));
  // An unusual depth follows the same rule: 3 * 100 = 300 bits need 10 words, hence 40 bytes.
  EXPECT_TRUE(InitPixelBuffer(3, 2, 100, buffer, false));
  EXPECT_EQ(buffer.Stride, 40);
  EXPECT_TRUE(InitPixelBuffer(kMax, 0, 1, buffer, false));
  EXPECT_EQ(buffer.Size, 0);
}

TEST(PixelBufferTest, CopiesKeepOrientationAndMovesHandOver) {
  TPixelBuffer source;
  ASSERT_TRUE(InitPixelBuffer(3, 2, 24, source, true));
  for (int32_t i = 0; i < source.Size; ++i) source.Memory[i] = static_cast<uint8_t>(i + 1);
  TPixelBuffer copy;
  ASSERT_TRUE(CopyPixelBuffer(source, copy));
  EXPECT_NE(copy.Memory, source.Memory);
  EXPECT_TRUE(PixelBufferIsTopDown(copy));
  EXPECT_EQ(copy.Row(1)[0], source.Row(1)[0]);
  // Kept so that the test can tell a handed-over allocation from a fresh copy; the moved-from
  // buffer must let go of it, or two buffers would own the same memory.
  uint8_t* const memory = copy.Memory;
  TPixelBuffer moved(std::move(copy));
  EXPECT_EQ(moved.Memory, memory);
  EXPECT_EQ(copy.Memory, nullptr);
  EXPECT_EQ(copy.Size, 0);
  FreePixelBuffer(moved);
  EXPECT_EQ(moved.FirstRow, nullptr);
  EXPECT_EQ(moved.Pitch, 0);
  EXPECT_EQ(moved.Width, 0);
}
