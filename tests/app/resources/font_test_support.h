// Hand-made "Font.inf" files for the font, drawing and wrapping tests.
#pragma once

#include <cstdint>
#include <vector>

#include "app/resources/bitmap_font.h"
#include "tests/app/resources/picture_test_support.h"

struct TGlyphSpec {
  char16_t Code;
  int32_t X;
  int32_t Y;
  int32_t Width;
};

// The file's bytes: the header, then the records as given.
TBytes FontInfoBytes(int32_t pictureWidth, int32_t pictureHeight, int32_t glyphHeight,
                     const std::vector<TGlyphSpec>& glyphs);
// The font those bytes describe, through the real parser.
TFontInfo MakeFontInfo(int32_t pictureWidth, int32_t pictureHeight, int32_t glyphHeight,
                       const std::vector<TGlyphSpec>& glyphs);
