/*
 * Intersects two rectangles by taking the larger of the near edges and the smaller of the far
 * ones.
 */
#include "core/lists/rect.h"

#include "core/lists/int_math.h"

bool IntersectRects(TRect& r, TRect a, TRect b) {
  r.Left = IntMax(a.Left, b.Left);
  r.Right = IntMin(a.Right, b.Right);
  // Edges that merely touch are no overlap: 0 to 10 and 10 to 20 give Left 10 and Right 10.
  if (r.Left < r.Right) {
    r.Top = IntMax(a.Top, b.Top);
    r.Bottom = IntMin(a.Bottom, b.Bottom);
    if (r.Top < r.Bottom) return true;
  }
  r = TRect{};
  return false;
}
