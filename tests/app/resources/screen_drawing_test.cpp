#include "app/resources/screen_drawing.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "tests/app/resources/font_test_support.h"

namespace {

constexpr uint32_t kBack = 0xEEEEEE;
constexpr uint32_t kFont0Base = 0x100000;
constexpr uint32_t kFont1Base = 0x200000;

// Every pixel of a test picture tells where it came from.
uint32_t SourcePixel(uint32_t base, int32_t x, int32_t y) {
  return base | static_cast<uint32_t>(y) << 8 | static_cast<uint32_t>(x);
}

void Paint(TSpriteBitmap& bitmap, int32_t width, int32_t height, uint32_t base) {
  SetBitmapFormat(bitmap, width, height, 32);
  for (int32_t y = 0; y < height; ++y) {
    for (int32_t x = 0; x < width; ++x) bitmap.Row(y)[x] = SourcePixel(base, x, y);
  }
}

void Fill(TSpriteBitmap& bitmap, uint32_t value) {
  for (int32_t y = 0; y < bitmap.Height(); ++y) {
    for (int32_t x = 0; x < bitmap.Width(); ++x) bitmap.Row(y)[x] = value;
  }
}

// The expected result of copying a w x h block, pixel by pixel.
void Place(TSpriteBitmap& expected, const TSpriteBitmap& source, int32_t dx, int32_t dy, int32_t sx,
           int32_t sy, int32_t w, int32_t h) {
  for (int32_t y = 0; y < h; ++y) {
    for (int32_t x = 0; x < w; ++x) {
      const int32_t tx = dx + x, ty = dy + y, fx = sx + x, fy = sy + y;
      if (tx < 0 || ty < 0 || tx >= expected.Width() || ty >= expected.Height()) continue;
      if (fx < 0 || fy < 0 || fx >= source.Width() || fy >= source.Height()) continue;
      expected.Row(ty)[tx] = source.Row(fy)[fx];
    }
  }
}

testing::AssertionResult SamePixels(const TSpriteBitmap& actual, const TSpriteBitmap& expected) {
  int32_t wrong = 0;
  std::string first;
  for (int32_t y = 0; y < expected.Height(); ++y) {
    for (int32_t x = 0; x < expected.Width(); ++x) {
      if (actual.Row(y)[x] == expected.Row(y)[x]) continue;
      if (wrong++ == 0) {
        char text[96];
        std::snprintf(text, sizeof text, "first at (%d, %d): %06X, expected %06X", x, y,
                      actual.Row(y)[x], expected.Row(y)[x]);
        first = text;
      }
    }
  }
  if (wrong == 0) return testing::AssertionSuccess();
  return testing::AssertionFailure() << wrong << " pixels differ, " << first;
}

// Logical cells chosen so that at a back buffer of 64 x 48 (a tenth of the
// design size) every glyph has whole pixels: A columns 0-1, B 2-4, C 5-6,
// blank 7, ellipsis 8-9 of a 10 x 4 picture, M the whole width. D, E, F and
// G reach outside the picture.
TFontInfo DrawFont() {
  return MakeFontInfo(100, 40, 40,
                      {{u' ', 70, 0, 10},
                       {u'A', 0, 0, 20},
                       {u'B', 20, 0, 30},
                       {u'C', 50, 0, 20},
                       {u'D', 90, 0, 30},
                       {u'E', -10, 0, 20},
                       {u'F', 0, 20, 20},
                       {u'G', 0x7FFFFFF0, 0x7FFFFFF0, 0x7FFFFFFF},
                       {u'M', 0, 0, 100},
                       {0x2026, 80, 0, 20}});
}

class TDrawFixture {
 public:
  TDrawFixture(int32_t width, int32_t height, TFontInfo font) : font_(std::move(font)) {
    SetBitmapFormat(backBuffer, width, height, 32);
    SetBitmapFormat(expected, width, height, 32);
    Fill(backBuffer, kBack);
    Fill(expected, kBack);
    const TLogicalScale scale(width, height);
    const int32_t pictureWidth = scale.ScaleLogicalX(font_.Header.PictureWidth);
    const int32_t pictureHeight = scale.ScaleLogicalY(font_.Header.PictureHeight);
    Paint(*menu.Sprites.AddSprite().Bitmap, pictureWidth, pictureHeight, kFont0Base);
    Paint(*menu.Sprites.AddSprite().Bitmap, pictureWidth, pictureHeight, kFont1Base);
    dirty.push_back(MakeRect(0, 0, width, height));
    painter = std::make_unique<TScreenPainter>(backBuffer, dirty, menu, background, segments, font_,
                                               font0, font1);
  }

