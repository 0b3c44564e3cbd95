/*
 * Checks the picture scalers pixel by pixel, against slow reference versions and against values
 * worked out by hand. The helpers build 32-bit bottom-up buffers, filled, noisy or black, and
 * SameMemory compares results byte for byte. ReferenceBilinear and ReferenceResample restate the
 * arithmetic of the fast scalers without shortcuts. Later tests go through ScaleToSize, which
 * picks a scaler from the sizes and options and treats pure white as transparent in masked
 * pictures. The last tests cover refused sizes and ScalePicture, which ends the process when
 * scaling fails.
 */
#include "app/resources/picture_scaling.h"

#include <cstring>
#include <random>

#include <gtest/gtest.h>

#include "tests/app/resources/picture_test_support.h"

namespace {

using TList = TContributorList;

// Works for 32-bit buffers only, since x is stepped in units of four bytes. Going through Row
// keeps y counted from the top whichever way the rows lie in memory.
void SetPixel(TPixelBuffer& picture, int32_t x, int32_t y, uint32_t value) {
  std::memcpy(picture.Row(y) + 4 * x, &value, 4);
}

// Uses EXPECT_TRUE because the ASSERT macros return without a value and so cannot stand in a
// function that returns a buffer. The result is bottom-up.
TPixelBuffer Filled(int32_t width, int32_t height, uint32_t value) {
  TPixelBuffer picture;
  EXPECT_TRUE(InitPixelBuffer(width, height, 32, picture, false));
  for (int32_t y = 0; y < height; ++y) {
    for (int32_t x = 0; x < width; ++x) SetPixel(picture, x, y, value);
  }
  return picture;
}

// Fills every byte, the fourth of each pixel included, with the low byte of one generator draw.
// The sequence of std::mt19937 is fixed by the standard, so a seed gives the same picture on every
// run.
TPixelBuffer Noise(int32_t width, int32_t height, uint32_t seed) {
  TPixelBuffer picture = Filled(width, height, 0);
  std::mt19937 rng(seed);
  for (int32_t i = 0; i < picture.Size; ++i) picture.Memory[i] = static_cast<uint8_t>(rng());
  return picture;
}

// Targets start as zero because the reference scalers write three bytes per pixel. A comparison
// over whole buffers therefore also demands that the fast scalers leave the fourth byte at 0.
TPixelBuffer Blank(int32_t width, int32_t height) { return Filled(width, height, 0); }

// The shape is compared first, as memcmp takes its length from a alone. Pitch takes part too, so
// equal bytes laid out with different row steps do not count as equal.
bool SameMemory(const TPixelBuffer& a, const TPixelBuffer& b) {
  return a.Width == b.Width && a.Height == b.Height && a.Pitch == b.Pitch &&
         std::memcmp(a.Memory, b.Memory, static_cast<size_t>(a.Size)) == 0;
}

// The scalers written as plainly as their rules, to hold the fast ones to.
void ReferenceBilinear(const TPixelBuffer& source, TPixelBuffer& dest) {
  // Positions are 16.16 fixed point. Dividing by the target width, not by one less, keeps the last
  // sample short of the last source column: 2 to 4 columns gives a step of 16384, so samples fall
  // at 0, 0.25, 0.5 and 0.75.
  const int64_t stepX = (int64_t{source.Width} - 1) * 65536 / dest.Width;
  const int64_t stepY = (int64_t{source.Height} - 1) * 65536 / dest.Height;
  // Indexes rows in memory order, so for a bottom-up buffer r = 0 is the bottom row of the
  // picture.
  const auto at = [&](int64_t r, int64_t c, int k) { return source.Memory[r * source.Stride + 4 * c + k]; };
  for (int64_t j = 0; j < dest.Height; ++j) {
    const int64_t fy = j * stepY;
    const int64_t r0 = fy >> 16;
    // For sources of two or more rows r0 stays below the last row, because the step falls short of
    // it. The clamp takes effect for a single row, where the step is 0 and a second row does not
    // exist.
    const int64_t r1 = r0 == source.Height - 1 ? r0 : r0 + 1;
    // The two row weights add up to 65537, not 65536. Even so a full channel gives 255 * 65537 =
    // 16711935, which is still 255 after the shift, so the byte cannot overflow.
    const uint64_t w1 = (fy & 65535) + 1;
    const uint64_t w0 = 65536 - (fy & 65535);
    for (int64_t i = 0; i < dest.Width; ++i) {
      const int64_t fx = i * stepX;
      const int64_t c0 = fx >> 16;
      const int64_t c1 = c0 == source.Width - 1 ? c0 : c0 + 1;
      const uint64_t f = fx & 65535;
      // Rounding down happens once per row; the left column then takes the remainder w0 - w01, so
      // the pair still adds up to exactly w0.
      const uint64_t w01 = (f * w0) >> 16;
      const uint64_t w11 = (f * w1) >> 16;
      for (int k = 0; k < 3; ++k) {
        const uint64_t v = at(r0, c0, k) * (w0 - w01) + at(r0, c1, k) * w01 + at(r1, c0, k) * (w1 - w11) +
                           at(r1, c1, k) * w11;
        dest.Memory[j * dest.Stride + 4 * i + k] = static_cast<uint8_t>(v >> 16);
      }
    }
  }
}

// Sums each target pixel over the full grid of row and column contributors. The weights come from
// ComputeContributors itself, so this checks the summing and limiting, while
// ContributorGoldenWeights pins the weights.
void ReferenceResample(const TPixelBuffer& source, TPixelBuffer& dest) {
  const auto columns = ComputeContributors(dest.Width, source.Width, 0, source.Width);
  const auto rows = ComputeContributors(dest.Height, source.Height, 0, source.Height);
  for (int32_t y = 0; y < dest.Height; ++y) {
    for (int32_t x = 0; x < dest.Width; ++x) {
      int32_t acc[3] = {0, 0, 0};
      for (const TContributor& r : rows[static_cast<size_t>(y)]) {
        for (const TContributor& c : columns[static_cast<size_t>(x)]) {
          for (int k = 0; k < 3; ++k) acc[k] += source.Row(r.Pixel)[4 * c.Pixel + k] * c.Weight * r.Weight;
        }
      }
      for (int k = 0; k < 3; ++k) {
        // Weights are in 1/256, so two of them multiply to 65536 and the result sits in bits 16 to
        // 23. Lists may add up to 257: white then gives 255 * 257 * 257 = 16842495, or 0x100FEFF,
        // whose low result byte is 0. Without the limit, white would turn black.
        const int32_t limited = acc[k] > 0xFF0000 ? 0xFF0000 : acc[k] & 0xFF0000;
        dest.Row(y)[4 * x + k] = static_cast<uint8_t>(limited >> 16);
      }
    }
  }
}

}  // namespace

