// BMP files: decoding at their own depth, conversion to 32 bits per pixel and
// writing a pixel buffer back out.
#pragma once

#include <array>
#include <cstdint>

#include "app/resources/pixel_buffer.h"
#include "core/streams/base_stream.h"

struct TBmpPaletteEntry {
  uint8_t Blue = 0;
  uint8_t Green = 0;
  uint8_t Red = 0;
  uint8_t Reserved = 0;
};

// Entries beyond Count are zero, so every 8-bit index is safe to look up.
struct TBmpPalette {
  uint16_t Count = 0;
  std::array<TBmpPaletteEntry, 256> Entries{};
};

// Decodes a BMP stream from its current position at the file's own depth:
// 12- and 40-byte headers, no compression, bit fields (masks ignored), RLE8
// and RLE4. False, with the buffer empty, for anything malformed, truncated,
// unsupported or beyond the picture limits at its own depth or at 32 bits.
bool DecodeBmp(TBaseStream& stream, TPixelBuffer& buffer, TBmpPalette& palette);

// A new bottom-up 32-bit dest (blue, green, red, fourth byte) from a decoded
// picture of any orientation. Depths 1, 4 and 8 go through the palette, 16
// is read as 5-5-5, 24 gets a zero fourth byte, 32 is copied; any other
// depth leaves the picture black. False only when dest cannot be allocated.
bool ConvertBmpPixels(const TPixelBuffer& source, const TBmpPalette& palette, TPixelBuffer& dest);

// Writes the buffer as a BMP file with a 40-byte header, the palette's Count
// entries and the pixel memory as stored; the height is negative for a
// top-down buffer. False when a write fails.
bool WriteBmp(TBaseStream& stream, const TPixelBuffer& buffer, const TBmpPalette& palette);
// WriteBmp with no palette.
bool EncodeBmp(TBaseStream& stream, const TPixelBuffer& buffer);
