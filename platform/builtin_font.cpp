// Glyphs of the built-in font: 5 x 7 patterns, one byte per row, bit 4 the
// leftmost pixel, placed in a 6 x 11 cell two rows below its top.
#include "platform/builtin_font.h"

#include <array>

namespace platform {

namespace {

// Draws short texts from bit patterns held in the program. DrawBuiltinText fills the background of
// the whole text, then looks up each character's rows through GlyphRows and sets the lit pixels
// one by one. The two size functions use the same cell constants, so a measured text matches the
// filled area.
struct TGlyph {
  char16_t Character;
  std::array<uint8_t, 7> Rows;
};

constexpr std::array<TGlyph, 15> kGlyphs = {{
    {u'0', {0x0E, 0x11, 0x13, 0x15, 0x19, 0x11, 0x0E}},
    {u'1', {0x04, 0x0C, 0x04, 0x04, 0x04, 0x04, 0x0E}},
    {u'2', {0x0E, 0x11, 0x01, 0x02, 0x04, 0x08, 0x1F}},
    {u'3', {0x1F, 0x02, 0x04, 0x02, 0x01, 0x11, 0x0E}},
    {u'4', {0x02, 0x06, 0x0A, 0x12, 0x1F, 0x02, 0x02}},
    {u'5', {0x1F, 0x10, 0x1E, 0x01, 0x01, 0x11, 0x0E}},
    {u'6', {0x06, 0x08, 0x10, 0x1E, 0x11, 0x11, 0x0E}},
    {u'7', {0x1F, 0x01, 0x02, 0x04, 0x08, 0x08, 0x08}},
    {u'8', {0x0E, 0x11, 0x11, 0x0E, 0x11, 0x11, 0x0E}},
    {u'9', {0x0E, 0x11, 0x11, 0x0F, 0x01, 0x02, 0x0C}},
    {u' ', {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00}},
    {u'-', {0x00, 0x00, 0x00, 0x1F, 0x00, 0x00, 0x00}},
    {u'.', {0x00, 0x00, 0x00, 0x00, 0x00, 0x0C, 0x0C}},
    {u':', {0x00, 0x0C, 0x0C, 0x00, 0x0C, 0x0C, 0x00}},
    {u'/', {0x01, 0x01, 0x02, 0x04, 0x08, 0x10, 0x10}},
}};

// A hollow box, returned for each character that kGlyphs lacks.
constexpr std::array<uint8_t, 7> kMissingGlyph = {0x1F, 0x11, 0x11, 0x11, 0x11, 0x11, 0x1F};
// Two rows above the seven glyph rows leave two more below them in the 11-row cell.
constexpr int32_t kGlyphTop = 2;

// A linear search is enough for 15 entries. The returned reference points into static tables, so
// it stays valid after the call.
const std::array<uint8_t, 7>& GlyphRows(char16_t c) {
  for (const TGlyph& glyph : kGlyphs) {
    if (glyph.Character == c) return glyph.Rows;
  }
  return kMissingGlyph;
}

}  // namespace

int32_t BuiltinTextWidth(std::u16string_view text) {
  return static_cast<int32_t>(text.size()) * kBuiltinFontCellWidth;
}

int32_t BuiltinTextHeight() { return kBuiltinFontCellHeight; }

void DrawBuiltinText(TSurface& target, int32_t x, int32_t y, std::u16string_view text, uint32_t foreground,
                     uint32_t background) {
  FillRect(target, MakeRect(x, y, x + BuiltinTextWidth(text), y + kBuiltinFontCellHeight), background);
  for (size_t i = 0; i < text.size(); ++i) {
    const std::array<uint8_t, 7>& rows = GlyphRows(text[i]);
    const int32_t cellLeft = x + static_cast<int32_t>(i) * kBuiltinFontCellWidth;
    for (int32_t row = 0; row < 7; ++row) {
      const int32_t py = y + kGlyphTop + row;
      // Row() is reached only with a row inside the surface; the column test below does the same
      // for the pixel index.
      if (py < 0 || py >= target.Height()) continue;
      for (int32_t column = 0; column < 5; ++column) {
        const int32_t px = cellLeft + column;
        if (px < 0 || px >= target.Width()) continue;
        // Column 0 tests 0x10 and column 4 tests 0x01. The top row of '1' is 0x04, so only column
        // 2 is lit. The cell's sixth column is never drawn and separates the characters.
        if ((rows[static_cast<size_t>(row)] & (0x10 >> column)) != 0) target.Row(py)[px] = foreground;
      }
    }
  }
}

}  // namespace platform