// Covers enlarging, reducing, and mixed cases such as 5x300 to 17x40, where one side grows and the
// other shrinks.
TEST(PictureScalingTest, FastScalersFollowTheirRules) {
  struct TCase {
    int32_t sw, sh, dw, dh;
  };
  const TCase cases[] = {{37, 23, 80, 50}, {80, 50, 37, 23}, {5, 300, 17, 40}, {300, 7, 40, 3},
                         {300, 300, 3, 2}, {2, 2, 9, 9}, {64, 48, 144, 108}, {1, 9, 4, 20}};
  for (const TCase& c : cases) {
    // Bright pictures push the sums to their limits; noisy ones test mixing.
    for (const uint32_t seed : {1u, 2u}) {
      // Seed 1 is no noise seed here; it selects the all-white picture.
      TPixelBuffer source = seed == 1 ? Filled(c.sw, c.sh, 0xFFFFFFFF) : Noise(c.sw, c.sh, seed);
      // The bilinear scaler is compared only where neither side shrinks, which is also when
      // ScaleToSize picks it.
      if (c.dw >= c.sw && c.dh >= c.sh) {
        TPixelBuffer fast = Blank(c.dw, c.dh);
        TPixelBuffer plain = Blank(c.dw, c.dh);
        ScaleBilinear(source, fast);
        ReferenceBilinear(source, plain);
        EXPECT_TRUE(SameMemory(fast, plain)) << "bilinear " << c.sw << "x" << c.sh << "->" << c.dw << "x" << c.dh;
      }
      // Resample leaves its target untouched for a source one pixel wide, whereas the reference
      // would fill it, so 1x9 is kept out.
      if (c.sw > 1 && c.sh > 1) {
        TPixelBuffer fast = Blank(c.dw, c.dh);
        TPixelBuffer plain = Blank(c.dw, c.dh);
        Resample(fast, MakeRect(0, 0, c.dw, c.dh), source, MakeRect(0, 0, c.sw, c.sh));
        ReferenceResample(source, plain);
        EXPECT_TRUE(SameMemory(fast, plain)) << "resample " << c.sw << "x" << c.sh << "->" << c.dw << "x" << c.dh;
      }
    }
  }
}

