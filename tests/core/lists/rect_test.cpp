/*
 * Checks rectangles whose left and top edges belong to them and whose right and bottom edges do
 * not.
 */
#include "core/lists/rect.h"

#include <gtest/gtest.h>

namespace {

TEST(Rect, PointInRectExcludesRightAndBottom) {
  const TRect r = MakeRect(1, 2, 4, 6);
  EXPECT_EQ(r.Left, 1);
  EXPECT_EQ(r.Top, 2);
  EXPECT_EQ(r.Right, 4);
  EXPECT_EQ(r.Bottom, 6);
  EXPECT_TRUE(PointInRect(r, 1, 2));
  EXPECT_TRUE(PointInRect(r, 3, 5));
  EXPECT_FALSE(PointInRect(r, 4, 5));
  EXPECT_FALSE(PointInRect(r, 3, 6));
  EXPECT_FALSE(PointInRect(r, 0, 3));
  // With equal edges no point is inside, not even the corner.
  EXPECT_FALSE(PointInRect(MakeRect(0, 0, 0, 0), 0, 0));
}

// Rectangles that merely touch, such as right 10 against left 10, do not overlap, and neither does
// one without width.
TEST(Rect, IntersectRectsGivesTheOverlapOrAllZero) {
  const struct {
    TRect a, b, result;
    bool overlaps;
  } cases[] = {
      {{0, 0, 10, 10}, {5, 5, 20, 20}, {5, 5, 10, 10}, true},
      {{0, 0, 10, 10}, {10, 0, 20, 10}, {0, 0, 0, 0}, false},
      {{0, 0, 10, 10}, {0, 10, 10, 20}, {0, 0, 0, 0}, false},
      {{0, 0, 10, 10}, {2, 20, 8, 30}, {0, 0, 0, 0}, false},
      {{0, 0, 10, 10}, {2, 3, 4, 5}, {2, 3, 4, 5}, true},
      {{-5, -5, 5, 5}, {-10, 0, 0, 10}, {-5, 0, 0, 5}, true},
      {{3, 3, 3, 9}, {0, 0, 10, 10}, {0, 0, 0, 0}, false},
  };
  for (const auto& c : cases) {
    // Starts with sevens so that an all-zero result proves the rectangle was written.
    TRect r = MakeRect(7, 7, 7, 7);
    EXPECT_EQ(IntersectRects(r, c.a, c.b), c.overlaps);
    EXPECT_EQ(r, c.result);
  }
  // The result may be one of the inputs.
  TRect r = MakeRect(0, 0, 10, 10);
  // Left is max(0, 5), top max(0, -5), right min(10, 15) and bottom min(10, 5).
  EXPECT_TRUE(IntersectRects(r, r, MakeRect(5, -5, 15, 5)));
  EXPECT_EQ(r, MakeRect(5, 0, 10, 5));
}

}  // namespace
