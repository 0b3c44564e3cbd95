// Allocation and orientation of pixel buffers.
#include "app/resources/pixel_buffer.h"

#include <cstring>
#include <utility>

#include "core/streams/stream_utils.h"

TPixelBuffer::~TPixelBuffer() { FreePixelBuffer(*this); }

// The default member values make this an empty buffer first, so the assignment has nothing of its
// own to free.
TPixelBuffer::TPixelBuffer(TPixelBuffer&& other) noexcept { *this = std::move(other); }

TPixelBuffer& TPixelBuffer::operator=(TPixelBuffer&& other) noexcept {
  // A self-move would otherwise free the memory and then keep the emptied fields.
  if (this != &other) {
    FreePixelBuffer(*this);
    // Emptying the other buffer's fields as they are taken keeps its destructor from freeing the
    // memory now owned here.
    FirstRow = std::exchange(other.FirstRow, nullptr);
    Pitch = std::exchange(other.Pitch, 0);
    Width = std::exchange(other.Width, 0);
    Height = std::exchange(other.Height, 0);
    BitsPerPixel = std::exchange(other.BitsPerPixel, 0);
    Stride = std::exchange(other.Stride, 0);
    Memory = std::exchange(other.Memory, nullptr);
    Size = std::exchange(other.Size, 0);
  }
  return *this;
}

int64_t PixelBufferStride(int64_t width, int64_t bitsPerPixel) {
  // Adding 31 bits before the cut rounds up to whole 4-byte units: 5 pixels of 24 bits give 151 >>
  // 3 = 18, then 16 bytes for 15 bytes of pixels.
  return ((width * bitsPerPixel + 31) >> 3) & ~int64_t{3};
}

bool InitPixelBuffer(int32_t width, int32_t height, int32_t bitsPerPixel, TPixelBuffer& buffer,
                     bool topDown) {
  FreePixelBuffer(buffer);
  if (width < 0 || height < 0 || bitsPerPixel < 0) return false;
  // Exact in 64 bits for any 32-bit width and depth; the product with the
  // height is checked by division, since it may not fit.
  const int64_t stride = PixelBufferStride(width, bitsPerPixel);
  // A zero stride skips the division. Passing this check also means stride and size fit the
  // int32_t casts below.
  if (stride > kMaxPictureBytes || (stride > 0 && height > kMaxPictureBytes / stride)) return false;
  const int64_t size = stride * height;
  uint8_t* memory = nullptr;
  if (!TryAllocMem(memory, static_cast<int32_t>(size))) return false;
  buffer.Memory = memory;
  buffer.Width = width;
  buffer.Height = height;
  buffer.BitsPerPixel = bitsPerPixel;
  buffer.Stride = static_cast<int32_t>(stride);
  buffer.Size = static_cast<int32_t>(size);
  if (topDown) {
    buffer.Pitch = buffer.Stride;
    buffer.FirstRow = memory;
  } else {
    buffer.Pitch = -buffer.Stride;
    // The top row is stored last: with height 3 and stride 8 it starts at byte 16, and two steps
    // of -8 reach byte 0. With height 0 the offset would point before the memory.
    buffer.FirstRow = height > 0 ? memory + (size - stride) : memory;
  }
  return true;
}

bool CopyPixelBuffer(const TPixelBuffer& source, TPixelBuffer& dest) {
  // InitPixelBuffer frees dest first, which here would destroy the source.
  if (&source == &dest) return true;
  if (!InitPixelBuffer(source.Width, source.Height, source.BitsPerPixel, dest,
                       PixelBufferIsTopDown(source))) {
    return false;
  }
  if (dest.Size > 0) std::memcpy(dest.Memory, source.Memory, static_cast<size_t>(dest.Size));
  return true;
}

void FreePixelBuffer(TPixelBuffer& buffer) {
  FreeBuffer(buffer.Memory);
  buffer.FirstRow = nullptr;
  buffer.Pitch = 0;
  buffer.Width = 0;
  buffer.Height = 0;
  buffer.BitsPerPixel = 0;
  buffer.Stride = 0;
  buffer.Memory = nullptr;
  buffer.Size = 0;
}

// A zero pitch counts as top-down, so an empty buffer does too.
bool PixelBufferIsTopDown(const TPixelBuffer& buffer) { return buffer.Pitch >= 0; }
