// The small built-in font of the frames-per-second text: digits and a few
// signs in fixed cells, drawn opaque (glyph colour on a background colour).
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/surface.h"

namespace platform {

inline constexpr int32_t kBuiltinFontCellWidth = 6;
inline constexpr int32_t kBuiltinFontCellHeight = 11;

// Every character takes one cell; characters the font lacks show as a box.
int32_t BuiltinTextWidth(std::u16string_view text);
int32_t BuiltinTextHeight();

// Fills the text's cells at (x, y) with `background` and draws the glyphs in
// `foreground`, clipped to the surface.
void DrawBuiltinText(TSurface& target, int32_t x, int32_t y, std::u16string_view text, uint32_t foreground,
                     uint32_t background);

}  // namespace platform
