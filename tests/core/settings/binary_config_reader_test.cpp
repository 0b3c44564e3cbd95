// The binary settings reader: little-endian fields in order, zeros and
// empty strings past the end, lengths bounded by the data.
#include "core/settings/binary_config_reader.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/streams/memory_stream.h"
#include "tests/support/fake_stream.h"

namespace {

enum class TField { kString, kShortString, kWord, kInteger, kBool };

struct TCase {
  const char* What;
  std::vector<uint8_t> Bytes;
  TField Field;
  std::string Text;  // for the string fields
  int64_t Number;    // for the others
};

const TCase kCases[] = {
    {"string", {5, 0, 0, 0, 'h', 'e', 'l', 'l', 'o'}, TField::kString, "hello", 0},
    {"empty string", {0, 0, 0, 0, 'x'}, TField::kString, "", 0},
    {"negative length", {0xFE, 0xFF, 0xFF, 0xFF, 'a', 'b'}, TField::kString, "", 0},
    {"length beyond the data",
     {0xFF, 0xFF, 0xFF, 0x7F, 'a', 'b', 'c', 'd'},
     TField::kString,
     "abcd",
     0},
    {"cut length", {5, 0}, TField::kString, "", 0},
    {"short string", {3, 'a', 'b', 'c'}, TField::kShortString, "abc", 0},
    {"empty short string", {0, 'a'}, TField::kShortString, "", 0},
    {"cut short string", {5, 'a', 'b'}, TField::kShortString, std::string("ab\0\0\0", 5), 0},
    {"short string at the end", {}, TField::kShortString, "", 0},
    {"longest short string", {}, TField::kShortString, std::string(255, 'z'), 0},
    {"word", {0x34, 0x12}, TField::kWord, "", 0x1234},
    {"largest word", {0xFF, 0xFF}, TField::kWord, "", 65535},
    {"cut word", {0x34}, TField::kWord, "", 0},
    {"integer", {0x78, 0x56, 0x34, 0x12}, TField::kInteger, "", 0x12345678},
    {"negative integer", {0xFE, 0xFF, 0xFF, 0xFF}, TField::kInteger, "", -2},
    {"cut integer", {1, 2}, TField::kInteger, "", 0},
    {"integer at the end", {}, TField::kInteger, "", 0},
    {"true", {2}, TField::kBool, "", 1},
    {"false", {0}, TField::kBool, "", 0},
    {"bool at the end", {}, TField::kBool, "", 0},
};

}  // namespace

TEST(BinaryConfigReaderTest, ReadsEachFieldAndZerosPastTheEnd) {
  for (const TCase& c : kCases) {
    std::vector<uint8_t> bytes = c.Bytes;
    if (c.Text.size() == 255) {
      bytes.assign(1, 255);
      bytes.insert(bytes.end(), 255, 'z');
    }
    TFakeStream stream(bytes);
    TBinaryConfigReader reader(stream);
    switch (c.Field) {
      case TField::kString:
        EXPECT_EQ(reader.ReadString("key", "default"), c.Text) << c.What;
        break;
      case TField::kShortString:
        EXPECT_EQ(reader.ReadShortString("key", "default"), c.Text) << c.What;
        break;
      case TField::kWord:
        EXPECT_EQ(reader.ReadWord("key", 7), c.Number) << c.What;
        break;
      case TField::kInteger:
        EXPECT_EQ(reader.ReadInteger("key", 7), c.Number) << c.What;
        break;
      case TField::kBool:
        EXPECT_EQ(reader.ReadBool("key", true), c.Number != 0) << c.What;
        break;
    }
  }
}

TEST(BinaryConfigReaderTest, ReadsFieldsInOrderIgnoringKeysAndGroups) {
  TFakeStream stream({2, 'o', 'k', 0xE8, 0x03, 0x00, 0x00, 0x00, 0x80, 1, 9});
  TBinaryConfigReader reader(stream);
  reader.BeginGroup("Artwork");
  EXPECT_EQ(reader.ReadShortString("Name", "x"), "ok");
  EXPECT_EQ(reader.ReadWord("Width", 0), 1000);
  reader.EndGroup("Artwork");
  EXPECT_EQ(reader.ReadInteger("", 0), -2147483647 - 1);
  EXPECT_TRUE(reader.ReadBool("", false));
  // One byte left: a word cannot be read, and nothing after it either.
  EXPECT_EQ(reader.ReadWord("", 5), 0);
  EXPECT_EQ(reader.ReadInteger("", 5), 0);
  EXPECT_EQ(reader.ReadShortString("", "x"), "");
}

TEST(BinaryConfigReaderTest, HugeStringLengthAllocatesOnlyWhatIsThere) {
  // A 2 GiB length over a few bytes: the string is what the stream holds.
  TMemoryDataStream stream;
  const uint8_t bytes[] = {0xFF, 0xFF, 0xFF, 0x7F, 'a', 'b', 'c'};
  stream.Write(bytes, sizeof bytes);
  stream.SetPosition(0);
  TBinaryConfigReader reader(stream);
  const std::string text = reader.ReadString("", "");
  EXPECT_EQ(text, "abc");
  EXPECT_LT(text.capacity(), 1024u);
}
