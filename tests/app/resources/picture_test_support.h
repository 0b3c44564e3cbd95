// Shared helpers of the picture tests: outside tools, byte builders for
// hand-made BMP files and views of decoded pictures.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "app/resources/pixel_buffer.h"
#include "core/streams/memory_stream.h"

using TBytes = std::vector<uint8_t>;

// ImageMagick's own binary (the one on the PATH may be a stand-in).
inline constexpr const char* kConvert = "/usr/bin/convert";

// Runs a shell command; its standard output, and whether it exited with 0.
bool RunCommand(const std::string& command, TBytes& output);
bool FileExists(const std::string& path);
TBytes ReadBytes(const std::string& path);

// A memory stream holding the bytes, at position 0.
void FillStream(TMemoryDataStream& stream, const TBytes& bytes);

// The picture's colours as rows of red, green, blue from the top, as
// ImageMagick's "rgb:" output has them.
TBytes PictureRgb(const TPixelBuffer& picture);
// Pixel (x, y), y from the top, as 0xXXRRGGBB.
uint32_t PixelAt(const TPixelBuffer& picture, int32_t x, int32_t y);

// Little-endian byte builder for hand-made files.
class TByteWriter {
 public:
  TByteWriter& U8(uint32_t v);
  TByteWriter& U16(uint32_t v);
  TByteWriter& U32(uint32_t v);
  TByteWriter& Bytes(const TBytes& bytes);
  TBytes& Data() { return data_; }

 private:
  TBytes data_;
};

struct TBmpFields {
  int32_t HeaderSize = 40;
  int32_t Width = 1;
  int32_t Height = 1;
  uint16_t BitCount = 24;
  uint32_t Compression = 0;
  uint32_t ImageSize = 0;
  uint32_t ColourCount = 0;
  // Entries of blue, green, red (and reserved for info headers).
  TBytes Palette;
  TBytes Pixels;
};

// A BMP file of the given header fields, palette and pixel bytes.
TBytes MakeBmp(const TBmpFields& fields);
