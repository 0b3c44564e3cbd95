// Picture files as the program reads them: 24-bit BMP with a 40-byte info
// header, baseline JPEG, and the packed form (key stream over a size word
// and a zlib stream).
#pragma once

#include <cstdint>
#include <vector>

// Top-down rows of red, green, blue.
struct TRgbImage {
  int32_t Width = 0;
  int32_t Height = 0;
  std::vector<uint8_t> Pixels;

  TRgbImage() = default;
  TRgbImage(int32_t width, int32_t height, uint32_t fill = 0xFFFFFF);
  // 0xRRGGBB.
  uint32_t At(int32_t x, int32_t y) const;
  void Set(int32_t x, int32_t y, uint32_t rgb);
};

using TBytes = std::vector<uint8_t>;

TBytes EncodeBmp(const TRgbImage& image);
TBytes EncodeJpeg(const TRgbImage& image, int quality);

// The key stream is its own inverse; n is the stored file's size.
void ApplyPackKey(TBytes& data, uint32_t n);
// A picture file in the packed form: 4 bytes holding the plain size, then
// the zlib stream, the whole scrambled; never begins like a plain BMP or JPEG.
TBytes PackPicture(const TBytes& plainFile);