// The expected values follow the cubic B-spline: x³/2 - x² + 2/3 below a distance of 1, (2 - x)³/6
// from there to 2, and 0 beyond. Both pieces give 1/6 at 1, and negative distances count like
// positive ones.
TEST(PictureScalingTest, BSplineFilterValues) {
  EXPECT_FLOAT_EQ(BSplineFilter(0.0f), 2.0f / 3.0f);
  EXPECT_FLOAT_EQ(BSplineFilter(1.0f), 1.0f / 6.0f);
  EXPECT_FLOAT_EQ(BSplineFilter(-0.5f), 0.125f / 2 - 0.25f + 2.0f / 3.0f);
  EXPECT_FLOAT_EQ(BSplineFilter(1.5f), 0.125f / 6);
  EXPECT_EQ(BSplineFilter(2.0f), 0.0f);
  EXPECT_EQ(BSplineFilter(-7.0f), 0.0f);
}

TEST(PictureScalingTest, ContributorGoldenWeights) {
  struct TCase {
    int32_t dest;
    int32_t source;
    int32_t pixel;
    TList expected;
  };
  // Enlarging 4 to 8, target pixel 1 is centred at 1 * 4 / 8 = 0.5. Its neighbours lie 0.5 and 1.5
  // away, where the filter gives 0.479 and 0.0208, or 123 and 5 in 1/256. Reducing 8 to 4
  // stretches the filter twice, so distances 0, 1 and 2 read it at 0, 0.5 and 1; brought to a
  // total near 256 that makes 87, 63 and 22.
  const TCase cases[] = {
      // Enlarging: no normalisation, sums of 257 happen.
      {8, 4, 0, {{0, 43}, {0, 171}, {1, 43}}},
      {8, 4, 1, {{0, 5}, {0, 123}, {1, 123}, {2, 5}}},
      {8, 4, 2, {{0, 43}, {1, 171}, {2, 43}}},
      {8, 4, 3, {{0, 5}, {1, 123}, {2, 123}, {3, 5}}},
      {8, 4, 7, {{2, 5}, {3, 123}, {3, 123}, {3, 5}}},
      // Reducing: weights normalised, indexes clamped at both edges.
      {4, 8, 0, {{0, 22}, {0, 63}, {0, 87}, {1, 63}, {2, 22}}},
      {4, 8, 1, {{0, 22}, {1, 63}, {2, 87}, {3, 63}, {4, 22}}},
      {4, 8, 3, {{4, 22}, {5, 63}, {6, 87}, {7, 63}, {7, 22}}},
      {2, 3, 0, {{0, 8}, {0, 63}, {0, 114}, {1, 63}, {2, 8}}},
      {2, 3, 1, {{0, 28}, {1, 100}, {2, 100}, {2, 28}}},
  };
  for (const TCase& c : cases) {
    const auto lists = ComputeContributors(c.dest, c.source, 0, c.source);
    ASSERT_EQ(lists.size(), static_cast<size_t>(c.dest));
    EXPECT_EQ(lists[static_cast<size_t>(c.pixel)], c.expected) << c.source << "->" << c.dest << " #" << c.pixel;
  }
  EXPECT_TRUE(ComputeContributors(5, 0, 0, 0).empty());
  // A target of one pixel still gets its list, but an empty one, in keeping with Resample leaving
  // such targets alone.
  const auto single = ComputeContributors(1, 10, 0, 10);
  ASSERT_EQ(single.size(), 1u);
  EXPECT_TRUE(single[0].empty());
  // The expected value is three empty lists, not an empty result: the outer size follows the
  // target even when nothing contributes.
  EXPECT_EQ(ComputeContributors(3, 10, 6, 2), std::vector<TList>(3));
}