  const TSpriteBitmap& Font0() const { return *menu.Sprites.GetSprite(0)->Bitmap; }
  const TSpriteBitmap& Font1() const { return *menu.Sprites.GetSprite(1)->Bitmap; }
  // A glyph of the given picture columns, whole height.
  void ExpectGlyph(const TSpriteBitmap& font, int32_t x, int32_t y, int32_t column, int32_t width) {
    Place(expected, font, x, y, column, 0, width, font.Height());
  }

  TSpriteBitmap backBuffer;
  TSpriteBitmap expected;
  std::vector<TRect> dirty;
  TSpriteLayer menu, background, segments;
  int32_t font0 = 0;
  int32_t font1 = 1;
  std::unique_ptr<TScreenPainter> painter;

 private:
  TFontInfo font_;
};

}  // namespace

TEST(ScreenDrawingTest, DrawsGlyphRunsEdgeToEdge) {
  TDrawFixture f(64, 48, DrawFont());
  f.painter->DrawFontText(5, 10, u"AB", true);
  f.ExpectGlyph(f.Font1(), 5, 10, 0, 2);
  f.ExpectGlyph(f.Font1(), 7, 10, 2, 3);
  // Units without a glyph take no room; the blank is a glyph like others.
  f.painter->DrawFontText(5, 20, u"A\u0416 \U0001F600B", false);
  f.ExpectGlyph(f.Font0(), 5, 20, 0, 2);
  f.ExpectGlyph(f.Font0(), 7, 20, 7, 1);
  f.ExpectGlyph(f.Font0(), 8, 20, 2, 3);
  // A sprite named by index, and indexes that name none.
  f.painter->DrawGlyphs(1, 40, 30, u"C");
  f.ExpectGlyph(f.Font1(), 40, 30, 5, 2);
  f.painter->DrawGlyphs(-1, 40, 40, u"C");
  f.painter->DrawGlyphs(2, 40, 40, u"C");
  f.painter->DrawFontText(5, 40, u"", true);
  EXPECT_TRUE(SamePixels(f.backBuffer, f.expected));

  // The font's sprite-index variables are read at each draw.
  f.font1 = 0;
  f.painter->DrawFontText(50, 40, u"A", true);
  f.ExpectGlyph(f.Font0(), 50, 40, 0, 2);
  f.font1 = -1;
  f.painter->DrawFontText(56, 40, u"A", true);
  EXPECT_TRUE(SamePixels(f.backBuffer, f.expected));
}

TEST(ScreenDrawingTest, CopiesGlyphsOnlyWhereTheyMeetADirtyRectangle) {
  TDrawFixture f(64, 48, DrawFont());
  // A at 5-6, B at 7-9, C at 10-11, rows 10-13. The strip meets only B, of
  // which its one column is copied; edges touching A or C do not count, nor
  // does an empty rectangle.
  f.dirty = {MakeRect(8, 0, 9, 48), MakeRect(0, 0, 5, 48), MakeRect(0, 14, 64, 48),
             MakeRect(10, 11, 10, 12)};
  f.painter->DrawFontText(5, 10, u"ABC", true);
  Place(f.expected, f.Font1(), 8, 10, 3, 0, 1, 4);
  EXPECT_TRUE(SamePixels(f.backBuffer, f.expected));

  // A glyph left out still moves the next one on; two rectangles over one
  // glyph copy both their parts.
  Fill(f.backBuffer, kBack);
  Fill(f.expected, kBack);
  f.dirty = {MakeRect(11, 13, 12, 14), MakeRect(0, 10, 11, 11), MakeRect(10, 10, 11, 12)};
  f.painter->DrawFontText(5, 10, u"ABC", true);
  Place(f.expected, f.Font1(), 5, 10, 0, 0, 2, 1);
  Place(f.expected, f.Font1(), 7, 10, 2, 0, 3, 1);
  Place(f.expected, f.Font1(), 10, 10, 5, 0, 1, 2);
  Place(f.expected, f.Font1(), 11, 13, 6, 3, 1, 1);
  EXPECT_TRUE(SamePixels(f.backBuffer, f.expected));

  // Nothing dirty, nothing drawn.
  Fill(f.backBuffer, kBack);
  Fill(f.expected, kBack);
  f.dirty.clear();
  f.painter->DrawFontText(5, 10, u"ABC", true);
  f.painter->DrawJustifiedText(0, 60, 20, u"A B C", true);
  EXPECT_TRUE(SamePixels(f.backBuffer, f.expected));
}

