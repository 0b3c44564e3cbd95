// The 640 x 480 design space mapped onto the back buffer: one truncating
// factor for both axes, from the height when the buffer is wider than 4:3,
// else from the width.
#pragma once

#include <cstdint>

class TLogicalScale {
 public:
  constexpr TLogicalScale(int32_t backBufferWidth, int32_t backBufferHeight)
      : width_(backBufferWidth), height_(backBufferHeight) {}

  constexpr int32_t BackBufferWidth() const { return width_; }
  constexpr int32_t BackBufferHeight() const { return height_; }
  constexpr bool Wide() const { return int64_t{width_} * 3 > int64_t{height_} * 4; }

  // Logical units to pixels, truncating toward zero, in 64 bits so that
  // values from outside files cannot overflow.
  constexpr int64_t Scale(int64_t v) const {
    if (Wide()) return v * height_ / 480;
    return v * width_ / 640;
  }
  // Scale clamped to the 32-bit range.
  constexpr int32_t ScaleLogicalX(int32_t v) const { return Clamp32(Scale(v)); }
  constexpr int32_t ScaleLogicalY(int32_t v) const { return Clamp32(Scale(v)); }

  // An empty buffer keeps the design size rather than dividing by zero.
  constexpr int32_t LogicalWidth() const {
    if (!Wide() || height_ == 0) return 640;
    return Clamp32(int64_t{width_} * 480 / height_);
  }
  constexpr int32_t LogicalHeight() const {
    if (Wide() || width_ == 0) return 480;
    return Clamp32(int64_t{height_} * 640 / width_);
  }

  static constexpr int32_t Clamp32(int64_t v) {
    if (v > INT32_MAX) return INT32_MAX;
    if (v < INT32_MIN) return INT32_MIN;
    return static_cast<int32_t>(v);
  }

 private:
  int32_t width_;
  int32_t height_;
};
