/*
 * Checks space filling, trimming and ASCII upper-casing of byte strings.
 */
#include "core/lists/ansi_string.h"

#include <string>

#include <gtest/gtest.h>

namespace {

TEST(AnsiString, SpacesTrimAndUpperCase) {
  EXPECT_EQ(SpaceString(3), "   ");
  EXPECT_EQ(SpaceString(0), "");
  EXPECT_EQ(SpaceString(-2), "");
  EXPECT_EQ(TrimSpacesAnsi("  key = v  "), "key = v");
  EXPECT_EQ(TrimSpacesAnsi("    "), "");
  EXPECT_EQ(TrimSpacesAnsi("\tx\t"), "\tx\t");
  // The neighbours of a to z and bytes above 127 stay unchanged.
  EXPECT_EQ(UpperCaseAscii("abz{`AZ09\xE9\xC3\xA9"), "ABZ{`AZ09\xE9\xC3\xA9");
  EXPECT_EQ(UpperCaseAscii(""), "");
}

}  // namespace
