// The one in-memory picture form: rows of pixels with a signed pitch, so that
// bottom-up (the BMP default) and top-down storage are read the same way.
#pragma once

#include <cstdint>

// Outside pictures are refused beyond these, before anything is allocated.
inline constexpr int64_t kMaxPictureSide = 16384;
inline constexpr int64_t kMaxPictureBytes = int64_t{256} << 20;

// Owns its pixel memory; moving hands it over, copying is CopyPixelBuffer.
struct TPixelBuffer {
  uint8_t* FirstRow = nullptr;  // the top row
  int32_t Pitch = 0;            // bytes from a row to the next row down
  int32_t Width = 0;
  int32_t Height = 0;
  int32_t BitsPerPixel = 0;
  int32_t Stride = 0;  // bytes per stored row, a multiple of 4
  uint8_t* Memory = nullptr;
  int32_t Size = 0;  // Stride * Height

  TPixelBuffer() = default;
  ~TPixelBuffer();
  TPixelBuffer(TPixelBuffer&& other) noexcept;
  TPixelBuffer& operator=(TPixelBuffer&& other) noexcept;
  TPixelBuffer(const TPixelBuffer&) = delete;
  TPixelBuffer& operator=(const TPixelBuffer&) = delete;

  // Row y, 0 being the top row.
  uint8_t* Row(int32_t y) { return FirstRow + static_cast<int64_t>(y) * Pitch; }
  const uint8_t* Row(int32_t y) const { return FirstRow + static_cast<int64_t>(y) * Pitch; }
};

// ((width * bits + 31) >> 3) with the two low bits cleared, in 64 bits.
int64_t PixelBufferStride(int64_t width, int64_t bitsPerPixel);

// Frees what the buffer held, then fills the fields and allocates Size
// zero-filled bytes. False, with the buffer empty, when a side or the depth
// is negative, the memory would pass kMaxPictureBytes or the allocation
// fails.
bool InitPixelBuffer(int32_t width, int32_t height, int32_t bitsPerPixel, TPixelBuffer& buffer,
                     bool topDown);
// dest := a copy of source with the same size, depth and orientation.
bool CopyPixelBuffer(const TPixelBuffer& source, TPixelBuffer& dest);
// Frees the memory and zeroes every field.
void FreePixelBuffer(TPixelBuffer& buffer);
// True when rows are stored top-down (the pitch is not negative).
bool PixelBufferIsTopDown(const TPixelBuffer& buffer);
