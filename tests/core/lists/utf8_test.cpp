#include "core/lists/utf8.h"

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

struct TDecodeCase {
  std::string bytes;
  std::u16string units;
};

TEST(Utf8ToUtf16, DecodesWithItsFixedLeniencies) {
  const TDecodeCase cases[] = {
      {"", u""},
      {"AZ\x7f", u"AZ\x7f"},
      {std::string("a\0b", 3), std::u16string(u"a\0b", 3)},
      {"\xC3\xA9", u"\u00E9"},
      {"\xF0\x9F\x98\x80", u"\xD83D\xDE00"},
      {"\xEF\xBF\xBF", u"\xFFFF"},
      {"\xF4\x8F\xBF\xBF", u"\xDBFF\xDFFF"},
      // A bad continuation byte ends the sequence and is decoded again.
      {"\xC3\x41\x42", u"\xFFFD\x41\x42"},
      {"\xE0\xA0\x41", u"\xFFFD\x41"},
      {"\xF0\x9F\x98\x41", u"\xFFFD\x41"},
      // Overlong forms: the lead alone, then each stray continuation byte.
      {"\xE0\x80\x80", u"\xFFFD\xFFFD\xFFFD"},
      {"\xF0\x80\x80\x80", u"\xFFFD\xFFFD\xFFFD\xFFFD"},
      {"\xC0\x80", u"\xFFFD\xFFFD"},
      {"\xC1\xBF", u"\xFFFD\xFFFD"},
      // Encoded surrogates pass through as single units.
      {"\xED\xA0\x80", u"\xD800"},
      {"\xED\xA0\x80\xED\xB0\x80", u"\xD800\xDC00"},
      // Values of 0x110000 and above: one U+FFFD for the whole sequence.
      {"\xF4\x90\x80\x80", u"\xFFFD"},
      {"\xF5\x80\x80\x80", u"\xFFFD"},
      {"\xF8\x88\x80\x80\x80", u"\xFFFD"},
      {"\xFC\x84\x80\x80\x80\x80x", u"\xFFFDx"},
      {"\xF8\x87\x80\x80\x80", u"\xFFFD\xFFFD\xFFFD\xFFFD\xFFFD"},
      {"\xFC\x83\x80\x80\x80\x80", u"\xFFFD\xFFFD\xFFFD\xFFFD\xFFFD\xFFFD"},
      // Stray and impossible bytes.
      {"\x80", u"\xFFFD"},
      {"\xFE\xFF", u"\xFFFD\xFFFD"},
      // A lead byte with too few bytes after it is consumed alone.
      {"a\xC3", u"a\xFFFD"},
      {"\xE2\x82", u"\xFFFD\xFFFD"},
      {"\xF0\x9F\x98", u"\xFFFD\xFFFD\xFFFD"},
      {"\xE2\x82\xAC", u"\u20AC"},
  };
  for (const TDecodeCase& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.bytes));
    EXPECT_EQ(Utf8ToUtf16(c.bytes), c.units);
  }
}

// A strict reference encoder, run on random scalar values, must decode back.
TEST(Utf8ToUtf16, DecodesEveryValidScalarSequence) {
  std::mt19937 random(12345);
  std::uniform_int_distribution<uint32_t> pick(0, 0x10FFFF - 0x800);
  for (int round = 0; round < 200; ++round) {
    std::string bytes;
    std::u16string expected;
    for (int n = 0; n < 20; ++n) {
      uint32_t v = pick(random);
      if (v >= 0xD800) v += 0x800;  // skip the surrogate range
      if (v < 0x80) {
        bytes += static_cast<char>(v);
      } else if (v < 0x800) {
        bytes += static_cast<char>(0xC0 | (v >> 6));
        bytes += static_cast<char>(0x80 | (v & 0x3F));
      } else if (v < 0x10000) {
        bytes += static_cast<char>(0xE0 | (v >> 12));
        bytes += static_cast<char>(0x80 | ((v >> 6) & 0x3F));
        bytes += static_cast<char>(0x80 | (v & 0x3F));
      } else {
        bytes += static_cast<char>(0xF0 | (v >> 18));
        bytes += static_cast<char>(0x80 | ((v >> 12) & 0x3F));
        bytes += static_cast<char>(0x80 | ((v >> 6) & 0x3F));
        bytes += static_cast<char>(0x80 | (v & 0x3F));
      }
      if (v < 0x10000) {
        expected += static_cast<char16_t>(v);
      } else {
        expected += static_cast<char16_t>(0xD800 + ((v - 0x10000) >> 10));
        expected += static_cast<char16_t>(0xDC00 + ((v - 0x10000) & 0x3FF));
      }
    }
    ASSERT_EQ(Utf8ToUtf16(bytes), expected);
    ASSERT_EQ(Utf16ToUtf8(expected), bytes);
  }
}

TEST(Utf16ToUtf8, WritesLoneSurrogatesSoTheyDecodeBack) {
  const std::u16string lone[] = {u"\xD800", u"a\xDC00z", u"\xDBFF\xDBFF",
                                 u"\xDE00\xD83D"};
  for (const std::u16string& text : lone) {
    EXPECT_EQ(Utf8ToUtf16(Utf16ToUtf8(text)), text);
  }
  EXPECT_EQ(Utf16ToUtf8(u"\xD800"), "\xED\xA0\x80");
  EXPECT_EQ(Utf16ToUtf8(u"\xD83D\xDE00"), "\xF0\x9F\x98\x80");
}

}  // namespace
