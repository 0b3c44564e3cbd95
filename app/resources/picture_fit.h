// Where the game device picture goes on the screen: as large as the space
// below the top button row allows, centred, standing on the bottom edge.
#pragma once

#include <cstdint>

struct TPictureFit {
  int32_t X = 0;
  int32_t Y = 0;
  int32_t W = 0;
  int32_t H = 0;
  bool operator==(const TPictureFit&) const = default;
};

// In logical units, for a picture designed pictureWidth x pictureHeight and
// a font of glyphHeight. A design size that is not positive gives all zero;
// a size that does not fit is 0, never negative.
TPictureFit FitPicture(int32_t logicalWidth, int32_t logicalHeight, int32_t glyphHeight, int32_t pictureWidth,
                       int32_t pictureHeight);

// FitPicture's size in back-buffer pixels (TLogicalScale's one factor for
// both axes), centred again on the back buffer and standing on its bottom.
TPictureFit FitPictureToBuffer(const TPictureFit& logical, int32_t backBufferWidth, int32_t backBufferHeight);
