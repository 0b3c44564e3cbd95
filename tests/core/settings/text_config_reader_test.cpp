// The settings reader: line splitting, trimming, the " = " separator,
// quoting and "#" escapes, numbers, groups and the size cap.
#include "core/settings/text_config_reader.h"

#include <string>

#include <gtest/gtest.h>

#include "core/streams/memory_stream.h"
#include "tests/support/fake_stream.h"

namespace {

TFakeStream StreamOf(const std::string& text) {
  return TFakeStream(std::vector<uint8_t>(text.begin(), text.end()));
}

constexpr int32_t kDefault = 77;

struct TIntegerCase {
  const char* What;
  std::string Text;
  std::string Key;
  int32_t Expected;
};

struct TStringCase {
  const char* What;
  std::string Text;
  std::string Expected;
};

}  // namespace

TEST(TextConfigReaderTest, ReadsIntegersWithTheFormatsQuirks) {
  const TIntegerCase cases[] = {
      {"key case is ignored", "VOLUME = 5\r\n", "volume", 5},
      {"no final line end", "Volume = 5", "Volume", 5},
      {"later line wins", "Volume = 1\r\nvolume = 2\r\n", "VOLUME", 2},
      {"negative", "Volume = -3\r\n", "Volume", -3},
      {"hexadecimal", "Volume = $10\r\n", "Volume", 16},
      {"malformed but present", "Volume = 12x\r\n", "Volume", 0},
      {"empty value", "Volume =  \r\n", "Volume", kDefault},
      {"equals sign without blanks", "Volume=5\r\n", "Volume", kDefault},
      {"line trimmed of blanks", "   Volume = 5   \r\n", "Volume", 5},
      {"tabs are not trimmed", "\tVolume = 5\r\n", "Volume", kDefault},
      {"blank inside the key", "Volume  = 5\r\n", "Volume", kDefault},
      {"...is part of the key", "Volume  = 5\r\n", "Volume ", 5},
      {"blank before the value", "Volume =  5\r\n", "Volume", 5},
      {"split at the first separator", "A = 1 = 2\r\n", "A", 0},
      {"LF ends a line", "Volume = 5\nFull = 1\n", "Volume", 5},
      {"LF: later keys are read", "Volume = 5\nFull = 1\n", "Full", 1},
      {"lone CR ends a line", "Volume = 5\rFull = 1\r\n", "Volume", 5},
      {"...and the next line is read", "Volume = 5\rFull = 1\r\n", "Full", 1},
      {"mixed line ends", "A = 1\r\nB = 2\nC = 3\rFull = 4", "Full", 4},
      {"LF CR is two line ends", "Volume = 5\n\rFull = 1", "Full", 1},
      {"END at the top is ignored", "END\r\nVolume = 5\r\nend\r\n", "Volume", 5},
      {"grouped key is not at the top", "GROUP Video\r\nVolume = 5\r\nEND\r\n", "Volume", kDefault},
      {"bare GROUP is no group", "GROUP\r\nVolume = 5\r\n", "Volume", 5},
      {"empty lines", "\r\n\r\nVolume = 5\r\n\r\n", "Volume", 5},
      {"empty file", "", "Volume", kDefault},
  };
  for (const TIntegerCase& c : cases) {
    TFakeStream stream = StreamOf(c.Text);
    TTextConfigReader reader(stream);
    EXPECT_EQ(reader.ReadInteger(c.Key, kDefault), c.Expected) << c.What;
  }
}

TEST(TextConfigReaderTest, ReadsStringsWithoutTheirFirstAndLastCharacter) {
  const TStringCase cases[] = {
      {"quoted", "Name = \"abc\"", "abc"},
      {"unquoted loses two characters", "Name = abc", "b"},
      {"two quotes", "Name = \"\"", ""},
      {"one character", "Name = x", ""},
      {"inner blanks stay", "Name = \"  a b  \"", "  a b  "},
      {"escaped hash", "Name = \"a##b\"", "a#b"},
      {"two digits", "Name = \"#65#09#99\"", "A\tc"},
      {"one digit, then the end", "Name = \"#6\"", "6"},
      {"hash before a letter is dropped", "Name = \"#x1\"", "x1"},
      {"hash before one digit and a letter", "Name = \"#6z\"", "6z"},
      {"final hash stays", "Name = \"a#\"", "a#"},
      {"quotes inside stay", "Name = \"say \"hi\"\"", "say \"hi\""},
      {"high bytes stay", "Name = \"caf\xc3\xa9\"", "caf\xc3\xa9"},
      {"missing key", "Other = \"x\"", "default"},
  };
  for (const TStringCase& c : cases) {
    TFakeStream stream = StreamOf(c.Text);
    TTextConfigReader reader(stream);
    EXPECT_EQ(reader.ReadString("name", "default"), c.Expected) << c.What;
  }
}

