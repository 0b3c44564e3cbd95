// Integer rectangles; Right and Bottom are exclusive.
#pragma once

#include <cstdint>

struct TRect {
  int32_t Left = 0;
  int32_t Top = 0;
  int32_t Right = 0;
  int32_t Bottom = 0;

  bool operator==(const TRect&) const = default;
};

inline TRect MakeRect(int32_t left, int32_t top, int32_t right,
                      int32_t bottom) {
  return TRect{left, top, right, bottom};
}

inline bool PointInRect(const TRect& r, int32_t x, int32_t y) {
  return r.Left <= x && x < r.Right && r.Top <= y && y < r.Bottom;
}

// r := the overlap of a and b, True when it is not empty; an empty overlap
// makes r all zero. a and b are copies, so r may be one of them.
bool IntersectRects(TRect& r, TRect a, TRect b);
