#include "app/resources/picture_fit.h"

#include <gtest/gtest.h>

TEST(PictureFitTest, FitsBelowTheButtonRow) {
  struct TCase {
    int32_t logicalWidth, logicalHeight, glyph, pictureWidth, pictureHeight;
    TPictureFit expected;
  };
  const TCase cases[] = {
      {640, 480, 10, 400, 300, {42, 64, 555, 416}},
      // The font's height reserves more than 64 only above 14.
      {640, 480, 20, 400, 300, {46, 70, 547, 410}},
      {640, 480, 14, 400, 300, {42, 64, 555, 416}},
      // Too wide: the width is the limit and the picture stands lower.
      {640, 480, 10, 1000, 100, {0, 416, 640, 64}},
      {853, 480, 10, 400, 300, {149, 64, 555, 416}},
      // A design size of zero is refused; a font too tall leaves nothing.
      {640, 480, 10, 0, 300, {0, 0, 0, 0}},
      {640, 480, 10, 400, -1, {0, 0, 0, 0}},
      {640, 480, 1000, 400, 300, {320, 480, 0, 0}},
      // Whatever a font file says, the reserve is at least 64 and never wraps.
      {640, 480, 2147483647, 400, 300, {320, 480, 0, 0}},
      {640, 480, 2147483600, 400, 300, {320, 480, 0, 0}},
      {640, 480, -2147483647 - 1, 400, 300, {42, 64, 555, 416}},
  };
  for (const TCase& c : cases) {
    EXPECT_EQ(FitPicture(c.logicalWidth, c.logicalHeight, c.glyph, c.pictureWidth, c.pictureHeight), c.expected)
        << c.logicalWidth << " " << c.glyph << " " << c.pictureWidth;
  }
}

TEST(PictureFitTest, ScalesToTheBackBuffer) {
  // 1280 x 720 is wider than 4:3: the factor is 720 / 480 and the logical
  // width 853.
  const TPictureFit wide = FitPictureToBuffer(FitPicture(853, 480, 10, 400, 300), 1280, 720);
  EXPECT_EQ(wide, (TPictureFit{224, 96, 832, 624}));
  // 1024 x 768: factor 1024 / 640.
  const TPictureFit normal = FitPictureToBuffer(FitPicture(640, 480, 10, 400, 300), 1024, 768);
  EXPECT_EQ(normal, (TPictureFit{68, 103, 888, 665}));
  // 800 x 800 is taller than 4:3: logical 640 x 640, factor 800 / 640, and
  // the picture is as wide as the buffer.
  const TPictureFit tall = FitPictureToBuffer(FitPicture(640, 640, 10, 400, 300), 800, 800);
  EXPECT_EQ(tall, (TPictureFit{0, 200, 800, 600}));
}
