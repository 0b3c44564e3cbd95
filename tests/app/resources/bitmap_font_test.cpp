#include "app/resources/bitmap_font.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/resources/language_strings.h"
#include "app/resources/picture_files.h"
#include "app/resources/picture_scaling.h"
#include "app/resources/screen_drawing.h"
#include "app/resources/text_wrapping.h"
#include "core/lists/system_encoding.h"
#include "tests/app/resources/font_test_support.h"

namespace {

bool SameGlyph(const TFontGlyph& a, const TFontGlyph& b) {
  return a.CharCode == b.CharCode && a.X == b.X && a.Y == b.Y && a.Width == b.Width;
}

// Scale 1: the back buffer at the design size.
constexpr TLogicalScale kDesignScale(640, 480);

}  // namespace

TEST(BitmapFontTest, ParsesHeaderAndRecordsInFileOrder) {
  // Signed fields keep their sign; the loader neither sorts nor checks.
  const TFontInfo font = MakeFontInfo(
      512, 144, 24, {{u'b', 10, 24, 8}, {u'a', -3, 0, 7}, {0xFFFF, 0x7FFFFFFF, -24, -1}});
  EXPECT_EQ(font.Header.PictureWidth, 512);
  EXPECT_EQ(font.Header.PictureHeight, 144);
  EXPECT_EQ(font.Header.GlyphHeight, 24);
  ASSERT_EQ(font.FontGlyphs.size(), 3u);
  EXPECT_TRUE(SameGlyph(font.FontGlyphs[0], TFontGlyph{u'b', 10, 24, 8}));
  EXPECT_TRUE(SameGlyph(font.FontGlyphs[1], TFontGlyph{u'a', -3, 0, 7}));
  EXPECT_TRUE(SameGlyph(font.FontGlyphs[2], TFontGlyph{0xFFFF, 0x7FFFFFFF, -24, -1}));
}

TEST(BitmapFontTest, ShortFilesKeepZerosWhereTheirBytesEnd) {
  // One well-formed record after the header, then cut at every length.
  const TBytes whole = FontInfoBytes(0x01020304, 0x05060708, 0x090A0B0C,
                                     {{0x4142, 0x11223344, 0x55667788, 0x1A2B3C4D}});
  ASSERT_EQ(whole.size(), 26u);
  struct TCase {
    size_t size;
    TFontInfoHeader header;
    size_t glyphCount;
    TFontGlyph glyph;  // the last one, when there is one
  };
  const TCase cases[] = {
      {0, {0, 0, 0}, 0, {}},
      {6, {0x01020304, 0x0708, 0}, 0, {}},
      {12, {0x01020304, 0x05060708, 0x090A0B0C}, 0, {}},
      {13, {0x01020304, 0x05060708, 0x090A0B0C}, 0, {}},
      // The count is the size / 14 with the header counted: from 14 bytes
      // on there is a record, read as far as the bytes go.
      {14, {0x01020304, 0x05060708, 0x090A0B0C}, 1, {0x4142, 0, 0, 0}},
      {17, {0x01020304, 0x05060708, 0x090A0B0C}, 1, {0x4142, 0x223344, 0, 0}},
      {25, {0x01020304, 0x05060708, 0x090A0B0C}, 1, {0x4142, 0x11223344, 0x55667788, 0x2B3C4D}},
      {26, {0x01020304, 0x05060708, 0x090A0B0C}, 1, {0x4142, 0x11223344, 0x55667788, 0x1A2B3C4D}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.size);
    TFontInfo font = MakeFontInfo(1, 1, 1, {{u'x', 1, 1, 1}, {u'y', 1, 1, 1}});
    // Exactly the bytes given, so any read beyond them is the sanitizer's.
    const std::vector<uint8_t> bytes(whole.begin(),
                                     whole.begin() + static_cast<std::ptrdiff_t>(c.size));
    ParseFontInfo(bytes.data(), bytes.size(), font);
    EXPECT_EQ(font.Header.PictureWidth, c.header.PictureWidth);
    EXPECT_EQ(font.Header.PictureHeight, c.header.PictureHeight);
    EXPECT_EQ(font.Header.GlyphHeight, c.header.GlyphHeight);
    ASSERT_EQ(font.FontGlyphs.size(), c.glyphCount);
    if (c.glyphCount > 0) {
      EXPECT_TRUE(SameGlyph(font.FontGlyphs.back(), c.glyph));
    }
  }

  // Two records and part of a third: the third keeps what its bytes give.
  TBytes longer = FontInfoBytes(8, 8, 8, {{u'a', 1, 2, 3}, {u'b', 4, 5, 6}});
  longer.insert(longer.end(), {0x63, 0x00, 0x07});
  TFontInfo font;
  ParseFontInfo(longer.data(), longer.size(), font);
  ASSERT_EQ(font.FontGlyphs.size(), 3u);
  EXPECT_TRUE(SameGlyph(font.FontGlyphs[2], TFontGlyph{u'c', 7, 0, 0}));
}