TEST(TextConfigReaderTest, ReadsBooleansAndWordsAsNumbers) {
  TFakeStream stream = StreamOf(
      "On = 1\r\nOff = 0\r\nTwo = 2\r\nWord = yes\r\nBig = 65535\r\nTooBig = 65536\r\n"
      "Long = \"" +
      std::string(300, 'x') + "\"\r\n");
  TTextConfigReader reader(stream);
  EXPECT_TRUE(reader.ReadBool("On", false));
  EXPECT_FALSE(reader.ReadBool("Off", true));
  EXPECT_TRUE(reader.ReadBool("Two", false));
  EXPECT_FALSE(reader.ReadBool("Word", true));
  EXPECT_TRUE(reader.ReadBool("Missing", true));
  EXPECT_EQ(reader.ReadWord("Big", 1), 65535);
  EXPECT_EQ(reader.ReadWord("TooBig", 1), 0);
  EXPECT_EQ(reader.ReadWord("Missing", 1), 1);
  EXPECT_EQ(reader.ReadShortString("Long", ""), std::string(255, 'x'));
  EXPECT_EQ(reader.ReadShortString("Missing", "d"), "d");
}

TEST(TextConfigReaderTest, GroupsNestAndShareTheirNameSpaceWithKeys) {
  TFakeStream stream = StreamOf(
      "Video = 3\r\n"
      "GROUP VIDEO\r\n"
      "  Mode = 1\r\n"
      "  group  Two Words\r\n"
      "    Deep = 9\r\n"
      "  END\r\n"
      "END\r\n"
      "END\r\n"
      "Top = 4\r\n");
  TTextConfigReader reader(stream);
  // The key and the group are one node: the group line found the key.
  EXPECT_EQ(reader.ReadInteger("video", 0), 3);
  reader.BeginGroup("video");
  EXPECT_EQ(reader.ReadInteger("MODE", 0), 1);
  EXPECT_EQ(reader.ReadInteger("Top", -1), -1);
  // Blanks after "GROUP " belong to the name; the name keeps its case.
  reader.BeginGroup(" two words");
  EXPECT_EQ(reader.ReadInteger("Deep", 0), 9);
  reader.EndGroup("anything");
  reader.EndGroup("");
  reader.EndGroup("");  // at the top nothing changes
  EXPECT_EQ(reader.ReadInteger("Top", 0), 4);

  // An unknown group is added empty and can be left again.
  reader.BeginGroup("Sound");
  EXPECT_EQ(reader.ReadInteger("Top", -1), -1);
  reader.EndGroup("Sound");
  EXPECT_EQ(reader.ReadInteger("Top", -1), 4);

  const auto& nodes = reader.Nodes();
  ASSERT_GE(nodes.size(), 5u);
  EXPECT_EQ(nodes[1].Name, "Video");
  EXPECT_EQ(nodes[3].Name, " Two Words");
}

TEST(TextConfigReaderTest, LoadsFromThePositionAndSplitsCrLfAcrossReadChunks) {
  // The CR of the long line is the last byte of the first 16384-byte read,
  // its LF the first byte of the next.
  const std::string text = "Pad = \"" + std::string(16383 - 8, 'x') + "\"\r\nVolume = 5\r\n";
  ASSERT_EQ(text.find("\r\n"), 16383u);
  TFakeStream stream = StreamOf("skipped\r\n" + text);
  stream.SetPosition(9);
  TTextConfigReader reader(stream);
  EXPECT_EQ(reader.ReadInteger("Volume", 0), 5);
  EXPECT_EQ(reader.ReadString("Pad", "").size(), 16383u - 8);
  EXPECT_EQ(reader.ReadString("skipped", "none"), "none");

  // Reads that come up short change nothing.
  TFakeStream trickle = StreamOf(text);
  trickle.SetReadChunk(7);
  EXPECT_EQ(TTextConfigReader(trickle).ReadInteger("Volume", 0), 5);
}