TEST(PictureScalingTest, ResampleGoldenPixels) {
  // One bright pixel top right; the rows count from the top, and every
  // channel keeps bits 16 to 23 of its sum.
  TPixelBuffer source = Blank(3, 3);
  // Source column 2 weighs 8 in target column 0 and 100 + 28 = 128 in column 1, by the 3 to 2
  // lists above. Source row 0 weighs 8 + 63 + 114 = 185 in target row 0 and 28 in row 1. So the
  // top right pixel is 255 * 128 * 185 = 6038400, and shifted by 16 that is 92, or 0x5C.
  SetPixel(source, 2, 0, 0x00FF0000);
  TPixelBuffer dest = Blank(2, 2);
  Resample(dest, MakeRect(0, 0, 2, 2), source, MakeRect(0, 0, 3, 3));
  EXPECT_EQ(PixelAt(dest, 0, 0), 0x00050000u);  // 255 x 8 x 185
  EXPECT_EQ(PixelAt(dest, 1, 0), 0x005C0000u);  // 255 x 128 x 185
  EXPECT_EQ(PixelAt(dest, 0, 1), 0x00000000u);  // 255 x 8 x 28
  EXPECT_EQ(PixelAt(dest, 1, 1), 0x000D0000u);  // 255 x 128 x 28
  // Sums above 1.0 are limited, so white stays white both ways.
  for (const auto& [from, to] : {std::pair{8, 4}, std::pair{4, 8}, std::pair{3, 7}}) {
    TPixelBuffer white = Filled(from, from, 0xFFFFFFFF);
    TPixelBuffer out = Blank(to, to);
    Resample(out, MakeRect(0, 0, to, to), white, MakeRect(0, 0, from, from));
    for (int32_t y = 0; y < to; ++y) {
      // The source's fourth byte is 0xFF, yet 0 is expected: that byte is not resampled.
      for (int32_t x = 0; x < to; ++x) ASSERT_EQ(PixelAt(out, x, y), 0x00FFFFFFu) << from << "->" << to;
    }
  }
}

// A side of one pixel makes Resample return without drawing, so the zeros of Blank must survive in
// every byte.
TEST(PictureScalingTest, ResampleLeavesThinTargetsAlone) {
  const TPixelBuffer white = Filled(6, 6, 0x00FFFFFF);
  for (const auto& [w, h] : {std::pair{1, 5}, std::pair{5, 1}, std::pair{1, 1}}) {
    TPixelBuffer dest = Blank(w, h);
    Resample(dest, MakeRect(0, 0, w, h), white, MakeRect(0, 0, 6, 6));
    for (int32_t i = 0; i < dest.Size; ++i) ASSERT_EQ(dest.Memory[i], 0) << w << "x" << h;
  }
  // A source one pixel wide is not resampled either.
  TPixelBuffer dest = Blank(3, 3);
  // The source rectangle runs from column 2 to column 3, so it is one pixel wide although the
  // picture itself has six columns.
  Resample(dest, MakeRect(0, 0, 3, 3), white, MakeRect(2, 0, 3, 6));
  EXPECT_EQ(PixelAt(dest, 1, 1), 0u);
}