TEST(ScreenDrawingTest, ClipsGlyphsToTheBackBufferAndThePicture) {
  TDrawFixture f(64, 48, DrawFont());
  // Partly off the back buffer on every side.
  f.painter->DrawFontText(-1, -2, u"B", true);
  f.ExpectGlyph(f.Font1(), -1, -2, 2, 3);
  f.painter->DrawFontText(63, 46, u"C", true);
  f.ExpectGlyph(f.Font1(), 63, 46, 5, 2);
  // D's cell runs 2 columns past the picture's right edge, E's 1 column
  // before its left edge, F's 2 rows below it: only the part inside is
  // copied, the rest of the destination stays. The advance is the cell's.
  f.painter->DrawFontText(20, 20, u"DA", true);
  f.ExpectGlyph(f.Font1(), 20, 20, 9, 1);
  f.ExpectGlyph(f.Font1(), 23, 20, 0, 2);
  f.painter->DrawFontText(30, 20, u"EA", true);
  f.ExpectGlyph(f.Font1(), 31, 20, 0, 1);
  f.ExpectGlyph(f.Font1(), 32, 20, 0, 2);
  f.painter->DrawFontText(40, 20, u"F", true);
  Place(f.expected, f.Font1(), 40, 20, 0, 2, 2, 2);
  // G lies far outside: nothing is copied, and the run does not wrap.
  f.painter->DrawFontText(0, 30, u"GA", true);
  f.painter->DrawFontText(-0x7FFFFFFF, 30, u"GGGA", true);
  EXPECT_TRUE(SamePixels(f.backBuffer, f.expected));
}

TEST(ScreenDrawingTest, PlacesTextByItsMeasuredWidth) {
  TDrawFixture f(64, 48, DrawFont());
  ASSERT_EQ(f.painter->GlyphTextWidth(u"AB"), 5);
  f.painter->DrawFontTextRight(20, 0, u"A", true);
  f.ExpectGlyph(f.Font1(), 18, 0, 0, 2);
  f.painter->DrawGlyphsRight(0, 40, 0, u"AB");
  f.ExpectGlyph(f.Font0(), 35, 0, 0, 2);
  f.ExpectGlyph(f.Font0(), 37, 0, 2, 3);
  // Halvings round toward zero: 10 + (2 - 5) / 2 = 9, not 8.
  f.painter->DrawFontTextCentredIn(10, 12, 10, u"AB", true);
  f.ExpectGlyph(f.Font1(), 9, 10, 0, 2);
  f.ExpectGlyph(f.Font1(), 11, 10, 2, 3);
  f.painter->DrawFontTextCentredIn(30, 41, 10, u"A", false);
  f.ExpectGlyph(f.Font0(), 34, 10, 0, 2);
  f.painter->DrawFontTextCentred(20, u"AB", true);
  f.ExpectGlyph(f.Font1(), 29, 20, 0, 2);
  f.ExpectGlyph(f.Font1(), 31, 20, 2, 3);
  EXPECT_TRUE(SamePixels(f.backBuffer, f.expected));
}

TEST(ScreenDrawingTest, MeasuringMatchesDrawingAtUnevenScales) {
  // At 1024 x 768 (factor 1.6) three cells of 3 logical units get 4, 5
  // and 5 pixels; a right-aligned run ends exactly at its right edge.
  TDrawFixture f(1024, 768,
                 MakeFontInfo(10, 10, 10, {{u'a', 0, 0, 3}, {u'b', 3, 0, 3}, {u'c', 6, 0, 3}}));
  ASSERT_EQ(f.painter->GlyphTextWidth(u"abc"), 14);
  f.painter->DrawFontTextRight(100, 0, u"abc", true);
  f.ExpectGlyph(f.Font1(), 86, 0, 0, 4);
  f.ExpectGlyph(f.Font1(), 90, 0, 4, 5);
  f.ExpectGlyph(f.Font1(), 95, 0, 9, 5);
  f.painter->DrawFontText(0, 20, u"cab", true);
  f.ExpectGlyph(f.Font1(), 0, 20, 9, 5);
  f.ExpectGlyph(f.Font1(), 5, 20, 0, 4);
  f.ExpectGlyph(f.Font1(), 9, 20, 4, 5);
  EXPECT_TRUE(SamePixels(f.backBuffer, f.expected));
}

