/*
 * Pins down the exact behaviour of the quicksort, not just that its output is sorted. Items with
 * equal keys carry different ids, so the tests can see the order in which ties come out, and
 * TRecordingSort also logs which pairs are compared. Further tests cover tiny inputs, random
 * values and elements that can be moved but not copied.
 */
#include "core/lists/quick_sort.h"

#include <algorithm>
#include <memory>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

namespace {

struct TItem {
  int key;
  char id;
};

// Sorts items by key and records every comparison as "<id><id>".
struct TRecordingSort {
  std::vector<std::string> calls;

  std::string Run(std::vector<TItem>& items) {
    std::vector<TItem*> pointers;
    for (TItem& item : items) pointers.push_back(&item);
    // Only the pointers are rearranged; the caller's items stay where they are, so the result is
    // returned as a string of ids.
    QuickSort(std::span<TItem*>(pointers), [this](TItem* a, TItem* b) {
      calls.push_back(std::string{a->id, b->id});
      return a->key - b->key;
    });
    std::string order;
    for (const TItem* item : pointers) order += item->id;
    return order;
  }
};

// Worked out by hand from the partition steps: equal keys come out in this
// order, which no library sort reproduces.
TEST(QuickSort, LeavesEqualKeysInItsOwnOrder) {
  // Both scans stop at keys equal to the pivot, so ties are swapped: "ab" becomes "ba", and in
  // "abc" the ends swap while the pivot b meets itself.
  const struct {
    std::string ids;
    std::string order;
  } cases[] = {
      {"ab", "ba"},
      {"abc", "cba"},
      {"abcd", "cdab"},
      {"abcde", "decab"},
  };
  for (const auto& c : cases) {
    std::vector<TItem> items;
    for (const char id : c.ids) items.push_back({7, id});
    TRecordingSort sort;
    EXPECT_EQ(sort.Run(items), c.order) << c.ids;
  }
}

// The first pass swaps a with d, then b with c, giving d c b a; the two halves then swap within
// themselves to c d and a b.
TEST(QuickSort, ComparesAgainstThePivotValueTakenOnce) {
  std::vector<TItem> items = {{7, 'a'}, {7, 'b'}, {7, 'c'}, {7, 'd'}};
  TRecordingSort sort;
  EXPECT_EQ(sort.Run(items), "cdab");
  // Pass 0..3 with pivot b, then 0..1 with pivot d, then 2..3 with pivot b.
  const std::vector<std::string> expected = {"ab", "db", "bb", "cb", "dd",
                                             "cd", "bb", "ab"};
  EXPECT_EQ(sort.calls, expected);
}

TEST(QuickSort, MixedKeysKeepTheirTieOrder) {
  // Keys 2 1 2 1: pivot 1 (b); worked out by hand.
  std::vector<TItem> items = {{2, 'a'}, {1, 'b'}, {2, 'c'}, {1, 'd'}};
  // First a and d swap and b meets itself, leaving d b c a; then c and a tie and swap.
  TRecordingSort sort;
  EXPECT_EQ(sort.Run(items), "dbac");
}

TEST(QuickSort, DoesNotCompareFewerThanTwoItems) {
  std::vector<TItem> one = {{1, 'a'}};
  TRecordingSort sort;
  EXPECT_EQ(sort.Run(one), "a");
  std::vector<TItem> none;
  EXPECT_EQ(sort.Run(none), "");
  EXPECT_TRUE(sort.calls.empty());
}

TEST(QuickSort, SortsRandomValues) {
  // The fixed seed repeats the same values on each run.
  std::mt19937 random(7);
  for (int size : {2, 3, 10, 100, 1000}) {
    std::vector<int> values(static_cast<size_t>(size));
    // The narrow range forces duplicates in the larger sizes: 1000 values share 335 numbers. It
    // also keeps the subtraction in the comparison from overflowing.
    std::uniform_int_distribution<int> pick(0, size / 3 + 1);
    for (int& v : values) v = pick(random);
    std::vector<int> expected = values;
    std::sort(expected.begin(), expected.end());
    QuickSort(std::span<int>(values), [](int a, int b) { return a - b; });
    EXPECT_EQ(values, expected) << size;
  }
}

TEST(QuickSort, SortsOwningPointersThroughAProjection) {
  std::vector<std::unique_ptr<int>> values;
  for (int v : {5, 3, 9, 1}) values.push_back(std::make_unique<int>(v));
  // The projection hands the comparison plain pointers, since a unique_ptr cannot be copied. The
  // integers stay in place while their owners move, so such a pointer remains valid.
  QuickSort(
      std::span<std::unique_ptr<int>>(values),
      [](const int* a, const int* b) { return *a - *b; },
      [](const std::unique_ptr<int>& p) { return p.get(); });
  std::vector<int> order;
  for (const auto& p : values) order.push_back(*p);
  EXPECT_EQ(order, (std::vector<int>{1, 3, 5, 9}));
}

}  // namespace
