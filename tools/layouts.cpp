/*
 * Makes an LCD of the fixed size with one empty shape per segment.
 */
#include "tools/layouts.h"

TLcdArt NewLcdArt(size_t segmentCount) {
  TLcdArt art;
  art.Width = kLcdWidth;
  art.Height = kLcdHeight;
  art.Segments.resize(segmentCount);
  return art;
}
