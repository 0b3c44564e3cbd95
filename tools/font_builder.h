// The bitmap font: "Font.inf" and its two pictures, rendered from DejaVu
// Sans. Both pictures share one glyph layout; Font_0 is the secondary ink,
// Font_1 the main and highlight ink.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/canvas.h"
#include "tools/picture_writer.h"

inline constexpr int32_t kGlyphHeight = 24;
inline constexpr uint32_t kFont0Ink = 0xA8B0B8;
inline constexpr uint32_t kFont1Ink = 0xFFE27A;

struct TBitmapFont {
  TBytes FontInfo;
  TRgbImage Font0;
  TRgbImage Font1;
};

// ASCII 32-126, U+00A0-U+00FF, U+0152, U+0153, U+2022 and U+2026, ascending.
std::vector<char16_t> FontCharacterSet();
std::string Utf8(char32_t code);
TBitmapFont BuildBitmapFont(const TFonts& fonts);
