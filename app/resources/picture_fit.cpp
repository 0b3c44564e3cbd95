// The fitting of the game device picture.
#include "app/resources/picture_fit.h"

#include <algorithm>

#include "app/resources/logical_scale.h"
#include "core/lists/int_math.h"

// Height decides first, and width takes over if the result is too wide. With 640 x 480, glyph
// height 30 and a 400 x 200 picture, H is 400 and W 800; W is then cut to 640, which gives H 320,
// X 0 and Y 160.
TPictureFit FitPicture(int32_t logicalWidth, int32_t logicalHeight, int32_t glyphHeight, int32_t pictureWidth,
                       int32_t pictureHeight) {
  if (pictureWidth <= 0 || pictureHeight <= 0) return {};
  TPictureFit fit;
  // The glyph height comes from the font file: summed in 64 bits.
  const int64_t reserved = std::max<int64_t>(int64_t{glyphHeight} + 50, 64);
  fit.H = static_cast<int32_t>(std::max<int64_t>(0, logicalHeight - reserved));
  fit.W = MulDiv(fit.H, pictureWidth, pictureHeight);
  if (fit.W > logicalWidth || fit.W < 0) {
    fit.W = IntMax(0, logicalWidth);
    fit.H = IntMax(0, MulDiv(fit.W, pictureHeight, pictureWidth));
  }
  fit.X = (logicalWidth - fit.W) / 2;
  fit.Y = logicalHeight - fit.H;
  return fit;
}

TPictureFit FitPictureToBuffer(const TPictureFit& logical, int32_t backBufferWidth, int32_t backBufferHeight) {
  const TLogicalScale scale(backBufferWidth, backBufferHeight);
  TPictureFit fit;
  fit.W = scale.ScaleLogicalX(logical.W);
  fit.H = scale.ScaleLogicalY(logical.H);
  // The position is worked out anew from the scaled size, so truncation cannot lift the picture
  // off the bottom edge.
  fit.X = (backBufferWidth - fit.W) / 2;
  fit.Y = backBufferHeight - fit.H;
  return fit;
}
