// A growable list of pointers it does not own.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "core/lists/quick_sort.h"

class TPtrList {
 public:
  TPtrList() = default;

  // Appends and returns the new item's index.
  int32_t Add(void* p);
  // No range check: callers keep 0 <= index < Count().
  void* Get(int32_t index) const;
  void Put(int32_t index, void* p);
  void Delete(int32_t index);
  // Deletes the first item equal to p; its former index, or -1.
  int32_t Remove(void* p);
  // Index of the first item equal to p, or -1.
  int32_t IndexOf(const void* p) const;
  // Empties the list and frees the array; the pointed-to things stay.
  void Clear();

  int32_t Count() const { return static_cast<int32_t>(items_.size()); }
  int32_t Capacity() const { return capacity_; }

  // compare(a, b) < 0, 0 or > 0; with fewer than two items it is not called.
  template <typename Compare>
  void Sort(Compare compare) {
    QuickSort(std::span<void*>(items_), compare);
  }

 private:
  std::vector<void*> items_;
  int32_t capacity_ = 0;
};

// The same list with the item type in its signatures.
template <typename T>
class TTypedPtrList {
 public:
  int32_t Add(T* p) { return list_.Add(p); }
  T* Get(int32_t index) const { return static_cast<T*>(list_.Get(index)); }
  void Put(int32_t index, T* p) { list_.Put(index, p); }
  void Delete(int32_t index) { list_.Delete(index); }
  int32_t Remove(T* p) { return list_.Remove(p); }
  int32_t IndexOf(const T* p) const { return list_.IndexOf(p); }
  void Clear() { list_.Clear(); }
  int32_t Count() const { return list_.Count(); }
  int32_t Capacity() const { return list_.Capacity(); }

  // compare(const T* a, const T* b) < 0, 0 or > 0.
  template <typename Compare>
  void Sort(Compare compare) {
    list_.Sort([&compare](void* a, void* b) {
      return compare(static_cast<const T*>(a), static_cast<const T*>(b));
    });
  }

 private:
  TPtrList list_;
};
