#include "core/lists/unicode_string_list.h"

#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/fake_stream.h"

namespace {

std::vector<std::u16string> Lines(const TUnicodeStringList& list) {
  std::vector<std::u16string> lines;
  for (int32_t i = 0; i < list.Count(); ++i) lines.push_back(list.Get(i));
  return lines;
}

using TLines = std::vector<std::u16string>;

TEST(UnicodeStringList, InsertPutDeleteKeepObjects) {
  int x = 0;
  int y = 0;
  TUnicodeStringList list;
  EXPECT_EQ(list.Add(u"b"), 0);
  EXPECT_EQ(list.AddObject(u"d", &x), 1);
  list.Insert(0, u"a");
  list.Insert(2, u"c");
  EXPECT_EQ(Lines(list), (TLines{u"a", u"b", u"c", u"d"}));
  EXPECT_EQ(list.GetObject(0), nullptr);
  EXPECT_EQ(list.GetObject(3), &x);
  list.Put(3, u"D");
  EXPECT_EQ(list.GetObject(3), &x);
  list.PutObject(1, &y);
  list.Delete(0);
  EXPECT_EQ(Lines(list), (TLines{u"b", u"c", u"D"}));
  EXPECT_EQ(list.GetObject(0), &y);
  EXPECT_EQ(list.GetObject(2), &x);

  TUnicodeStringList copy;
  copy.Add(u"first");
  copy.AddStrings(list);
  EXPECT_EQ(Lines(copy), (TLines{u"first", u"b", u"c", u"D"}));
  EXPECT_EQ(copy.GetObject(1), &y);
  EXPECT_EQ(copy.UpdateCount(), 0);
  copy.AddStrings(copy);
  EXPECT_EQ(copy.Count(), 8);
  EXPECT_EQ(copy.Get(7), u"D");

  list.Clear();
  EXPECT_EQ(list.Count(), 0);
  EXPECT_EQ(list.Capacity(), 0);
}

TEST(UnicodeStringList, SetTextSplitsAtEveryLineEnd) {
  const struct {
    std::u16string text;
    TLines lines;
  } cases[] = {
      {u"", {}},
      {u"a\r\nb\n", {u"a", u"b"}},
      {u"a\r\n", {u"a"}},
      {std::u16string(u"a\0b", 3), {u"a"}},
      {std::u16string(u"\0a", 2), {}},
      {u"a\rb", {u"a", u"b"}},
      {u"a\n\rb", {u"a", u"", u"b"}},
      {u"a\r\r\nb", {u"a", u"", u"b"}},
      {u"\r\n", {u""}},
      {u"\n\n", {u"", u""}},
      {u"no end", {u"no end"}},
      {u" x \t", {u" x \t"}},
  };
  for (const auto& c : cases) {
    TUnicodeStringList list;
    list.Add(u"old");
    list.SetText(c.text);
    EXPECT_EQ(Lines(list), c.lines) << testing::PrintToString(c.text);
    EXPECT_EQ(list.UpdateCount(), 0);
  }
}

TEST(UnicodeStringList, GetTextEndsEveryLine) {
  TUnicodeStringList list;
  EXPECT_EQ(list.GetText(), u"");
  list.Add(u"a");
  list.Add(u"");
  list.Add(u"b");
  EXPECT_EQ(list.GetText(), u"a\r\n\r\nb\r\n");
  TUnicodeStringList back;
  back.SetText(list.GetText());
  EXPECT_EQ(Lines(back), Lines(list));
}

TEST(UnicodeStringList, LoadFromStreamDetectsTheByteOrderMark) {
  const struct {
    std::vector<uint8_t> bytes;
    TLines lines;
  } cases[] = {
      {{}, {}},
      {{0xEF, 0xBB, 0xBF}, {}},
      {{0xEF, 0xBB, 0xBF, 'h', 0xC3, 0xA9, '\r', '\n', 'x'}, {u"h\u00E9", u"x"}},
      {{0xFF, 0xFE, 0x41, 0x00}, {u"A"}},
      {{0xFE, 0xFF, 0x00, 0x41}, {u"A"}},
      {{0xFF, 0xFE}, {}},
      {{0xFF, 0xFE, 0x41}, {}},  // the odd byte is not used
      {{0xFF, 0xFE, 0x41, 0x00, 0x42}, {u"A"}},
      {{0xFE, 0xFF, 0x20, 0xAC, 0x00, 0x0A, 0xD8, 0x3D, 0xDE, 0x00},
       {u"\u20AC", u"\xD83D\xDE00"}},
      {{0xFF, 0xFE, 0xAC, 0x20, 0x0D, 0x00}, {u"\u20AC"}},
      // No mark: read from the first byte in the system encoding.
      {{'A', 'B'}, {u"AB"}},
      {{'A'}, {u"A"}},
      {{0xEF, 0xBB}, {u"\xFFFD\xFFFD"}},
      {{0xEF, 0xBB, 'x'}, {u"\xFFFD\xFFFDx"}},
      {{0xC3, 0xA9, '\n'}, {u"\u00E9"}},
  };
  for (const auto& c : cases) {
    TFakeStream stream(c.bytes);
    TUnicodeStringList list;
    list.Add(u"old");
    EXPECT_TRUE(list.LoadFromStream(stream)) << testing::PrintToString(c.bytes);
    EXPECT_EQ(Lines(list), c.lines) << testing::PrintToString(c.bytes);
    EXPECT_EQ(list.UpdateCount(), 0);
  }
}

TEST(UnicodeStringList, LoadFromStreamStartsAtTheCurrentPosition) {
  TFakeStream stream({'s', 'k', 'i', 'p', 0xFF, 0xFE, 'o', 0, 'k', 0});
  ASSERT_TRUE(stream.SetPosition(4));
  TUnicodeStringList list;
  ASSERT_TRUE(list.LoadFromStream(stream));
  EXPECT_EQ(Lines(list), (TLines{u"ok"}));
}

TEST(UnicodeStringList, FailedSeekOrReadKeepsTheOldLines) {
  const std::vector<uint8_t> text = {'a', 'b', 'c', '\n', 'd'};
  // The seek back over the three bytes looked at, and the read of the text.
  const TFakeOp ops[] = {TFakeOp::kSeek, TFakeOp::kRead};
  const int calls[] = {1, 2};
  for (int k = 0; k < 2; ++k) {
    TFakeStream stream(text);
    stream.FailCall(ops[k], calls[k]);
    TUnicodeStringList list;
    list.Add(u"old");
    EXPECT_FALSE(list.LoadFromStream(stream)) << k;
    EXPECT_EQ(Lines(list), (TLines{u"old"}));
    EXPECT_EQ(list.UpdateCount(), 0);
  }
}

TEST(UnicodeStringList, ShortReadsStillFindTheMark) {
  TFakeStream stream({0xFE, 0xFF, 0x00, 0x41, 0x00, 0x42});
  stream.ShortenRead(1, 1);
  TUnicodeStringList list;
  ASSERT_TRUE(list.LoadFromStream(stream));
  EXPECT_EQ(Lines(list), (TLines{u"AB"}));
}

}  // namespace