TEST(PictureScalingTest, BilinearStartsFromTheBottomRow) {
  // One column, white on top of black; rows are taken from the bottom up,
  // so the bottom row is exact and the top row never reaches the white.
  TPixelBuffer source = Blank(1, 2);
  SetPixel(source, 0, 0, 0xFFFFFFFF);
  TPixelBuffer dest = Blank(2, 4);
  // The row step is 65536 / 4 = 16384, so the top target row, the fourth from the bottom, stands
  // 3/4 of the way to white: 255 * 49153 shifted by 16 is 191, or 0xBF.
  ScaleBilinear(source, dest);
  const uint32_t expected[4] = {0x00BFBFBF, 0x007F7F7F, 0x003F3F3F, 0x00000000};  // 191, 127, 63, 0
  for (int32_t y = 0; y < 4; ++y) {
    EXPECT_EQ(PixelAt(dest, 0, y), expected[y]) << y;
    // The one column serves as both neighbours.
    EXPECT_EQ(PixelAt(dest, 1, y), expected[y]) << y;
  }
  // Columns: 2 -> 4 samples at 0, 1/4, 1/2 and 3/4 between the two.
  TPixelBuffer row = Blank(2, 1);
  // A green value of 1 at 3/4 weight is 0.75, which truncates to 0; rounding to nearest would show
  // 1.
  SetPixel(row, 1, 0, 0x00000100);
  TPixelBuffer wide = Blank(4, 1);
  ScaleBilinear(row, wide);
  EXPECT_EQ(PixelAt(wide, 0, 0), 0x00000000u);
  EXPECT_EQ(PixelAt(wide, 3, 0) & 0xFF00, 0x00000000u);
  SetPixel(row, 1, 0, 0x0000FF00);
  ScaleBilinear(row, wide);
  EXPECT_EQ(PixelAt(wide, 1, 0), 0x00003F00u);
  EXPECT_EQ(PixelAt(wide, 2, 0), 0x00007F00u);
  EXPECT_EQ(PixelAt(wide, 3, 0), 0x0000BF00u);
}

// Each pixel carries its own position, the row in bits 4 to 7 and the column in bits 0 to 3, so a
// result tells which source pixel was taken. The 0x11 on top shows that the fourth byte travels
// along.
TEST(PictureScalingTest, NearestTakesRowsFromTheTop) {
  TPixelBuffer source = Blank(4, 3);
  for (int32_t y = 0; y < 3; ++y) {
    for (int32_t x = 0; x < 4; ++x) SetPixel(source, x, y, static_cast<uint32_t>(0x11000000 | (y << 4) | x));
  }
  TPixelBuffer dest = Blank(2, 2);
  ScaleNearest(source, dest);
  // Columns 0 and 2, rows 0 and 1 from the top; all 32 bits copied.
  EXPECT_EQ(PixelAt(dest, 0, 0), 0x11000000u);
  EXPECT_EQ(PixelAt(dest, 1, 0), 0x11000002u);
  EXPECT_EQ(PixelAt(dest, 0, 1), 0x11000010u);
  EXPECT_EQ(PixelAt(dest, 1, 1), 0x11000012u);
  TPixelBuffer big = Blank(8, 6);
  ScaleNearest(source, big);
  // Indexes are scaled and rounded down: column 7 * 4 / 8 = 3 and row 5 * 3 / 6 = 2, hence 0x23.
  EXPECT_EQ(PixelAt(big, 7, 5), 0x11000023u);
  EXPECT_EQ(PixelAt(big, 1, 1), 0x11000000u);
}

