/*
 * Draws text into small in-memory surfaces and compares the resulting pixels. Cell reads one
 * character cell back as rows of marks, so an expected glyph can be written as a picture and two
 * glyphs compared as strings. Where untouched pixels matter, the surface is filled with grey
 * first, a colour the text is not drawn in.
 */
#include "platform/builtin_font.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace platform {
namespace {

constexpr uint32_t kWhite = 0xFFFFFF;
constexpr uint32_t kBlack = 0x000000;
constexpr uint32_t kGrey = 0x808080;

// The glyph of one cell as text rows, '#' for the glyph colour, '.' for the
// background.
std::string Cell(const TSurface& s, int32_t left, int32_t top) {
  std::string rows;
  for (int32_t y = top; y < top + kBuiltinFontCellHeight; ++y) {
    for (int32_t x = left; x < left + kBuiltinFontCellWidth; ++x) {
      const uint32_t p = s.Pixel(x, y);
      // A colour that is neither white nor black becomes '?', so a pixel the drawing skipped fails
      // the comparison instead of passing for background.
      rows += p == kWhite ? '#' : p == kBlack ? '.' : '?';
    }
    rows += '\n';
  }
  return rows;
}

TEST(BuiltinFont, DrawsDigitsWhiteOnTheirBackground) {
  TSurface s(40, 20);
  FillRect(s, MakeRect(0, 0, 40, 20), kGrey);
  DrawBuiltinText(s, 2, 3, u"10", kWhite, kBlack);
  EXPECT_EQ(Cell(s, 2, 3),
            "......\n"
            "......\n"
            "..#...\n"
            ".##...\n"
            "..#...\n"
            "..#...\n"
            "..#...\n"
            "..#...\n"
            ".###..\n"
            "......\n"
            "......\n");
  // The second character starts at 2 + 6 = 8: cells adjoin, and the gap between digits is the
  // blank last column of the glyph itself.
  EXPECT_EQ(Cell(s, 8, 3),
            "......\n"
            "......\n"
            ".###..\n"
            "#...#.\n"
            "#..##.\n"
            "#.#.#.\n"
            "##..#.\n"
            "#...#.\n"
            ".###..\n"
            "......\n"
            "......\n");
  // Exactly the two cells are touched.
  for (int32_t y = 0; y < 20; ++y) {
    for (int32_t x = 0; x < 40; ++x) {
      const bool inside = x >= 2 && x < 14 && y >= 3 && y < 3 + kBuiltinFontCellHeight;
      if (!inside) {
        ASSERT_EQ(s.Pixel(x, y), kGrey) << x << "," << y;
      }
    }
  }
  EXPECT_EQ(BuiltinTextWidth(u"10"), 12);
  EXPECT_EQ(BuiltinTextHeight(), kBuiltinFontCellHeight);
}

TEST(BuiltinFont, EveryDigitHasItsOwnGlyph) {
  std::set<std::string> glyphs;
  for (char16_t digit = u'0'; digit <= u'9'; ++digit) {
    TSurface s(kBuiltinFontCellWidth, kBuiltinFontCellHeight);
    DrawBuiltinText(s, 0, 0, std::u16string(1, digit), kWhite, kBlack);
    const std::string cell = Cell(s, 0, 0);
    // A blank cell would still count as one distinct entry in the set, so each glyph must also
    // show some ink.
    EXPECT_NE(cell.find('#'), std::string::npos);
    glyphs.insert(cell);
  }
  EXPECT_EQ(glyphs.size(), 10u);
}

TEST(BuiltinFont, ClipsAtEveryEdge) {
  TSurface whole(24, 11);
  DrawBuiltinText(whole, 0, 0, u"8888", kWhite, kBlack);
  // (-3, -4) cuts left, top and right; (-30, 0) ends at -30 + 24 = -6, outside the surface; (5, 6)
  // cuts right and bottom; 20 lies beyond the width of 12.
  for (const auto& [x, y] : {std::pair{-3, -4}, std::pair{-30, 0}, std::pair{5, 6}, std::pair{20, -2}}) {
    TSurface s(12, 8);
    FillRect(s, MakeRect(0, 0, 12, 8), kGrey);
    DrawBuiltinText(s, x, y, u"8888", kWhite, kBlack);
    for (int32_t py = 0; py < 8; ++py) {
      for (int32_t px = 0; px < 12; ++px) {
        // Maps back to the unclipped text: with x = -3, surface column 0 must show text column 3.
        const int32_t wx = px - x;
        const int32_t wy = py - y;
        const bool covered = wx >= 0 && wx < 24 && wy >= 0 && wy < 11;
        ASSERT_EQ(s.Pixel(px, py), covered ? whole.Pixel(wx, wy) : kGrey) << x << "," << y;
      }
    }
  }
}

TEST(BuiltinFont, ShowsAMissingCharacterAsABox) {
  TSurface s(6, 11);
  DrawBuiltinText(s, 0, 0, u"X", kWhite, kBlack);
  EXPECT_EQ(s.Pixel(0, 2), kWhite);
  EXPECT_EQ(s.Pixel(4, 8), kWhite);
  EXPECT_EQ(s.Pixel(2, 5), kBlack);
}

}  // namespace
}  // namespace platform
