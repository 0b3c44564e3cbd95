// A segment map entry: what one segment of an engine shows and roughly where
// it sits on the LCD. Tests read the maps; the content generator places the
// segment pictures of our own devices by them.
#pragma once

#include <cstdint>
#include <string_view>

struct TSegmentInfo {
  std::string_view Name;   // short name of what the segment shows
  std::string_view Group;  // segments drawn together ("chute 0", "digit 1")
  int8_t Row;              // 0 top, 1 middle, 2 bottom of the LCD; -1 not said
  int8_t Column;           // 0 left, 1 middle, 2 right of the LCD; -1 not said
  int8_t Order;            // place within its group (egg position, digit cell); -1 none
};