// With quality on, one shrinking side is enough for the resampler, as 200x40 shows, and an
// unchanged side still counts as enlarging, as 100x51 shows. With quality off the nearest scaler
// serves both directions.
TEST(PictureScalingTest, ScaleToSizePicksTheScaler) {
  const TPixelBuffer source = Noise(100, 50, 1);
  TScaleOptions options;
  struct TCase {
    int32_t width;
    int32_t height;
    bool highQuality;
    int expected;  // 0 nearest, 1 bilinear, 2 resample
  };
  const TCase cases[] = {
      {200, 100, true, 1}, {200, 40, true, 2}, {60, 30, true, 2}, {100, 51, true, 1},
      {200, 100, false, 0}, {60, 30, false, 0},
  };
  for (const TCase& c : cases) {
    options.HighQuality = c.highQuality;
    TPixelBuffer scaled;
    ASSERT_TRUE(ScaleToSize(source, c.width, c.height, options, scaled));
    TPixelBuffer expected = Blank(c.width, c.height);
    if (c.expected == 0) ScaleNearest(source, expected);
    if (c.expected == 1) ScaleBilinear(source, expected);
    if (c.expected == 2) Resample(expected, MakeRect(0, 0, c.width, c.height), source, MakeRect(0, 0, 100, 50));
    EXPECT_TRUE(SameMemory(scaled, expected)) << c.width << "x" << c.height << " " << c.highQuality;
    // Scaled results are bottom-up, which also makes them comparable with the buffers from Blank.
    EXPECT_FALSE(PixelBufferIsTopDown(scaled));
  }
}

TEST(PictureScalingTest, TopDownSourcesGiveTheSamePictures) {
  const TPixelBuffer source = Noise(30, 20, 5);
  TPixelBuffer topDown;
  ASSERT_TRUE(InitPixelBuffer(30, 20, 32, topDown, true));
  // Copying through Row gives the same picture with the memory order of its rows reversed.
  for (int32_t y = 0; y < 20; ++y) std::memcpy(topDown.Row(y), source.Row(y), 30 * 4);
  TPixelBuffer segment = Filled(30, 20, 0x00FFFFFF);
  SetPixel(segment, 4, 3, 0);
  TPixelBuffer segmentTopDown;
  ASSERT_TRUE(InitPixelBuffer(30, 20, 32, segmentTopDown, true));
  for (int32_t y = 0; y < 20; ++y) std::memcpy(segmentTopDown.Row(y), segment.Row(y), 30 * 4);
  const TPixelBuffer background = Noise(90, 60, 6);
  // Enlarging (bilinear), reducing (resampler), with quality off, and masked.
  struct TCase {
    int32_t width;
    int32_t height;
    bool highQuality;
    bool masked;
  };
  const TCase cases[] = {{70, 45, true, false}, {13, 9, true, false}, {70, 45, false, false},
                         {70, 45, true, true}, {13, 9, true, true}};
  for (const TCase& c : cases) {
    TScaleOptions options;
    options.HighQuality = c.highQuality;
    options.AllowMaskedScaling = true;
    options.Masked = c.masked;
    options.Background = &background;
    // The rectangle stays inside the 90x60 background even for the largest case, as 10 + 70 = 80
    // and 10 + 45 = 55, so every masked pixel has a background to mix with.
    options.SegmentRect = TSegmentRect{10, 10, c.width, c.height};
    TPixelBuffer fromBottomUp;
    TPixelBuffer fromTopDown;
    ASSERT_TRUE(ScaleToSize(c.masked ? segment : source, c.width, c.height, options, fromBottomUp));
    ASSERT_TRUE(ScaleToSize(c.masked ? segmentTopDown : topDown, c.width, c.height, options, fromTopDown));
    EXPECT_TRUE(SameMemory(fromBottomUp, fromTopDown)) << c.width << "x" << c.height << " " << c.masked;
  }
}

TEST(PictureScalingTest, IdentitySizesAndUnscaledMasksCopyExactly) {
  TPixelBuffer source;
  // Built by hand instead of with Noise because the source has to be top-down: an exact copy keeps
  // that orientation, while a scaled result comes out bottom-up.
  ASSERT_TRUE(InitPixelBuffer(13, 7, 32, source, true));
  std::mt19937 rng(2);
  for (int32_t i = 0; i < source.Size; ++i) source.Memory[i] = static_cast<uint8_t>(rng());
  TScaleOptions options;
  TPixelBuffer copy;
  ASSERT_TRUE(ScaleToSize(source, 13, 7, options, copy));
  EXPECT_TRUE(SameMemory(copy, source));
  // A cursor: masked, not to be scaled; it keeps its own size.
  options.Masked = true;
  // The call succeeds with a 13x7 picture although 40x40 was asked for, so a caller has to take
  // the size from the result.
  ASSERT_TRUE(ScaleToSize(source, 40, 40, options, copy));
  EXPECT_TRUE(SameMemory(copy, source));
}

