// The growth rule shared by every list: steps of a quarter above 64 items,
// of 16 above 8, else of 4.
#pragma once

#include <cstdint>

inline int32_t GrownListCapacity(int32_t capacity) {
  if (capacity > 64) return capacity + capacity / 4;
  if (capacity > 8) return capacity + 16;
  return capacity + 4;
}
