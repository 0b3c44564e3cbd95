/*
 * Stores strings in a vector while capacity_ follows the shared growth rule, not the vector's own.
 */
#include "core/lists/ansi_string_list.h"

#include <cassert>

#include "core/lists/list_growth.h"

int32_t TAnsiStringList::Add(std::string_view s) {
  if (Count() == capacity_) {
    // From an empty list the steps run 0, 4, 8, 12, 28, 44, 60, 76, 95.
    capacity_ = GrownListCapacity(capacity_);
    items_.reserve(static_cast<size_t>(capacity_));
  }
  items_.emplace_back(s);
  return Count() - 1;
}

const std::string& TAnsiStringList::Get(int32_t index) const {
  assert(index >= 0 && index < Count());
  return items_[static_cast<size_t>(index)];
}

void TAnsiStringList::Clear() {
  items_ = {};
  capacity_ = 0;
}