// A CR that ends one 16384-byte read and the LF that starts the next are
// one line end: no empty line between them.
TEST(TextConfigReaderTest, ACrLfAcrossReadChunksIsOneLineEnd) {
  const std::string text = "Pad = \"" + std::string(16383 - 8, 'x') + "\"\r\nVolume = 5\n";
  ASSERT_EQ(text.find('\r'), 16383u);
  TFakeStream stream = StreamOf(text);
  TTextConfigReader reader(stream);
  EXPECT_EQ(reader.ReadInteger("Volume", 0), 5);
  ASSERT_EQ(reader.Nodes().size(), 3u);
  EXPECT_EQ(reader.Nodes()[1].Name, "Pad");
  EXPECT_EQ(reader.Nodes()[2].Name, "Volume");

  // Two separate line ends do make an empty line, which lands on the empty
  // key.
  TFakeStream twice = StreamOf("Volume = 5\n\nFull = 1\r\r\n");
  const TTextConfigReader empties(twice);
  ASSERT_EQ(empties.Nodes().size(), 4u);
  EXPECT_EQ(empties.Nodes()[2].Name, "");
}

TEST(TextConfigReaderTest, AReadFailureKeepsWhatWasRead) {
  TFakeStream stream = StreamOf("A = 1\r\nB = 2\r\nC = 3\r\n");
  stream.SetReadChunk(10);
  stream.FailRead(2);
  TTextConfigReader reader(stream);
  EXPECT_EQ(reader.ReadInteger("A", -1), 1);
  // "B =" was read before the failure: a line, but not a setting.
  EXPECT_EQ(reader.ReadInteger("B", -1), -1);
  EXPECT_EQ(reader.ReadInteger("C", -1), -1);
}

TEST(TextConfigReaderTest, ReadsOnlyTheFirstMebibyte) {
  const int64_t cap = TTextConfigReader::kMaxFileSize;
  std::string text = "Early = 1\r\nPad = \"";
  text += std::string(static_cast<size_t>(cap) - text.size() - 3, 'x');
  text += "\"\r\nLate = 1\r\n";
  TMemoryDataStream stream;
  stream.Write(text.data(), static_cast<int32_t>(text.size()));
  stream.SetPosition(0);
  TTextConfigReader reader(stream);
  EXPECT_EQ(reader.ReadInteger("Early", 0), 1);
  EXPECT_EQ(reader.ReadString("Pad", "").size(), static_cast<size_t>(cap) - 21);
  EXPECT_EQ(reader.ReadInteger("Late", 0), 0);
}

TEST(TextConfigReaderTest, DeepNestingAndManyKeysParseAndFree) {
  // A file of the largest size of each shape: nothing may recurse per level
  // or scan per key.
  std::string nested;
  while (nested.size() < TTextConfigReader::kMaxFileSize) nested += "GROUP a\r\n";
  {
    TMemoryDataStream stream;
    stream.Write(nested.data(), static_cast<int32_t>(nested.size()));
    stream.SetPosition(0);
    TTextConfigReader reader(stream);
    EXPECT_EQ(reader.Nodes().size(), 1 + TTextConfigReader::kMaxFileSize / 9 + 1);
  }

  std::string keys;
  int32_t count = 0;
  while (keys.size() < TTextConfigReader::kMaxFileSize - 32) {
    keys += "k" + std::to_string(count) + " = " + std::to_string(count) + "\r\n";
    ++count;
  }
  TMemoryDataStream stream;
  stream.Write(keys.data(), static_cast<int32_t>(keys.size()));
  stream.SetPosition(0);
  TTextConfigReader reader(stream);
  ASSERT_GT(count, 50000);
  EXPECT_EQ(reader.Nodes().size(), static_cast<size_t>(count) + 1);
  for (int32_t i = 0; i < count; i += 997) {
    EXPECT_EQ(reader.ReadInteger("K" + std::to_string(i), -1), i);
  }
  EXPECT_EQ(reader.ReadInteger("k" + std::to_string(count - 1), -1), count - 1);
}