TEST(ScreenDrawingTest, JustifiesWordsBetweenLeftAndRight) {
  // Each line drawn justified must equal its words drawn plainly at the
  // positions given.
  struct TWordAt {
    std::u16string_view word;
    int32_t x;
  };
  const struct {
    std::u16string_view text;
    int32_t left, right;
    std::vector<TWordAt> words;
  } cases[] = {
      // Gap (20 - 7) / 2 = 6.5: B at 2 + 6.5, truncated; C ends at right.
      {u"A B C", 0, 20, {{u"A", 0}, {u"B", 8}, {u"C", 18}}},
      {u" A \t B  C\t ", 0, 20, {{u"A", 0}, {u"B", 8}, {u"C", 18}}},
      {u"A", 5, 40, {{u"A", 5}}},
      {u"A B", 3, 30, {{u"A", 3}, {u"B", 27}}},
      // Gap 13 / 3: starts 0, 6.33, 12.67, then the last at 21 - 2.
      {u"A A A A", 0, 21, {{u"A", 0}, {u"A", 6}, {u"A", 12}, {u"A", 19}}},
      // Words wider than the room overlap.
      {u"AB C", 0, 4, {{u"AB", 0}, {u"C", 2}}},
      // Gap 1.5 from -20: the second word starts at -8.5, truncated toward
      // zero to -8.
      {u"M M M", -20, 13, {{u"M", -20}, {u"M", -8}, {u"M", 3}}},
      {u"", 0, 20, {}},
      {u" \t  ", 0, 20, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.text.begin(), c.text.end()));
    TDrawFixture justified(64, 48, DrawFont());
    TDrawFixture plain(64, 48, DrawFont());
    justified.painter->DrawJustifiedText(c.left, c.right, 7, c.text, true);
    for (const TWordAt& w : c.words) plain.painter->DrawFontText(w.x, 7, w.word, true);
    EXPECT_TRUE(SamePixels(justified.backBuffer, plain.backBuffer));
  }
}

TEST(ScreenDrawingTest, DrawsSpritesWhereTheyMeetADirtyRectangle) {
  // Wide buffer, 80 x 30: one logical unit is 1/16 pixel.
  TDrawFixture f(80, 30, DrawFont());
  TSprite& plain = f.menu.Sprites.AddSprite();  // index 2
  Paint(*plain.Bitmap, 10, 6, 0x300000);
  TSprite& keyed = f.menu.Sprites.AddSprite();  // index 3
  Paint(*keyed.Bitmap, 3, 2, 0x400000);
  keyed.Transparent = true;
  // The key as a colour value, 0x00BBGGRR, of the pixel 0x400100.
  keyed.TransparentColor = 0x000140;

  f.painter->DrawScreenSprite(-1, -1, 2);
  Place(f.expected, *plain.Bitmap, 35, 12, 0, 0, 10, 6);
  f.painter->DrawScreenSprite(160, 32, 2);
  Place(f.expected, *plain.Bitmap, 10, 2, 0, 0, 10, 6);
  f.painter->DrawScreenSprite(-1, 320, 3);
  Place(f.expected, *keyed.Bitmap, 38, 20, 0, 0, 3, 2);
  f.expected.Row(21)[38] = kBack;
  f.painter->DrawMenuSpriteAt(-2, 25, 2);
  Place(f.expected, *plain.Bitmap, -2, 25, 0, 0, 10, 6);
  // A keyed colour in a sprite that is not transparent is drawn.
  keyed.Transparent = false;
  f.painter->DrawMenuSpriteAt(70, 0, 3);
  Place(f.expected, *keyed.Bitmap, 70, 0, 0, 0, 3, 2);
  // Indexes that name no sprite draw nothing.
  f.painter->DrawScreenSprite(0, 0, -1);
  f.painter->DrawScreenSprite(0, 0, 4);
  EXPECT_TRUE(SamePixels(f.backBuffer, f.expected));

  // The dirty list is read at each draw, and only its part of a sprite is
  // drawn; a sprite that only touches it is left out. The key holds in a
  // part as in the whole.
  f.dirty = {MakeRect(50, 10, 51, 11)};
  f.painter->DrawMenuSpriteAt(51, 10, 2);
  f.painter->DrawMenuSpriteAt(40, 11, 2);
  f.painter->DrawMenuSpriteAt(41, 5, 2);
  Place(f.expected, *plain.Bitmap, 50, 10, 9, 5, 1, 1);
  keyed.Transparent = true;
  f.dirty = {MakeRect(60, 20, 62, 22)};
  f.painter->DrawMenuSpriteAt(60, 20, 3);
  f.expected.Row(20)[60] = keyed.Bitmap->Row(0)[0];
  f.expected.Row(20)[61] = keyed.Bitmap->Row(0)[1];
  f.expected.Row(21)[61] = keyed.Bitmap->Row(1)[1];
  EXPECT_TRUE(SamePixels(f.backBuffer, f.expected));
}

