// Window geometry as the window tests print it in their failures.
#pragma once

#include <string>

#include "core/lists/rect.h"

// "left,top widthxheight".
inline std::string Text(const TRect& r) {
  return std::to_string(r.Left) + "," + std::to_string(r.Top) + " " + std::to_string(r.Right - r.Left) + "x" +
         std::to_string(r.Bottom - r.Top);
}

// A frame's sides: left, top, right, bottom.
inline std::string Sides(const TRect& f) {
  return std::to_string(f.Left) + "," + std::to_string(f.Top) + "," + std::to_string(f.Right) + "," +
         std::to_string(f.Bottom);
}
