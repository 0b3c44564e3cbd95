/*
 * Font descriptions are built as bytes and read back by ParseFontInfo, so tests get fonts exactly
 * as the parser delivers them.
 */
#include "tests/app/resources/font_test_support.h"

TBytes FontInfoBytes(int32_t pictureWidth, int32_t pictureHeight, int32_t glyphHeight,
                     const std::vector<TGlyphSpec>& glyphs) {
  // The fields are written one by one, without padding: 12 header bytes, then 14 per glyph, so two
  // glyphs give 40 bytes. Casting to unsigned keeps the bits of negative values.
  TByteWriter writer;
  writer.U32(static_cast<uint32_t>(pictureWidth))
      .U32(static_cast<uint32_t>(pictureHeight))
      .U32(static_cast<uint32_t>(glyphHeight));
  for (const TGlyphSpec& glyph : glyphs) {
    writer.U16(glyph.Code)
        .U32(static_cast<uint32_t>(glyph.X))
        .U32(static_cast<uint32_t>(glyph.Y))
        .U32(static_cast<uint32_t>(glyph.Width));
  }
  return writer.Data();
}

TFontInfo MakeFontInfo(int32_t pictureWidth, int32_t pictureHeight, int32_t glyphHeight,
                       const std::vector<TGlyphSpec>& glyphs) {
  const TBytes bytes = FontInfoBytes(pictureWidth, pictureHeight, glyphHeight, glyphs);
  TFontInfo font;
  ParseFontInfo(bytes.data(), bytes.size(), font);
  return font;
}
