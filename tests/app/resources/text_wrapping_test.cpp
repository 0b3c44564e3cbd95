#include "app/resources/text_wrapping.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/app/resources/font_test_support.h"

namespace {

// Glyphs 10 units wide, except "i" (5) and "W" (20); CR, LF and tab have
// none and measure 0.
TFontInfo WrapFont() {
  std::vector<TGlyphSpec> glyphs = {{u' ', 0, 0, 10}, {u'W', 10, 0, 20}};
  for (char16_t c = u'a'; c <= u'h'; ++c) glyphs.push_back({c, 30 + (c - u'a') * 10, 0, 10});
  glyphs.push_back({u'i', 110, 0, 5});
  return MakeFontInfo(120, 10, 10, glyphs);
}

std::vector<std::u16string> Wrap(std::u16string_view text, int32_t maxWidth,
                                 const TLogicalScale& scale = TLogicalScale(640, 480)) {
  const TFontInfo font = WrapFont();
  TUnicodeStringList lines;
  WrapTextToWidth(text, maxWidth, TFontMetrics(font, scale), lines);
  std::vector<std::u16string> result;
  for (int32_t k = 0; k < lines.Count(); ++k) result.push_back(lines.Get(k));
  return result;
}

std::string Show(const std::vector<std::u16string>& lines) {
  std::string out;
  for (const std::u16string& line : lines) {
    out += "[";
    for (const char16_t c : line) {
      if (c == u'\r') {
        out += "\\r";
      } else if (c == u'\n') {
        out += "\\n";
      } else if (c == u'\t') {
        out += "\\t";
      } else {
        out += c < 128 ? static_cast<char>(c) : '?';
      }
    }
    out += "]";
  }
  return out;
}

}  // namespace

TEST(TextWrappingTest, BreaksAndMarksLines) {
  const struct {
    std::u16string_view text;
    int32_t maxWidth;
    std::vector<std::u16string> lines;
  } cases[] = {
      // Two words that fit exactly, then with one pixel less; neither line
      // keeps the blank.
      {u"ab cd", 50, {u"~ab cd"}},
      {u"ab cd", 49, {u"ab", u"~cd"}},
      // Words longer than the width are cut where they overflow, unmarked.
      {u"abcdefgh", 30, {u"abc", u"def", u"~gh"}},
      {u"ab cdefgh", 30, {u"ab", u"cde", u"~fgh"}},
      // Hard breaks: CR LF, LF CR, lone CR and LF each count once.
      {u"ab\r\n\r\ncd", 50, {u"~ab", u"", u"~cd"}},
      {u"ab\n\rcd", 50, {u"~ab", u"~cd"}},
      {u"ab\rcd", 50, {u"~ab", u"~cd"}},
      {u"ab\ncd", 50, {u"~ab", u"~cd"}},
      {u"ab\n\ncd", 50, {u"~ab", u"", u"~cd"}},
      {u"ab\r\n", 50, {u"~ab"}},
      {u"\r\nab", 50, {u"", u"~ab"}},
      {u"ab cd\r\nef", 50, {u"~ab cd", u"~ef"}},
      {u"abc de\r\nfg", 40, {u"abc", u"~de", u"~fg"}},
      // A width below every glyph grows to the widest unit measured so far.
      {u"ab", 0, {u"a", u"~b"}},
      {u"WiiW", 0, {u"W", u"ii", u"~W"}},
      // The blank at the break and the one after it go with neither line,
      // and the second is not measured into the next one.
      {u"ab  cd", 20, {u"ab", u"~cd"}},
      {u"ab  ", 20, {u"ab"}},
      // The skip ends one past the scan position: further blanks are
      // scanned as the new line's text.
      {u"ab   cd", 20, {u"ab", u"", u"~cd"}},
      {u"ab   c", 20, {u"ab", u"~ c"}},
      {u"ab    cd", 20, {u"ab", u" ", u"~cd"}},
      // Blanks before the break position stay in the line.
      {u"ab  cd", 30, {u"ab ", u"~cd"}},
      // A tab is no break position; units without a glyph cause no break.
      {u"ab\tcd", 30, {u"ab\tc", u"~d"}},
      {u"a\u0416\u0416b", 20, {u"~a\u0416\u0416b"}},
      {u"", 50, {}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Show(Wrap(c.text, c.maxWidth)), Show(c.lines))
        << Show({std::u16string(c.text)}) << " at " << c.maxWidth;
  }
}

