// Clipped fills and copies on 32-bit surfaces.
#include "platform/surface.h"

#include <algorithm>
#include <cstring>

namespace platform {

namespace {

// Clips a copy of `source` (in `from`) to (x, y) in `target`: on return
// `source` is the part that lands inside both, and (x, y) where it lands.
bool ClipCopy(int32_t targetWidth, int32_t targetHeight, int32_t& x, int32_t& y, const TPixelView& from,
              TRect& source) {
  TRect src;
  if (!IntersectRects(src, source, SurfaceRect(from.Width, from.Height))) return false;
  // Keep the placement of the clipped source's corner, in 64 bits: the
  // offsets come from callers' arithmetic and may be anywhere.
  int64_t left = int64_t{x} + (src.Left - source.Left);
  int64_t top = int64_t{y} + (src.Top - source.Top);
  int64_t right = left + (src.Right - src.Left);
  int64_t bottom = top + (src.Bottom - src.Top);
  const int64_t clipLeft = std::max<int64_t>(left, 0);
  const int64_t clipTop = std::max<int64_t>(top, 0);
  const int64_t clipRight = std::min<int64_t>(right, targetWidth);
  const int64_t clipBottom = std::min<int64_t>(bottom, targetHeight);
  if (clipLeft >= clipRight || clipTop >= clipBottom) return false;
  src.Left += static_cast<int32_t>(clipLeft - left);
  src.Top += static_cast<int32_t>(clipTop - top);
  src.Right -= static_cast<int32_t>(right - clipRight);
  src.Bottom -= static_cast<int32_t>(bottom - clipBottom);
  x = static_cast<int32_t>(clipLeft);
  y = static_cast<int32_t>(clipTop);
  source = src;
  return true;
}

}  // namespace

void TSurface::SetSize(int32_t width, int32_t height) {
  width_ = std::max(width, 0);
  height_ = std::max(height, 0);
  pixels_.assign(static_cast<size_t>(width_) * static_cast<size_t>(height_), 0);
}

TRect SurfaceRect(int32_t width, int32_t height) { return MakeRect(0, 0, width, height); }

void FillRect(TSurface& target, const TRect& rect, uint32_t colour) {
  TRect r;
  if (!IntersectRects(r, rect, SurfaceRect(target.Width(), target.Height()))) return;
  for (int32_t y = r.Top; y < r.Bottom; ++y) {
    std::fill(target.Row(y) + r.Left, target.Row(y) + r.Right, colour);
  }
}

void CopyRect(TSurface& target, int32_t x, int32_t y, const TPixelView& from, const TRect& source) {
  TRect src = source;
  if (!ClipCopy(target.Width(), target.Height(), x, y, from, src)) return;
  const size_t bytes = static_cast<size_t>(src.Right - src.Left) * sizeof(uint32_t);
  for (int32_t row = src.Top; row < src.Bottom; ++row) {
    std::memmove(target.Row(y + row - src.Top) + x, from.Row(row) + src.Left, bytes);
  }
}

void DrawKeyed(TSurface& target, int32_t x, int32_t y, const TPixelView& from, uint32_t key) {
  TRect src = SurfaceRect(from.Width, from.Height);
  if (!ClipCopy(target.Width(), target.Height(), x, y, from, src)) return;
  // The segment pictures go through here every frame: a plain compare loop
  // that the compiler can vectorise.
  const uint32_t keyColour = key & 0xFFFFFF;
  const int32_t width = src.Right - src.Left;
  for (int32_t row = src.Top; row < src.Bottom; ++row) {
    const uint32_t* in = from.Row(row) + src.Left;
    uint32_t* out = target.Row(y + row - src.Top) + x;
    for (int32_t i = 0; i < width; ++i) {
      const uint32_t p = in[i];
      out[i] = (p & 0xFFFFFF) == keyColour ? out[i] : p;
    }
  }
}

}  // namespace platform
