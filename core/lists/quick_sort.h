// The one quicksort every sorted collection uses. It is not stable, and the
// order in which equal items end up is part of the program's behaviour (it
// decides which of two equal packs comes first), so it must not be replaced
// by a library sort.
#pragma once

#include <cassert>
#include <cstdint>
#include <functional>
#include <span>
#include <type_traits>
#include <utility>

// Sorts items[left..right] in place. `compare(a, b)` returns < 0, 0 or > 0
// for two projected values; `project` turns an item into the value compared
// (a raw pointer for a std::unique_ptr, say). The pivot is the projected
// value of the middle item, taken once per pass. Compare must be a
// consistent order: the pivot is the only sentinel of the inner scans.
template <typename T, typename Compare, typename Project = std::identity>
void QuickSortRange(std::span<T> items, int32_t left, int32_t right,
                    Compare& compare, Project& project) {
  using TKey = std::decay_t<std::invoke_result_t<Project&, T&>>;
  int32_t i = 0;
  do {
    i = left;
    int32_t j = right;
    const TKey pivot = std::invoke(project, items[(left + right) >> 1]);
    do {
      while (compare(std::invoke(project, items[i]), pivot) < 0) ++i;
      while (compare(std::invoke(project, items[j]), pivot) > 0) --j;
      assert(i >= left && i <= right + 1 && j >= left - 1 && j <= right);
      if (i <= j) {
        using std::swap;
        swap(items[i], items[j]);
        ++i;
        --j;
      }
    } while (i <= j);
    if (left < j) QuickSortRange(items, left, j, compare, project);
    left = i;
  } while (i < right);
}

// Sorts the whole span; fewer than two items are left alone and compare is
// never called.
template <typename T, typename Compare, typename Project = std::identity>
void QuickSort(std::span<T> items, Compare compare, Project project = {}) {
  if (items.size() < 2) return;
  QuickSortRange(items, 0, static_cast<int32_t>(items.size() - 1), compare,
                 project);
}