TEST(PictureScalingTest, MaskedScalingKeepsPureWhiteTransparent) {
  // White with one black pixel, enlarged twice over a coloured background.
  TPixelBuffer segment = Filled(8, 8, 0x00FFFFFF);
  SetPixel(segment, 3, 3, 0);
  const TPixelBuffer background = Filled(32, 32, 0x00336699);
  TScaleOptions options;
  options.AllowMaskedScaling = true;
  options.Masked = true;
  options.SegmentRect = TSegmentRect{4, 4, 16, 16};
  options.Background = &background;
  TPixelBuffer scaled;
  ASSERT_TRUE(ScaleToSize(segment, 16, 16, options, scaled));
  // The black pixel covers 6..7 each way; with a one-pixel rim, 5..8 keep
  // their smoothed colours and everything else is pure white again.
  for (int32_t y = 0; y < 16; ++y) {
    for (int32_t x = 0; x < 16; ++x) {
      // Columns step 7 / 16 of a source pixel, so column 9 samples at 3.94 and would pick up a
      // trace of black. It lies outside the rim, so it has to be white, or it would no longer be
      // transparent.
      const bool kept = x >= 5 && x <= 8 && y >= 5 && y <= 8;
      const uint32_t p = PixelAt(scaled, x, y);
      if (kept) {
        EXPECT_NE(p, 0x00FFFFFFu) << x << "," << y;
        // A mix of black and the background that white took on.
        EXPECT_LE(p & 0xFF, 0x99u) << x << "," << y;
        EXPECT_LE((p >> 8) & 0xFF, 0x66u) << x << "," << y;
        EXPECT_LE((p >> 16) & 0xFF, 0x33u) << x << "," << y;
      } else {
        EXPECT_EQ(p, 0x00FFFFFFu) << x << "," << y;
      }
    }
  }
  // Quality off: plain nearest, black and white only.
  options.HighQuality = false;
  ASSERT_TRUE(ScaleToSize(segment, 16, 16, options, scaled));
  TPixelBuffer nearest = Blank(16, 16);
  ScaleNearest(segment, nearest);
  EXPECT_TRUE(SameMemory(scaled, nearest));
  // No background kept: the ordinary smooth path.
  options.HighQuality = true;
  // A default buffer owns no memory. The pointer is set but there is nothing to mix in, so the
  // result must equal plain bilinear scaling, without restored white.
  const TPixelBuffer empty;
  options.Background = &empty;
  ASSERT_TRUE(ScaleToSize(segment, 16, 16, options, scaled));
  TPixelBuffer bilinear = Blank(16, 16);
  ScaleBilinear(segment, bilinear);
  EXPECT_TRUE(SameMemory(scaled, bilinear));
}

