/*
 * Checks filling, copying and keyed drawing on surfaces against a per-pixel model. Clipping tests
 * draw onto a fresh black surface, then visit each target pixel and work out what it should hold.
 * Sources come from a helper that writes the coordinates into the pixel value, so a copy shifted
 * by one row or column shows up as a wrong number.
 */
#include "platform/surface.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

// A surface whose every pixel tells where it is: 0x00YYXX + `base`.
TSurface Numbered(int32_t width, int32_t height, uint32_t base) {
  TSurface s(width, height);
  for (int32_t y = 0; y < height; ++y) {
    // The shift binds tighter than the or, so the value is (y << 8) | x; x has to stay below 256
    // to keep out of the row's byte. With base 0, pixel (2, 1) is 0x0102.
    for (int32_t x = 0; x < width; ++x) s.Row(y)[x] = base + static_cast<uint32_t>(y << 8 | x);
  }
  return s;
}

TEST(Surface, ResizesInPlaceToBlack) {
  TSurface s(3, 2);
  FillRect(s, MakeRect(0, 0, 3, 2), 0x123456);
  s.SetSize(5, 4);
  EXPECT_EQ(s.Width(), 5);
  EXPECT_EQ(s.Height(), 4);
  // (4, 3) lies outside the old 3 x 2 area, so it shows that the added part is black.
  EXPECT_EQ(s.Pixel(4, 3), 0u);
  // A negative width counts as 0, while the height is still taken.
  s.SetSize(-1, 7);
  EXPECT_EQ(s.Width(), 0);
  EXPECT_EQ(s.Height(), 7);
}

TEST(Surface, FillCoversOnlyTheRectangleOnTheSurface) {
  // Right and bottom edges are exclusive, so {2, 2, 2, 5} is empty. The last rectangle is wider
  // than an int32_t can hold: its width would be 4294967294, so clipping must not rest on a 32-bit
  // width.
  const struct {
    TRect rect;
    TRect covered;
  } cases[] = {
      {{1, 1, 3, 4}, {1, 1, 3, 4}},
      {{-5, -5, 2, 2}, {0, 0, 2, 2}},
      {{4, 3, 100, 100}, {4, 3, 6, 5}},
      {{2, 2, 2, 5}, {0, 0, 0, 0}},
      {{7, 0, 9, 5}, {0, 0, 0, 0}},
      {{-2147483647, -2147483647, 2147483647, 2147483647}, {0, 0, 6, 5}},
  };
  for (const auto& c : cases) {
    TSurface s(6, 5);
    FillRect(s, c.rect, 0xFF00FF);
    for (int32_t y = 0; y < 5; ++y) {
      for (int32_t x = 0; x < 6; ++x) {
        ASSERT_EQ(s.Pixel(x, y), PointInRect(c.covered, x, y) ? 0xFF00FFu : 0u) << x << "," << y;
      }
    }
  }
}

TEST(Surface, CopyRectClipsSourceAndTarget) {
  const TSurface source = Numbered(8, 6, 0x010000);
  const struct {
    int32_t x, y;
    TRect source;
  } cases[] = {
      {0, 0, {0, 0, 8, 6}},      // whole
      {2, 1, {1, 1, 4, 3}},      // inside
      {-2, -1, {0, 0, 5, 4}},    // off the target's top left
      {5, 4, {2, 2, 8, 6}},      // off the target's bottom right
      {1, 1, {-3, -2, 3, 2}},    // source starts outside its surface
      {0, 0, {6, 4, 12, 12}},    // source ends outside its surface
      {10, 0, {0, 0, 4, 4}},     // entirely off the target
      {0, 0, {8, 0, 10, 4}},     // entirely off the source
  };
  for (const auto& c : cases) {
    TSurface target(7, 5);
    CopyRect(target, c.x, c.y, source.View(), c.source);
    for (int32_t y = 0; y < 5; ++y) {
      for (int32_t x = 0; x < 7; ++x) {
        // Where (x, y) reads from, if anywhere.
        const int32_t sx = c.source.Left + (x - c.x);
        const int32_t sy = c.source.Top + (y - c.y);
        // Clipping the source must shift the target as well. For the source {-3, -2, 3, 2} drawn
        // at (1, 1), the first pixel that exists, source (0, 0), lands on (4, 3).
        const bool copied = PointInRect(c.source, sx, sy) && sx >= 0 && sx < 8 && sy >= 0 && sy < 6;
        ASSERT_EQ(target.Pixel(x, y), copied ? source.Pixel(sx, sy) : 0u)
            << "case (" << c.x << "," << c.y << ") at " << x << "," << y;
      }
    }
  }
}

