/*
 * Places the character set in rows on a picture 512 pixels wide, writes the cell table as bytes
 * and draws the glyphs once in each ink. One list of cells feeds the table and both pictures, so a
 * table entry matches the pixels in either one. Measuring has to come first, because the picture's
 * height is known only after the last cell is placed.
 */
#include "tools/font_builder.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int32_t kPictureWidth = 512;
constexpr double kTextSize = 17;
constexpr double kBaseline = 19;
// Empty columns between cells, so that scaling does not blend neighbours.
constexpr int32_t kCellGap = 2;

struct TGlyphCell {
  char16_t Code;
  int32_t X;
  int32_t Y;
  int32_t Width;
  // How far right of the cell's left edge the pen starts: a bearing of -1.5 gives 1.5, and a glyph
  // with no ink left of the pen gives 0. It is used for drawing only and is not written to the
  // table.
  double InkOffset;
};

// Appends the lowest bytes first, whatever the host's byte order: 512 in 4 bytes becomes 00 02 00
// 00. Bits above the requested bytes are dropped.
void Put(TBytes& out, uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) {
    out.push_back(static_cast<uint8_t>(value >> (8 * i)));
  }
}

}  // namespace

std::vector<char16_t> FontCharacterSet() {
  std::vector<char16_t> codes;
  for (char16_t c = 32; c <= 126; ++c) {
    codes.push_back(c);
  }
  for (char16_t c = 0xA0; c <= 0xFF; ++c) {
    codes.push_back(c);
  }
  // French writes its ligature in words such as "oeuf".
  codes.push_back(0x0152);
  codes.push_back(0x0153);
  codes.push_back(0x2022);
  codes.push_back(0x2026);
  return codes;
}

// Writes at most three bytes, so code must be below 0x10000. U+0153 takes the middle branch and
// becomes C5 93.
std::string Utf8(char32_t code) {
  std::string out;
  if (code < 0x80) {
    out += static_cast<char>(code);
  } else if (code < 0x800) {
    out += static_cast<char>(0xC0 | (code >> 6));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else {
    out += static_cast<char>(0xE0 | (code >> 12));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  }
  return out;
}

TBitmapFont BuildBitmapFont(const TFonts& fonts) {
  // Measure every glyph and place the cells row by row.
  TCanvas measure(8, 8);
  cairo_t* cr = measure.Cr();
  cairo_set_font_face(cr, fonts.Regular());
  cairo_set_font_size(cr, kTextSize);
  std::vector<TGlyphCell> cells;
  int32_t x = 0;
  int32_t y = 0;
  for (const char16_t code : FontCharacterSet()) {
    const std::string text = Utf8(code);
    cairo_text_extents_t extents;
    cairo_text_extents(cr, text.c_str(), &extents);
    // The cell is the advance, widened where the ink reaches beyond it.
    const double inkLeft = std::min(0.0, extents.x_bearing);
    const double inkRight = std::max(extents.x_advance, extents.x_bearing + extents.width);
    int32_t width = static_cast<int32_t>(std::ceil(inkRight - inkLeft));
    if (code == u' ' || code == 0xA0) {
      // Spaces have no ink to cut off, so the advance is rounded to nearest instead of up.
      width = static_cast<int32_t>(std::lround(extents.x_advance));
    }
    width = std::max(width, 2);
    // The gap is not counted here, so a cell may end exactly at the right edge.
    if (x + width > kPictureWidth) {
      x = 0;
      y += kGlyphHeight;
    }
    cells.push_back({code, x, y, width, -inkLeft});
    x += width + kCellGap;
  }
  const int32_t pictureHeight = y + kGlyphHeight;

  TBitmapFont font;
  // A 12-byte header, then 14 bytes per cell in character set order. The number of cells is not
  // stored.
  Put(font.FontInfo, kPictureWidth, 4);
  Put(font.FontInfo, static_cast<uint32_t>(pictureHeight), 4);
  Put(font.FontInfo, kGlyphHeight, 4);
  for (const TGlyphCell& cell : cells) {
    Put(font.FontInfo, cell.Code, 2);
    Put(font.FontInfo, static_cast<uint32_t>(cell.X), 4);
    Put(font.FontInfo, static_cast<uint32_t>(cell.Y), 4);
    Put(font.FontInfo, static_cast<uint32_t>(cell.Width), 4);
  }

  for (int pass = 0; pass < 2; ++pass) {
    TCanvas canvas(kPictureWidth, pictureHeight, 0x000000);
    cairo_t* c = canvas.Cr();
    cairo_set_font_face(c, fonts.Regular());
    cairo_set_font_size(c, kTextSize);
    SetColour(c, pass == 0 ? kFont0Ink : kFont1Ink);
    for (const TGlyphCell& cell : cells) {
      // Each glyph is clipped to its own cell: cells are copied whole.
      cairo_save(c);
      cairo_rectangle(c, cell.X, cell.Y, cell.Width, kGlyphHeight);
      cairo_clip(c);
      cairo_move_to(c, cell.X + cell.InkOffset, cell.Y + kBaseline);
      cairo_show_text(c, Utf8(cell.Code).c_str());
      cairo_restore(c);
    }
    (pass == 0 ? font.Font0 : font.Font1) = canvas.ToImage();
  }
  return font;
}