TEST(PictureScalingTest, MaskedScalingStaysInsideTheBackground) {
  TPixelBuffer segment = Filled(6, 6, 0x00FFFFFF);
  SetPixel(segment, 2, 2, 0);
  const TPixelBuffer background = Filled(10, 10, 0x00102030);
  TScaleOptions options;
  options.AllowMaskedScaling = true;
  options.Masked = true;
  options.Background = &background;
  // Where the background is missing the segment keeps its own white, as
  // over a white background.
  const TPixelBuffer white = Filled(10, 10, 0x00FFFFFF);
  // A copy that differs in its background alone, so a difference between the two results can come
  // from nothing else. SegmentRect has to be set in both.
  TScaleOptions overWhite = options;
  overWhite.Background = &white;
  struct TCase {
    TSegmentRect rect;
    bool missing;  // every position lies outside the background
  };
  const TCase cases[] = {{{8, 8, 12, 12}, false},         {{-50, -50, 12, 12}, true}, {{10, 0, 12, 12}, true},
                         {{0, 0, 100000, 100000}, false}, {{0, 0, 10, 10}, false}};
  for (const TCase& c : cases) {
    options.SegmentRect = c.rect;
    overWhite.SegmentRect = c.rect;
    // Enlarging goes through the bilinear path, reducing through the
    // resampler.
    for (const int32_t size : {12, 3}) {
      TPixelBuffer scaled;
      TPixelBuffer expected;
      ASSERT_TRUE(ScaleToSize(segment, size, size, options, scaled));
      ASSERT_TRUE(ScaleToSize(segment, size, size, overWhite, expected));
      // Rectangles that are partly covered, or far larger than the background, only have to
      // succeed; their colours are not compared.
      if (c.missing) {
        EXPECT_TRUE(SameMemory(scaled, expected)) << c.rect.Left << " " << size;
      }
    }
  }
  // Inside, the rim takes on the background's colour.
  options.SegmentRect = TSegmentRect{0, 0, 10, 10};
  overWhite.SegmentRect = options.SegmentRect;
  TPixelBuffer scaled;
  TPixelBuffer expected;
  ASSERT_TRUE(ScaleToSize(segment, 12, 12, options, scaled));
  ASSERT_TRUE(ScaleToSize(segment, 12, 12, overWhite, expected));
  // Guards the comparisons above: were the background ignored altogether, those would pass as
  // well, but this one would fail.
  EXPECT_FALSE(SameMemory(scaled, expected));
}

TEST(PictureScalingTest, RefusesImpossibleSizes) {
  const TPixelBuffer source = Noise(4, 4, 3);
  TScaleOptions options;
  TPixelBuffer scaled;
  EXPECT_FALSE(ScaleToSize(source, -1, 10, options, scaled));
  // 10 x 16385 pixels are only 655400 bytes, so the side is what gets refused here. The next call
  // asks for 16384 * 16384 * 4 bytes, which is refused for its total.
  EXPECT_FALSE(ScaleToSize(source, 10, 16385, options, scaled));
  EXPECT_FALSE(ScaleToSize(source, 16384, 16384, options, scaled));
  EXPECT_EQ(scaled.Memory, nullptr);
  // Empty targets are fine and draw nothing.
  ASSERT_TRUE(ScaleToSize(source, 0, 7, options, scaled));
  EXPECT_EQ(scaled.Width, 0);
}

TEST(PictureScalingTest, ScalePictureFillsTheBitmap) {
  // The two fourth bytes, 0xAA and 0x77, must both vanish, and the odd pixel at the top left shows
  // that bitmap row 0 is the top.
  TPixelBuffer source = Filled(3, 2, 0xAA123456);
  SetPixel(source, 0, 0, 0x77ABCDEF);
  TSpriteBitmap bitmap;
  ScalePicture(source, 3, 2, TScaleOptions{}, bitmap, u"Small.bmp");
  EXPECT_EQ(bitmap.Width(), 3);
  EXPECT_EQ(bitmap.Height(), 2);
  EXPECT_EQ(bitmap.Format, 24);
  // The fourth byte is dropped.
  EXPECT_EQ(bitmap.Row(0)[0], 0x00ABCDEFu);
  EXPECT_EQ(bitmap.Row(1)[2], 0x00123456u);
}

// The message names the picture that could not be scaled.
TEST(PictureScalingDeathTest, ScalePictureFailureIsFatalAndNamesThePicture) {
  // EXPECT_EXIT runs the call in a child process, so the fatal exit does not end the test run. The
  // anchors make the pattern match the whole error output, not a part of it.
  const TPixelBuffer source = Noise(4, 4, 4);
  TSpriteBitmap bitmap;
  EXPECT_EXIT(ScalePicture(source, -5, 4, TScaleOptions{}, bitmap, u"Buttons/Back_1.bmp"),
              testing::ExitedWithCode(1),
              "^Error: Cannot load graphic-file Buttons/Back_1\\.bmp\n$");
  // Beyond the picture limits, as an oversized screen would ask.
  EXPECT_EXIT(ScalePicture(source, 16384, 16385, TScaleOptions{}, bitmap, u"Intro.bmp"),
              testing::ExitedWithCode(1), "^Error: Cannot load graphic-file Intro\\.bmp\n$");
}