TEST(Surface, CopyRectReadsAViewWithItsOwnStride) {
  // A 3 x 2 window into a wider picture.
  const TSurface wide = Numbered(10, 4, 0);
  // The view starts at column 2 of row 1, but a step down is still 10 pixels. Its pixel (2, 1) is
  // therefore (4, 2) of the wide picture, 0x0204, and the 5 x 5 request is cut to 3 x 2.
  const TPixelView view{wide.Row(1) + 2, 3, 2, wide.Width()};
  TSurface target(3, 2);
  CopyRect(target, 0, 0, view, MakeRect(0, 0, 5, 5));
  EXPECT_EQ(target.Pixel(0, 0), 0x0102u);
  EXPECT_EQ(target.Pixel(2, 1), 0x0204u);
}

TEST(Surface, KeyedDrawLeavesTheKeyColourOut) {
  TSurface sprite(3, 2);
  const uint32_t pixels[2][3] = {{0xFFFFFF, 0x000000, 0xFFFFFE}, {0x01FFFFFF, 0x00FF00, 0xFFFFFF}};
  for (int32_t y = 0; y < 2; ++y) {
    for (int32_t x = 0; x < 3; ++x) sprite.Row(y)[x] = pixels[y][x];
  }
  TSurface target(4, 3);
  FillRect(target, MakeRect(0, 0, 4, 3), 0x333333);
  // The key compares colours only: a fourth byte does not make a pixel opaque.
  DrawKeyed(target, 1, 1, sprite.View(), 0xFF'FFFFFF);
  EXPECT_EQ(target.Pixel(1, 1), 0x333333u);
  EXPECT_EQ(target.Pixel(2, 1), 0x000000u);
  EXPECT_EQ(target.Pixel(3, 1), 0xFFFFFEu);
  EXPECT_EQ(target.Pixel(1, 2), 0x333333u);
  EXPECT_EQ(target.Pixel(2, 2), 0x00FF00u);
  EXPECT_EQ(target.Pixel(3, 2), 0x333333u);
  EXPECT_EQ(target.Pixel(0, 0), 0x333333u);
}

TEST(Surface, KeyedDrawClipsAtEveryEdge) {
  const TSurface sprite = Numbered(5, 4, 0x100000);
  // Sprites at (-5, 0) and (0, 6) just miss the target, while (1, -1) loses its top row alone.
  for (const auto& [x, y] : {std::pair{-2, -3}, std::pair{4, 3}, std::pair{-5, 0}, std::pair{0, 6}, std::pair{1, -1}}) {
    TSurface target(6, 6);
    // The sprite's values run from 0x100000 to 0x100304, so this key matches none of them and only
    // clipping leaves pixels out.
    DrawKeyed(target, x, y, sprite.View(), 0xFF00FF);
    for (int32_t py = 0; py < 6; ++py) {
      for (int32_t px = 0; px < 6; ++px) {
        const int32_t sx = px - x;
        const int32_t sy = py - y;
        const bool drawn = sx >= 0 && sx < 5 && sy >= 0 && sy < 4;
        ASSERT_EQ(target.Pixel(px, py), drawn ? sprite.Pixel(sx, sy) : 0u) << x << "," << y;
      }
    }
  }
}

}  // namespace
}  // namespace platform