TEST(TextWrappingTest, WidthsFollowTheBackBufferScale) {
  // Factor 2: every glyph is 20 pixels.
  const TLogicalScale doubled(1280, 960);
  EXPECT_EQ(Show(Wrap(u"ab cd", 100, doubled)), Show({u"~ab cd"}));
  EXPECT_EQ(Show(Wrap(u"ab cd", 99, doubled)), Show({u"ab", u"~cd"}));
}

TEST(TextWrappingTest, AppendsToTheLinesItIsGiven) {
  const TFontInfo font = WrapFont();
  const TFontMetrics metrics(font, TLogicalScale(640, 480));
  TUnicodeStringList lines;
  lines.Add(u"kept");
  WrapTextToWidth(u"", 50, metrics, lines);
  ASSERT_EQ(lines.Count(), 1);
  WrapTextToWidth(u"ab cd", 30, metrics, lines);
  ASSERT_EQ(lines.Count(), 3);
  EXPECT_EQ(lines.Get(0), u"kept");
  EXPECT_EQ(lines.Get(1), u"ab");
  EXPECT_EQ(lines.Get(2), u"~cd");
}

TEST(TextWrappingTest, BreakLinesGivesStartsAndSignedLengths) {
  const TFontInfo font = WrapFont();
  const TFontMetrics metrics(font, TLogicalScale(640, 480));
  TIntList starts;
  TIntList lengths;
  starts.Add(99);
  lengths.Add(99);
  BreakLines(u"ab\r\n\r\ncd ef", 50, metrics, starts, lengths);
  // An empty line cannot carry the mark.
  const std::vector<int32_t> wantStarts = {0, 4, 6};
  const std::vector<int32_t> wantLengths = {-2, 0, -5};
  ASSERT_EQ(starts.Count(), 3);
  ASSERT_EQ(lengths.Count(), 3);
  for (int32_t k = 0; k < 3; ++k) {
    EXPECT_EQ(starts.Get(k), wantStarts[static_cast<size_t>(k)]) << k;
    EXPECT_EQ(lengths.Get(k), wantLengths[static_cast<size_t>(k)]) << k;
  }
  BreakLines(u"", 50, metrics, starts, lengths);
  EXPECT_EQ(starts.Count(), 0);
  EXPECT_EQ(lengths.Count(), 0);
}

TEST(TextWrappingTest, IntListGrowsByItsSteps) {
  TIntList list;
  std::vector<int32_t> capacities;
  for (int32_t v = 0; v < 100; ++v) {
    list.Add(v * 3);
    if (capacities.empty() || capacities.back() != list.Capacity())
      capacities.push_back(list.Capacity());
  }
  // 4 while the capacity is at most 8, 16 up to 64, then a quarter.
  EXPECT_EQ(capacities, (std::vector<int32_t>{5, 10, 27, 44, 61, 78, 98, 123}));
  EXPECT_EQ(list.Count(), 100);
  EXPECT_EQ(list.Get(0), 0);
  EXPECT_EQ(list.Get(99), 297);
  EXPECT_EQ(list.Get(100), 0);
  EXPECT_EQ(list.Get(-1), 0);

  list.SetCount(200);
  EXPECT_EQ(list.Capacity(), 200 + 123 / 4);
  // Shrinking keeps the capacity and the values below the count.
  list.SetCount(2);
  EXPECT_EQ(list.Capacity(), 230);
  EXPECT_EQ(list.Get(1), 3);
  EXPECT_EQ(list.Get(2), 0);
  list.SetCount(-5);
  EXPECT_EQ(list.Count(), 0);
}
