// A 32-bit pixel surface and the three operations a frame needs on it: fill,
// rectangle copy and colour-keyed blit, all clipped to both sides.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/lists/rect.h"

namespace platform {

// Pixels are 0x00RRGGBB words, in memory blue, green, red, 0; rows run top
// down. A view borrows pixels that someone else owns (a sprite, the back
// buffer); Stride is in pixels.
struct TPixelView {
  const uint32_t* Pixels = nullptr;
  int32_t Width = 0;
  int32_t Height = 0;
  int32_t Stride = 0;

  const uint32_t* Row(int32_t y) const { return Pixels + static_cast<intptr_t>(y) * Stride; }
};

class TSurface {
 public:
  TSurface() = default;
  TSurface(int32_t width, int32_t height) { SetSize(width, height); }

  int32_t Width() const { return width_; }
  int32_t Height() const { return height_; }
  // Resizes in place; every pixel becomes black. A negative side counts as 0.
  void SetSize(int32_t width, int32_t height);

  uint32_t* Row(int32_t y) { return pixels_.data() + static_cast<size_t>(y) * static_cast<size_t>(width_); }
  const uint32_t* Row(int32_t y) const {
    return pixels_.data() + static_cast<size_t>(y) * static_cast<size_t>(width_);
  }
  uint32_t Pixel(int32_t x, int32_t y) const { return Row(y)[x]; }
  TPixelView View() const { return TPixelView{pixels_.data(), width_, height_, width_}; }

 private:
  int32_t width_ = 0;
  int32_t height_ = 0;
  std::vector<uint32_t> pixels_;
};

// The bounds of a surface or view.
TRect SurfaceRect(int32_t width, int32_t height);

// Fills the part of `rect` that lies on the surface.
void FillRect(TSurface& target, const TRect& rect, uint32_t colour);
// Copies `source` rectangle of `from` so that its top-left corner lands on
// (x, y); whatever lies outside either side is left out.
void CopyRect(TSurface& target, int32_t x, int32_t y, const TPixelView& from, const TRect& source);
// Draws all of `from` at (x, y), leaving out every pixel whose colour (the
// low 24 bits) equals `key`'s.
void DrawKeyed(TSurface& target, int32_t x, int32_t y, const TPixelView& from, uint32_t key);

}  // namespace platform