TEST(ScreenDrawingTest, CentresScreenSpritesOnTallBuffers) {
  TDrawFixture f(64, 60, DrawFont());
  TSprite& sprite = f.menu.Sprites.AddSprite();
  Paint(*sprite.Bitmap, 4, 3, 0x300000);
  f.painter->DrawScreenSprite(-1, -1, 2);
  Place(f.expected, *sprite.Bitmap, 30, 28, 0, 0, 4, 3);
  f.painter->DrawScreenSprite(100, -1, 2);
  Place(f.expected, *sprite.Bitmap, 10, 28, 0, 0, 4, 3);
  EXPECT_TRUE(SamePixels(f.backBuffer, f.expected));
  int32_t width = -1, height = -1;
  f.painter->MenuSpriteSize(2, width, height);
  EXPECT_EQ(width, 4);
  EXPECT_EQ(height, 3);
  f.painter->MenuSpriteSize(-1, width, height);
  EXPECT_EQ(width, 0);
  EXPECT_EQ(height, 0);
}

TEST(ScreenDrawingTest, ReadsEachLayerForItsOwnDraws) {
  TDrawFixture f(64, 48, DrawFont());
  Paint(*f.background.Sprites.AddSprite().Bitmap, 2, 2, 0x500000);
  Paint(*f.segments.Sprites.AddSprite().Bitmap, 2, 2, 0x600000);
  f.painter->DrawBackgroundSpriteAt(1, 1, 0);
  Place(f.expected, *f.background.Sprites.GetSprite(0)->Bitmap, 1, 1, 0, 0, 2, 2);
  f.painter->DrawSegmentSpriteAt(5, 1, 0);
  Place(f.expected, *f.segments.Sprites.GetSprite(0)->Bitmap, 5, 1, 0, 0, 2, 2);
  f.painter->DrawBackgroundSpriteAt(9, 1, 1);
  f.painter->DrawSegmentSpriteAt(9, 1, 1);
  f.painter->CopyBackgroundSpriteRect(MakeRect(20, 1, 22, 2), MakeRect(0, 1, 2, 2), 0);
  Place(f.expected, *f.background.Sprites.GetSprite(0)->Bitmap, 20, 1, 0, 1, 2, 1);
  EXPECT_TRUE(SamePixels(f.backBuffer, f.expected));
}

