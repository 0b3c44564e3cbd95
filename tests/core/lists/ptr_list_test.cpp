/*
 * Checks order, removal, growth and sorting of a list of pointers. The pointers refer to local
 * objects, and results are compared by address, so equal values cannot hide a wrong entry.
 */
#include "core/lists/ptr_list.h"

#include <vector>

#include <gtest/gtest.h>

namespace {

TEST(PtrList, AddGetDeleteKeepOrder) {
  int v[4] = {0, 1, 2, 3};
  TPtrList list;
  for (int& x : v) list.Add(&x);
  EXPECT_EQ(list.Count(), 4);
  list.Delete(1);
  ASSERT_EQ(list.Count(), 3);
  EXPECT_EQ(list.Get(0), &v[0]);
  EXPECT_EQ(list.Get(1), &v[2]);
  EXPECT_EQ(list.Get(2), &v[3]);
  EXPECT_EQ(list.Add(&v[1]), 3);
}

// The same pointer may be stored twice; a is added at 0 and 2, and the second one moves down to 1
// after the removal.
TEST(PtrList, RemoveTakesOnlyTheFirstEqualPointer) {
  int a = 0;
  int b = 0;
  int absent = 0;
  TPtrList list;
  list.Add(&a);
  list.Add(&b);
  list.Add(&a);
  EXPECT_EQ(list.Remove(&absent), -1);
  EXPECT_EQ(list.Count(), 3);
  EXPECT_EQ(list.Remove(&a), 0);
  ASSERT_EQ(list.Count(), 2);
  EXPECT_EQ(list.Get(0), &b);
  EXPECT_EQ(list.Get(1), &a);
  EXPECT_EQ(list.IndexOf(&a), 1);
}

TEST(PtrList, GrowsByTheListRuleAndClearFreesTheArray) {
  int item = 0;
  TPtrList list;
  std::vector<int> capacities;
  for (int i = 0; i < 101; ++i) {
    list.Add(&item);
    if (capacities.empty() || capacities.back() != list.Capacity()) {
      capacities.push_back(list.Capacity());
    }
  }
  // The step is 4 up to a capacity of 8, then 16 up to 64, then a quarter rounded down: 76 + 19 =
  // 95 and 95 + 23 = 118.
  EXPECT_EQ(capacities, (std::vector<int>{4, 8, 12, 28, 44, 60, 76, 95, 118}));
  list.Clear();
  EXPECT_EQ(list.Count(), 0);
  EXPECT_EQ(list.Capacity(), 0);
}

TEST(PtrList, SortUsesTheListsQuicksort) {
  struct TEntry {
    int key;
    char id;
  };
  TEntry entries[] = {{1, 'a'}, {1, 'b'}, {0, 'c'}};
  TTypedPtrList<TEntry> list;
  for (TEntry& e : entries) list.Add(&e);
  int calls = 0;
  list.Sort([&calls](const TEntry* x, const TEntry* y) {
    ++calls;
    return x->key - y->key;
  });
  std::string order;
  for (int i = 0; i < list.Count(); ++i) order += list.Get(i)->id;
  // Pivot b: c and a swap, then b meets itself; the tie keeps b before a.
  EXPECT_EQ(order, "cba");
  EXPECT_GT(calls, 0);

  TTypedPtrList<TEntry> single;
  single.Add(&entries[0]);
  calls = 0;
  // A comparison of the item with itself would raise the counter.
  single.Sort([&calls](const TEntry*, const TEntry*) { return ++calls; });
  EXPECT_EQ(calls, 0);
}

}  // namespace
