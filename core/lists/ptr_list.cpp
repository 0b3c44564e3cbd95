/*
 * Keeps untyped pointers in a vector and finds them by address, without looking at what they point
 * to. Add raises capacity_ in the shared growth steps, and Remove is IndexOf followed by Delete.
 */
#include "core/lists/ptr_list.h"

#include <cassert>

#include "core/lists/list_growth.h"

int32_t TPtrList::Add(void* p) {
  if (Count() == capacity_) {
    capacity_ = GrownListCapacity(capacity_);
    items_.reserve(static_cast<size_t>(capacity_));
  }
  items_.push_back(p);
  return Count() - 1;
}

void* TPtrList::Get(int32_t index) const {
  assert(index >= 0 && index < Count());
  return items_[static_cast<size_t>(index)];
}

void TPtrList::Put(int32_t index, void* p) {
  assert(index >= 0 && index < Count());
  items_[static_cast<size_t>(index)] = p;
}

void TPtrList::Delete(int32_t index) {
  assert(index >= 0 && index < Count());
  // Later items move down by one, so a loop that deletes while counting up must stay at the same
  // index. capacity_ does not shrink here.
  items_.erase(items_.begin() + index);
}

int32_t TPtrList::IndexOf(const void* p) const {
  for (size_t i = 0; i < items_.size(); ++i) {
    if (items_[i] == p) return static_cast<int32_t>(i);
  }
  return -1;
}

int32_t TPtrList::Remove(void* p) {
  const int32_t index = IndexOf(p);
  if (index >= 0) Delete(index);
  return index;
}

void TPtrList::Clear() {
  items_ = {};
  capacity_ = 0;
}
