/*
 * Checks that a byte-string list appends in order, returns each index and empties on Clear.
 */
#include "core/lists/ansi_string_list.h"

#include <string>

#include <gtest/gtest.h>

namespace {

TEST(AnsiStringList, AddAppendsAndReturnsTheIndex) {
  TAnsiStringList list;
  EXPECT_EQ(list.Count(), 0);
  for (int i = 0; i < 70; ++i) {
    EXPECT_EQ(list.Add("line " + std::to_string(i)), i);
  }
  EXPECT_EQ(list.Add(std::string("a\0b", 3)), 70);
  EXPECT_EQ(list.Count(), 71);
  EXPECT_EQ(list.Get(0), "line 0");
  EXPECT_EQ(list.Get(69), "line 69");
  EXPECT_EQ(list.Get(70), std::string("a\0b", 3));
  // 71 entries need the step from 60 to 76.
  EXPECT_EQ(list.Capacity(), 76);
  list.Clear();
  EXPECT_EQ(list.Count(), 0);
}

}  // namespace