TEST(BitmapFontTest, FindGlyphSearchesUnsignedCodes) {
  const TFontInfo font = MakeFontInfo(64, 64, 8,
                                      {{0x0000, 0, 0, 1},
                                       {u' ', 0, 0, 1},
                                       {u'A', 0, 0, 1},
                                       {0x7FFF, 0, 0, 1},
                                       {0x8000, 0, 0, 1},
                                       {0x2026 + 0xD000, 0, 0, 1},
                                       {0xFFFF, 0, 0, 1}});
  const struct {
    char16_t code;
    int32_t index;
  } cases[] = {{0x0000, 0}, {u' ', 1},  {u'A', 2},    {0x7FFF, 3},  {0x8000, 4},  {0xF026, 5},
               {0xFFFF, 6}, {u'B', -1}, {0x0001, -1}, {0x8001, -1}, {0xFFFE, -1}, {u'\r', -1}};
  for (const auto& c : cases)
    EXPECT_EQ(FindGlyph(font, c.code), c.index) << std::hex << static_cast<int>(c.code);
  EXPECT_EQ(FindGlyph(TFontInfo{}, u'A'), -1);
}

TEST(BitmapFontTest, MeasuresWithDifferencesOfScaledEdges) {
  // At 1024 x 768 (factor 1.6) cells of equal logical width get 4 and 5
  // pixels; a text is as wide as the sum of its own cells.
  const TFontInfo font = MakeFontInfo(
      40, 10, 10, {{u' ', 9, 0, 1}, {u'a', 0, 0, 3}, {u'b', 3, 0, 3}, {u'c', 6, 0, 3}});
  const TFontMetrics wide(font, TLogicalScale(1024, 768));
  EXPECT_EQ(wide.CodeWidth(u'a'), 4);  // S(3) - S(0) = 4 - 0
  EXPECT_EQ(wide.CodeWidth(u'b'), 5);  // S(6) - S(3) = 9 - 4
  EXPECT_EQ(wide.CodeWidth(u'c'), 5);  // S(9) - S(6) = 14 - 9
  EXPECT_EQ(wide.CodeWidth(u' '), 2);  // S(10) - S(9) = 16 - 14
  EXPECT_EQ(wide.GlyphTextWidth(u"abc"), 14);
  EXPECT_EQ(wide.GlyphTextWidth(u"a b"), 11);
  // Code units without a glyph add nothing, surrogates included.
  EXPECT_EQ(wide.GlyphTextWidth(u"a\u0416b\r\n\U0001F600"), 9);
  EXPECT_EQ(wide.GlyphTextWidth(u""), 0);
  EXPECT_EQ(TFontMetrics(TFontInfo{}, kDesignScale).GlyphTextWidth(u"abc"), 0);

  // Values from a damaged file neither overflow nor wrap around.
  const TFontInfo huge = MakeFontInfo(
      1, 1, 1, {{u'a', 0x7FFFFFFF, 0, 0x7FFFFFFF}, {u'b', -0x7FFFFFFF, 0, -0x7FFFFFFF}});
  const TFontMetrics hugeMetrics(huge, kDesignScale);
  EXPECT_EQ(hugeMetrics.CodeWidth(u'a'), 0x7FFFFFFF);
  EXPECT_EQ(hugeMetrics.GlyphTextWidth(u"aaaa"), INT32_MAX);
  EXPECT_EQ(hugeMetrics.GlyphTextWidth(u"bbbb"), INT32_MIN);
}