TEST(ScreenDrawingTest, CopiesSpriteRectanglesStretchedWhenSizesDiffer) {
  TDrawFixture f(64, 48, DrawFont());
  TSprite& sprite = f.menu.Sprites.AddSprite();  // index 2
  Paint(*sprite.Bitmap, 4, 3, 0x300000);
  const TSpriteBitmap& s = *sprite.Bitmap;
  // Same size.
  f.painter->CopyMenuSpriteRect(MakeRect(10, 10, 13, 12), MakeRect(1, 0, 4, 2), 2);
  Place(f.expected, s, 10, 10, 1, 0, 3, 2);
  // Twice the size: every source pixel becomes a 2 x 2 block.
  f.painter->CopyMenuSpriteRect(MakeRect(20, 20, 24, 24), MakeRect(0, 0, 2, 2), 2);
  for (int32_t y = 0; y < 4; ++y) {
    for (int32_t x = 0; x < 4; ++x) f.expected.Row(20 + y)[20 + x] = s.Row(y / 2)[x / 2];
  }
  // Half the width: columns 0 and 2.
  f.painter->CopyMenuSpriteRect(MakeRect(30, 30, 32, 31), MakeRect(0, 0, 4, 1), 2);
  f.expected.Row(30)[30] = s.Row(0)[0];
  f.expected.Row(30)[31] = s.Row(0)[2];
  // A source reaching past the sprite: those places stay as they were.
  f.painter->CopyMenuSpriteRect(MakeRect(40, 40, 44, 42), MakeRect(2, 1, 6, 3), 2);
  Place(f.expected, s, 40, 40, 2, 1, 4, 2);
  // Off the back buffer, inverted, empty, or no sprite: clipped or nothing.
  f.painter->CopyMenuSpriteRect(MakeRect(62, 46, 66, 49), MakeRect(0, 0, 4, 3), 2);
  Place(f.expected, s, 62, 46, 0, 0, 4, 3);
  f.painter->CopyMenuSpriteRect(MakeRect(50, 5, 46, 8), MakeRect(0, 0, 4, 3), 2);
  f.painter->CopyMenuSpriteRect(MakeRect(50, 5, 54, 8), MakeRect(4, 0, 0, 3), 2);
  f.painter->CopyMenuSpriteRect(MakeRect(50, 5, 54, 8), MakeRect(0, 0, 4, 3), 7);
  EXPECT_TRUE(SamePixels(f.backBuffer, f.expected));

  // Only where the destination meets a dirty rectangle; a stretched part
  // takes the pixels the whole copy would put there.
  f.dirty = {MakeRect(0, 0, 5, 5), MakeRect(51, 21, 53, 22)};
  f.painter->CopyMenuSpriteRect(MakeRect(5, 0, 9, 3), MakeRect(0, 0, 4, 3), 2);
  f.painter->CopyMenuSpriteRect(MakeRect(4, 4, 8, 7), MakeRect(0, 0, 4, 3), 2);
  Place(f.expected, s, 4, 4, 0, 0, 1, 1);
  f.painter->CopyMenuSpriteRect(MakeRect(50, 20, 54, 24), MakeRect(0, 0, 2, 2), 2);
  f.expected.Row(21)[51] = s.Row(0)[0];
  f.expected.Row(21)[52] = s.Row(0)[1];
  EXPECT_TRUE(SamePixels(f.backBuffer, f.expected));
}

TEST(ScreenDrawingTest, FillsWithColourValues) {
  TDrawFixture f(64, 48, DrawFont());
  EXPECT_EQ(ColourToPixel(0x00332211), 0x112233u);
  EXPECT_FALSE(f.painter->ClearColour().has_value());
  // The whole back buffer is dirty: all of it.
  f.painter->ClearBackBuffer(0x00332211);
  Fill(f.expected, 0x112233);
  EXPECT_TRUE(SamePixels(f.backBuffer, f.expected));
  EXPECT_EQ(f.painter->ClearColour(), 0x00332211u);

  f.dirty = {MakeRect(2, 2, 3, 3)};
  f.painter->FillDirtyRect(MakeRect(-5, -5, 3, 3), 0x0000FF);
  f.painter->FillDirtyRect(MakeRect(3, 3, 10, 10), 0x00FF00);
  f.painter->FillDirtyRect(MakeRect(2, 2, 2, 10), 0x00FF00);
  f.expected.Row(2)[2] = 0xFF0000;
  EXPECT_TRUE(SamePixels(f.backBuffer, f.expected));
}

TEST(ScreenDrawingTest, ClearsOnlyTheDirtyRectangles) {
  TDrawFixture f(64, 48, DrawFont());
  f.dirty = {MakeRect(1, 1, 4, 3), MakeRect(3, 2, 6, 5), MakeRect(60, 40, 64, 48)};
  f.painter->ClearBackBuffer(0);
  for (const TRect& r : f.dirty) FillBitmapRect(f.expected, r, 0);
  EXPECT_TRUE(SamePixels(f.backBuffer, f.expected));
  // Nothing dirty, nothing cleared.
  f.dirty.clear();
  f.painter->ClearBackBuffer(0x0000FF);
  EXPECT_TRUE(SamePixels(f.backBuffer, f.expected));
}

