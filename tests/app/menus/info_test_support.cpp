/*
 * Lays a test font out in one strip, paints it so that each pixel names its own place in the
 * picture, and reads drawn text back from the back buffer. The painter copies glyphs from the two
 * pictures, and GlyphsOnRow looks the copied columns up in the same font. Both sides must use the
 * same scale, so a size change has to go through Resize.
 */
#include "tests/app/menus/info_test_support.h"

#include <string_view>

namespace {

// The base sits in bits 20 to 23, above 8 bits of row and 12 of column: 0x203005 is row 3, column
// 5 of font 1. A picture past 4096 x 256 would spill into the next field.
constexpr uint32_t kFont0Base = 0x100000;
constexpr uint32_t kFont1Base = 0x200000;
constexpr uint32_t kBaseMask = 0xF00000;

// Font picture pixels: base | row << 12 | column.
void PaintFontPicture(TSprite& sprite, uint32_t base, int32_t width, int32_t height) {
  SetBitmapFormat(*sprite.Bitmap, width, height, 32);
  for (int32_t y = 0; y < height; ++y) {
    for (int32_t x = 0; x < width; ++x) {
      sprite.Bitmap->Row(y)[x] = base | static_cast<uint32_t>(y) << 12 | static_cast<uint32_t>(x);
    }
  }
}

TFontInfo PageFont() {
  TFontInfo font;
  int32_t x = 0;
  const auto add = [&](char16_t code, int32_t width) {
    font.FontGlyphs.push_back(TFontGlyph{code, x, 0, width});
    x += width;
  };
  for (const char16_t code : std::u16string_view(u" -./")) add(code, TPageFixture::kNarrowGlyph);
  for (char16_t c = u'0'; c <= u'9'; ++c) add(c, TPageFixture::kWideGlyph);
  add(u':', TPageFixture::kNarrowGlyph);
  for (char16_t c = u'A'; c <= u'Z'; ++c) add(c, TPageFixture::kWideGlyph);
  for (char16_t c = u'a'; c <= u'z'; ++c) add(c, TPageFixture::kWideGlyph);
  add(kEllipsis, TPageFixture::kWideGlyph);
  // By now x is the picture's width: 5 narrow glyphs and 63 wide ones make 655.
  font.Header = TFontInfoHeader{x, TPageFixture::kGlyphHeight, TPageFixture::kGlyphHeight};
  return font;
}

}  // namespace

TPageFixture::TPageFixture(int32_t width, int32_t height) : Host(width, height) {
  Host.Font = PageFont();
  // Slots 0 and 1 must exist before Resize paints into them, and the font must be set, as it gives
  // the picture size.
  MenuLayer.Sprites.AddSprite();
  MenuLayer.Sprites.AddSprite();
  Painter = std::make_unique<TScreenPainter>(BackBuffer, Dirty, MenuLayer, OtherLayer, OtherLayer,
                                             Host.Font, Font0Slot, Font1Slot);
  Resize(width, height);
}

void TPageFixture::Resize(int32_t width, int32_t height) {
  Host.SetBackBufferSize(width, height);
  SetBitmapFormat(BackBuffer, width, height, 32);
  Dirty = {TRect{0, 0, width, height}};
  const TLogicalScale scale(width, height);
  const auto pictureWidth = static_cast<int32_t>(scale.Scale(Host.Font.Header.PictureWidth));
  const auto pictureHeight = static_cast<int32_t>(scale.Scale(Host.Font.Header.PictureHeight));
  PaintFontPicture(*MenuLayer.Sprites.GetSprite(Font0Slot), kFont0Base, pictureWidth,
                   pictureHeight);
  PaintFontPicture(*MenuLayer.Sprites.GetSprite(Font1Slot), kFont1Base, pictureWidth,
                   pictureHeight);
}

std::vector<TPageFixture::TDrawnGlyph> TPageFixture::GlyphsOnRow(int32_t y) const {
  std::vector<TDrawnGlyph> glyphs;
  if (y < 0 || y >= BackBuffer.Height()) return glyphs;
  const TLogicalScale scale(BackBuffer.Width(), BackBuffer.Height());
  for (int32_t x = 0; x < BackBuffer.Width(); ++x) {
    const uint32_t pixel = BackBuffer.Row(y)[x];
    const uint32_t base = pixel & kBaseMask;
    // Only a pixel from the top row of a picture counts, so a line of text is found once, at its
    // top.
    if ((base != kFont0Base && base != kFont1Base) || ((pixel >> 12) & 0xFF) != 0) continue;
    const auto column = static_cast<int64_t>(pixel & 0xFFF);
    for (const TFontGlyph& glyph : Host.Font.FontGlyphs) {
      // Only a glyph's left column matches; at twice the size A starts at column 250 and is 20
      // pixels wide.
      if (scale.Scale(glyph.X) == column) {
        const auto width = static_cast<int32_t>(scale.Scale(glyph.X + glyph.Width) - column);
        glyphs.push_back(TDrawnGlyph{x, glyph.CharCode, base == kFont1Base, width});
        break;
      }
    }
  }
  return glyphs;
}

std::u16string TPageFixture::TextOnRow(int32_t y) const {
  std::u16string text;
  for (const TDrawnGlyph& glyph : GlyphsOnRow(y)) text += glyph.Code;
  return text;
}

std::vector<int32_t> TPageFixture::TextRows() const {
  std::vector<int32_t> rows;
  for (int32_t y = 0; y < BackBuffer.Height(); ++y) {
    if (!GlyphsOnRow(y).empty()) rows.push_back(y);
  }
  return rows;
}