TEST(BitmapFontTest, EllipsisKeepsTheLongestPrefixThatFits) {
  const TFontInfo font = MakeFontInfo(
      100, 10, 10, {{u'W', 20, 0, 20}, {u'a', 0, 0, 10}, {u'b', 10, 0, 10}, {0x2026, 40, 0, 6}});
  const TFontMetrics metrics(font, kDesignScale);
  ASSERT_EQ(metrics.GlyphTextWidth(u"abWab"), 60);
  const struct {
    std::u16string_view text;
    int32_t maxWidth;
    std::u16string_view result;
  } cases[] = {
      {u"abWab", 60, u"abWab"},
      {u"abWab", 59, u"abWa\u2026"},
      {u"abWab", 56, u"abWa\u2026"},
      {u"abWab", 55, u"abW\u2026"},
      {u"abWab", 46, u"abW\u2026"},
      {u"abWab", 45, u"ab\u2026"},
      {u"abWab", 16, u"a\u2026"},
      {u"abWab", 15, u"\u2026"},
      {u"abWab", 6, u"\u2026"},
      // Narrower than the ellipsis itself: the ellipsis alone.
      {u"abWab", 5, u"\u2026"},
      {u"abWab", -1, u"\u2026"},
      {u"", 0, u""},
      {u"", 1000, u""},
      // Units without a glyph count for nothing, also in the prefix kept.
      {u"a\u0416\u0416b", 20, u"a\u0416\u0416b"},
      {u"a\u0416\u0416bb", 25, u"a\u0416\u0416\u2026"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(metrics.EllipsisText(c.text, c.maxWidth), c.result)
        << std::string(c.text.begin(), c.text.end()) << " at " << c.maxWidth;
  }

  // Without an ellipsis glyph the mark is still added and measures 0.
  const TFontInfo plain = MakeFontInfo(100, 10, 10, {{u'a', 0, 0, 10}, {u'b', 10, 0, 10}});
  EXPECT_EQ(TFontMetrics(plain, kDesignScale).EllipsisText(u"abab", 25), u"ab\u2026");
}

TEST(BitmapFontTest, WidestCaptionMeasuresTheTranslationOfItsKey) {
  // Keys of capitals, which the font lacks: only a translation has width.
  const TFontInfo font = MakeFontInfo(100, 10, 10, {{u'a', 0, 0, 10}});
  const TFontMetrics metrics(font, kDesignScale);
  LanguageStrings = std::make_unique<TLanguageStrings>();
  LanguageStrings->Add(u"STwo", u"aa");
  LanguageStrings->Add(u"SThree", u"aaa");
  int32_t width = 25;
  metrics.WidestCaption(width, u"STwo");
  EXPECT_EQ(width, 25);
  metrics.WidestCaption(width, u"SThree");
  EXPECT_EQ(width, 30);
  metrics.WidestCaption(width, u"");
  EXPECT_EQ(width, 30);
  // An untranslated key measures as itself.
  width = 0;
  metrics.WidestCaption(width, u"SaMissing");
  EXPECT_EQ(width, 10);
  LanguageStrings.reset();
}

namespace {

std::filesystem::path BasePackPath() {
  return std::filesystem::path(ORVANE_BINARY_DIR) / "bin" / "Base" / "Base.ovk";
}

std::vector<char16_t> OurCharacterSet() {
  std::vector<char16_t> codes;
  for (char16_t c = 32; c <= 126; ++c) codes.push_back(c);
  for (char16_t c = 0xA0; c <= 0xFF; ++c) codes.push_back(c);
  codes.push_back(0x0152);
  codes.push_back(0x0153);
  codes.push_back(0x2022);
  codes.push_back(0x2026);
  return codes;
}

}  // namespace

TEST(BitmapFontTest, OurFontDescribesItsPicturesAndDraws) {
  if (!std::filesystem::exists(BasePackPath())) {
    GTEST_SKIP() << "no generated base pack at " << BasePackPath().string()
                 << " (build the content first)";
  }
  TZipArchive pack(SystemToUtf16(BasePackPath().string()));
  TFontInfo font;
  LoadFontInfo(pack, u"font.INF", font);
  EXPECT_EQ(font.Header.GlyphHeight, 24);
  const std::vector<char16_t> codes = OurCharacterSet();
  ASSERT_EQ(font.FontGlyphs.size(), codes.size());
  for (size_t k = 0; k < codes.size(); ++k) {
    const TFontGlyph& glyph = font.FontGlyphs[k];
    SCOPED_TRACE(glyph.CharCode);
    EXPECT_EQ(glyph.CharCode, codes[k]);
    EXPECT_EQ(FindGlyph(font, codes[k]), static_cast<int32_t>(k));
    EXPECT_GT(glyph.Width, 0);
    EXPECT_GE(glyph.X, 0);
    EXPECT_GE(glyph.Y, 0);
    EXPECT_LE(int64_t{glyph.X} + glyph.Width, font.Header.PictureWidth);
    EXPECT_LE(int64_t{glyph.Y} + font.Header.GlyphHeight, font.Header.PictureHeight);
  }

  // Draw from the real Font_1 picture at 1024 x 768, scaled as the picture
  // loader scales it: the ink stays inside the measured box and is there.
  TSpriteBitmap backBuffer;
  SetBitmapFormat(backBuffer, 1024, 768, 32);
  const TLogicalScale scale(1024, 768);
  TSpriteLayer menu, background, segments;
  TSprite& fontSprite = menu.Sprites.AddSprite();
  TPixelBuffer picture;
  LoadPicture(pack, u"Font_1.bmp", picture);
  EXPECT_EQ(picture.Width, font.Header.PictureWidth);
  EXPECT_EQ(picture.Height, font.Header.PictureHeight);
  ScalePicture(picture, scale.ScaleLogicalX(font.Header.PictureWidth),
               scale.ScaleLogicalY(font.Header.PictureHeight), TScaleOptions{}, *fontSprite.Bitmap,
               u"Font_1.bmp");
  const std::vector<TRect> dirty = {MakeRect(0, 0, 1024, 768)};
  const int32_t fontIndex = 0;
  TScreenPainter painter(backBuffer, dirty, menu, background, segments, font, fontIndex, fontIndex);
  const std::u16string text = u"Orvane \u00C4\u00E9\u00FF \u2022 1/2 \u2026";
  const int32_t width = painter.GlyphTextWidth(text);
  const int32_t height = scale.ScaleLogicalY(24);
  painter.DrawFontText(100, 200, text, true);
  int64_t ink = 0;
  for (int32_t y = 0; y < 768; ++y) {
    for (int32_t x = 0; x < 1024; ++x) {
      if (backBuffer.Row(y)[x] == 0) continue;
      ++ink;
      ASSERT_TRUE(x >= 100 && x < 100 + width && y >= 200 && y < 200 + height) << x << "," << y;
    }
  }
  EXPECT_GT(ink, 100);

  // A long name shortened for a tile, and a paragraph wrapped for a page.
  const TFontMetrics metrics(font, scale);
  const std::u16string name = u"Mysteries of the Ocean, the long version of its name";
  const std::u16string shortName = metrics.EllipsisText(name, scale.ScaleLogicalX(200));
  EXPECT_LE(metrics.GlyphTextWidth(shortName), scale.ScaleLogicalX(200));
  EXPECT_EQ(shortName.back(), u'\u2026');
  EXPECT_EQ(shortName.substr(0, 10), name.substr(0, 10));
  TUnicodeStringList lines;
  WrapTextToWidth(
      u"Press Game A to start. Catch every egg before it falls; a broken egg costs a life.",
      scale.ScaleLogicalX(200), metrics, lines);
  ASSERT_GT(lines.Count(), 1);
  for (int32_t k = 0; k < lines.Count(); ++k) {
    std::u16string line = lines.Get(k);
    ASSERT_FALSE(line.empty());
    // Only the paragraph's last line is marked.
    EXPECT_EQ(line[0] == kLineEndMark, k + 1 == lines.Count()) << k;
    if (line[0] == kLineEndMark) line.erase(0, 1);
    EXPECT_LE(metrics.GlyphTextWidth(line), scale.ScaleLogicalX(200));
  }
}

TEST(BitmapFontDeathTest, MissingDescriptionIsFatal) {
  if (!std::filesystem::exists(BasePackPath())) {
    GTEST_SKIP() << "no generated base pack at " << BasePackPath().string()
                 << " (build the content first)";
  }
  TZipArchive pack(SystemToUtf16(BasePackPath().string()));
  TFontInfo font;
  EXPECT_EXIT(
      LoadFontInfo(pack, u"NoFont.inf", font), testing::ExitedWithCode(1),
      "^Error: File not found in zip-archive NoFont\\.inf\n" + BasePackPath().string() + "\n$");
}
