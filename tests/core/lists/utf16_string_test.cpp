#include "core/lists/utf16_string.h"

#include <string>

#include <gtest/gtest.h>

namespace {

TEST(Utf16String, FindsUnitsByOneBasedPosition) {
  EXPECT_TRUE(Utf16StartsWith(u"", u""));
  EXPECT_TRUE(Utf16StartsWith(u"", u"abc"));
  EXPECT_TRUE(Utf16StartsWith(u"ab", u"abc"));
  EXPECT_TRUE(Utf16StartsWith(u"abc", u"abc"));
  EXPECT_FALSE(Utf16StartsWith(u"abcd", u"abc"));
  EXPECT_FALSE(Utf16StartsWith(u"AB", u"abc"));

  EXPECT_EQ(Utf16CharPos(u'/', u"a/b/c"), 2);
  EXPECT_EQ(Utf16LastCharPos(u'/', u"a/b/c"), 4);
  EXPECT_EQ(Utf16CharPos(u'/', u"abc"), 0);
  EXPECT_EQ(Utf16LastCharPos(u'/', u""), 0);
  EXPECT_EQ(Utf16CharPos(u'a', u"a"), 1);

  EXPECT_EQ(Utf16LastDelimiter(u"./", u"dir.x/name"), 6);
  EXPECT_EQ(Utf16LastDelimiter(u"./", u"dir/name.txt"), 9);
  EXPECT_EQ(Utf16LastDelimiter(u"./", u"name"), 0);
  EXPECT_EQ(Utf16LastDelimiter(u"", u"name"), 0);
  // U+0000 in the delimiters never matches a U+0000 of the text.
  EXPECT_EQ(Utf16LastDelimiter(std::u16string(u"\0.", 2),
                               std::u16string(u"a.b\0c", 5)),
            2);
}

TEST(Utf16String, ChangesCaseUnitByUnitInTheLocale) {
  EXPECT_EQ(Utf16UpperCase(u"abc\u00E9xyz"), u"ABC\u00C9XYZ");
  EXPECT_EQ(Utf16LowerCase(u"ABC\u00C9"), u"abc\u00E9");
  // No full case mapping: the length stays.
  EXPECT_EQ(Utf16UpperCase(u"\u00DF"), u"\u00DF");
  // A surrogate pair (U+10428, whose capital is U+10400) stays as it is.
  EXPECT_EQ(Utf16UpperCase(u"\xD801\xDC28"), u"\xD801\xDC28");
  EXPECT_EQ(Utf16UpperCase(u""), u"");
}

TEST(Utf16String, ComparesByTheLocalesCollation) {
  EXPECT_LT(Utf16CompareStr(u"abc", u"abd"), 0);
  EXPECT_GT(Utf16CompareStr(u"b", u"abc"), 0);
  EXPECT_EQ(Utf16CompareStr(u"", u""), 0);
  EXPECT_LT(Utf16CompareStr(u"", u"a"), 0);
  EXPECT_NE(Utf16CompareStr(u"abc", u"ABC"), 0);
  EXPECT_EQ(Utf16CompareText(u"abc", u"ABC"), 0);
  EXPECT_EQ(Utf16CompareText(u"\u00E9t\u00E9", u"\u00C9T\u00C9"), 0);
  // Surrogate pairs are compared as the code points they stand for, so
  // U+1F600 sorts after U+FFFD, as its UTF-16 units alone would not.
  EXPECT_GT(Utf16CompareStr(u"\xD83D\xDE00", u"\xFFFD"), 0);
}

TEST(Utf16String, TrimsOnlySpacesAndSwapsSlashes) {
  EXPECT_EQ(TrimSpaces(u"  a b  "), u"a b");
  EXPECT_EQ(TrimSpaces(u"   "), u"");
  EXPECT_EQ(TrimSpaces(u""), u"");
  EXPECT_EQ(TrimSpaces(u"\ta\t "), u"\ta\t");
  EXPECT_EQ(SlashesToBackslashes(u"a/b\\c/"), u"a\\b\\c\\");
  EXPECT_EQ(BackslashesToSlashes(u"a\\b/c\\"), u"a/b/c/");
}

}  // namespace