// What a late dirty rectangle clears: each pixel of it, inside the bitmap,
// that none of the covered rectangles holds.
TEST(ScreenDrawingTest, FillsWhatTheCoveredRectanglesLeaveOfARectangle) {
  const struct {
    const char* name;
    TRect rect;
    std::vector<TRect> covered;
  } cases[] = {
      {"nothing covered", MakeRect(2, 3, 9, 8), {}},
      {"covered elsewhere or only touching", MakeRect(2, 3, 9, 8),
       {MakeRect(20, 20, 30, 30), MakeRect(9, 3, 12, 8), MakeRect(2, 8, 9, 10)}},
      {"a hole in the middle", MakeRect(2, 3, 12, 11), {MakeRect(5, 6, 8, 9)}},
      {"corners and edges", MakeRect(2, 3, 12, 11),
       {MakeRect(0, 0, 4, 5), MakeRect(10, 9, 20, 20), MakeRect(6, 0, 7, 30)}},
      {"overlapping covers", MakeRect(0, 0, 16, 12),
       {MakeRect(2, 2, 10, 8), MakeRect(6, 4, 14, 10), MakeRect(2, 2, 10, 8)}},
      {"covered whole in pieces", MakeRect(4, 4, 12, 12),
       {MakeRect(0, 0, 8, 20), MakeRect(8, 0, 20, 8), MakeRect(6, 6, 20, 20)}},
      {"clipped to the bitmap", MakeRect(-5, -5, 40, 30), {MakeRect(10, 10, 12, 50)}},
      {"empty", MakeRect(5, 5, 5, 9), {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TSpriteBitmap actual, expected;
    SetBitmapFormat(actual, 32, 24, 32);
    SetBitmapFormat(expected, 32, 24, 32);
    Fill(actual, kBack);
    for (int32_t y = 0; y < 24; ++y) {
      for (int32_t x = 0; x < 32; ++x) {
        const auto holds = [x, y](const TRect& r) {
          return x >= r.Left && x < r.Right && y >= r.Top && y < r.Bottom;
        };
        const bool filled = holds(c.rect) && std::none_of(c.covered.begin(), c.covered.end(), holds);
        expected.Row(y)[x] = filled ? ColourToPixel(0x563412) : kBack;
      }
    }
    FillUncoveredRect(actual, c.rect, c.covered, 0x563412);
    EXPECT_TRUE(SamePixels(actual, expected));
  }
}

// The plain form the program's frames are checked against: what meets the
// dirty list is drawn whole, and the clear takes the whole buffer.
TEST(ScreenDrawingTest, TheWholeBufferScopeDrawsAllOfWhatMeetsTheDirtyList) {
  TDrawFixture f(64, 48, DrawFont());
  f.painter->SetScope(TPaintScope::WholeBuffer);
  TSprite& sprite = f.menu.Sprites.AddSprite();  // index 2
  Paint(*sprite.Bitmap, 4, 3, 0x300000);
  f.dirty = {MakeRect(8, 0, 9, 1), MakeRect(40, 40, 41, 41)};
  f.painter->DrawFontText(5, 10, u"ABC", true);
  f.painter->ClearBackBuffer(0x00332211);
  Fill(f.expected, 0x112233);
  f.painter->DrawFontText(5, 0, u"ABC", true);
  f.ExpectGlyph(f.Font1(), 7, 0, 2, 3);
  f.painter->DrawMenuSpriteAt(38, 39, 2);
  Place(f.expected, *sprite.Bitmap, 38, 39, 0, 0, 4, 3);
  f.painter->CopyMenuSpriteRect(MakeRect(37, 37, 45, 43), MakeRect(0, 0, 4, 3), 2);
  for (int32_t y = 0; y < 6; ++y) {
    for (int32_t x = 0; x < 8; ++x) f.expected.Row(37 + y)[37 + x] = sprite.Bitmap->Row(y / 2)[x / 2];
  }
  f.painter->FillDirtyRect(MakeRect(0, 0, 8, 1), 0x0000FF);
  f.painter->FillDirtyRect(MakeRect(0, 0, 9, 1), 0x00FF00);
  for (int32_t x = 0; x < 9; ++x) f.expected.Row(0)[x] = 0x00FF00;
  EXPECT_TRUE(SamePixels(f.backBuffer, f.expected));
}

TEST(ScreenDrawingTest, PointsOnTheRightOrBottomEdgeAreOutside) {
  const TRect r = MakeRect(10, 20, 30, 40);
  const struct {
    int32_t x, y;
    bool inside;
  } cases[] = {{10, 20, true},  {29, 39, true}, {30, 25, false},
               {15, 40, false}, {9, 25, false}, {15, 19, false}};
  for (const auto& c : cases)
    EXPECT_EQ(TScreenPainter::PointInScreenRect(c.x, c.y, r), c.inside) << c.x << "," << c.y;
}
