// The settings writer's exact bytes, read back by the text reader.
#include "core/settings/text_config_writer.h"

#include <string>

#include <gtest/gtest.h>

#include "core/settings/text_config_reader.h"
#include "core/streams/file_stream.h"
#include "core/streams/memory_stream.h"
#include "tests/support/fake_stream.h"
#include "tests/support/temp_dir.h"

namespace {

std::string Text(const TMemoryDataStream& stream) {
  return std::string(reinterpret_cast<const char*>(stream.Data()),
                     static_cast<size_t>(stream.Size()));
}

}  // namespace

TEST(TextConfigWriterTest, WritesOneCrLfLinePerSettingAndReadsItBack) {
  const std::string name = "a\tb#c\"d";
  TMemoryDataStream stream;
  {
    TTextConfigWriter writer(stream);
    writer.WriteInteger("Volume", 50);
    writer.WriteBool("Full", true);
    writer.WriteString("Name", name);
    writer.WriteInteger("Offset", -2147483647 - 1);
    writer.WriteBool("Muted", false);
    writer.WriteString("Empty", "");
  }
  EXPECT_EQ(Text(stream),
            "Volume = 50\r\n"
            "Full = 1\r\n"
            "Name = \"a#09b##c\"d\"\r\n"
            "Offset = -2147483648\r\n"
            "Muted = 0\r\n"
            "Empty = \"\"\r\n");

  stream.SetPosition(0);
  TTextConfigReader reader(stream);
  EXPECT_EQ(reader.ReadInteger("Volume", 0), 50);
  EXPECT_TRUE(reader.ReadBool("Full", false));
  EXPECT_EQ(reader.ReadString("Name", ""), name);
  EXPECT_EQ(reader.ReadInteger("Offset", 0), -2147483647 - 1);
  EXPECT_FALSE(reader.ReadBool("Muted", true));
  EXPECT_EQ(reader.ReadString("Empty", "default"), "");
}

TEST(TextConfigWriterTest, EveryByteValueSurvivesTheRoundTrip) {
  std::string all;
  for (int byte = 255; byte >= 0; --byte) all += static_cast<char>(byte);
  TMemoryDataStream stream;
  TTextConfigWriter(stream).WriteString("All", all);
  const std::string written = Text(stream);
  // Only the line end itself holds control bytes: CR and LF inside the value
  // are escaped, so the line cannot break.
  EXPECT_EQ(written.find('\r'), written.size() - 2);
  EXPECT_NE(written.find("#13#12#11#10#09"), std::string::npos);

  stream.SetPosition(0);
  EXPECT_EQ(TTextConfigReader(stream).ReadString("all", ""), all);
}

TEST(TextConfigWriterTest, GroupsAreIndentedAndReadBack) {
  TMemoryDataStream stream;
  {
    TTextConfigWriter writer(stream);
    writer.WriteInteger("Top", 1);
    writer.BeginGroup("Video");
    EXPECT_EQ(writer.Indent(), TTextConfigWriter::kIndentStep);
    writer.WriteInteger("Width", 640);
    writer.BeginGroup("Mode");
    writer.WriteBool("Full", true);
    writer.EndGroup("Mode");
    writer.EndGroup("Video");
    EXPECT_EQ(writer.Indent(), 0);
    writer.WriteInteger("Last", 2);
  }
  EXPECT_EQ(Text(stream),
            "Top = 1\r\n"
            "group Video\r\n"
            "  Width = 640\r\n"
            "  group Mode\r\n"
            "    Full = 1\r\n"
            "  end\r\n"
            "end\r\n"
            "Last = 2\r\n");

  stream.SetPosition(0);
  TTextConfigReader reader(stream);
  EXPECT_EQ(reader.ReadInteger("Width", -1), -1);
  EXPECT_EQ(reader.ReadInteger("Last", -1), 2);
  reader.BeginGroup("video");
  EXPECT_EQ(reader.ReadInteger("width", -1), 640);
  reader.BeginGroup("MODE");
  EXPECT_TRUE(reader.ReadBool("Full", false));
  reader.EndGroup("");
  reader.EndGroup("");
  EXPECT_EQ(reader.ReadInteger("Top", -1), 1);
}

TEST(TextConfigWriterTest, WritesEachLineInThreePiecesAndIgnoresFailures) {
  TFakeStream stream;
  stream.FailWrite(2);  // the value of the first line
  {
    TTextConfigWriter writer(stream);
    writer.WriteInteger("A", 1);
    writer.WriteInteger("B", 2);
  }
  EXPECT_EQ(stream.Calls(TFakeOp::kWrite), 6);
  EXPECT_EQ(std::string(stream.Data().begin(), stream.Data().end()), "A = \r\nB = 2\r\n");

  // A file that could not be opened simply gets nothing.
  TTempDir dir;
  TFileDataStream unopened(dir.File16("missing/OVConfig.cfg"), kFileCreateReadWrite, 0);
  ASSERT_TRUE(unopened.Failed());
  TTextConfigWriter(unopened).WriteString("Name", "x");
  EXPECT_FALSE(dir.Exists("missing"));
}

TEST(TextConfigWriterTest, RoundTripsThroughAFile) {
  TTempDir dir;
  {
    TFileDataStream file(dir.File16("OVConfig.cfg"), kFileCreateReadWrite, 0);
    TTextConfigWriter writer(file);
    writer.WriteString("Language", "Deutsch");
    writer.WriteInteger("GameIndex", 3);
  }
  const std::vector<uint8_t> bytes = dir.ReadFile("OVConfig.cfg");
  EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "Language = \"Deutsch\"\r\nGameIndex = 3\r\n");

  TFileDataStream file(dir.File16("OVConfig.cfg"), kFileRead, 0);
  TTextConfigReader reader(file);
  EXPECT_EQ(reader.ReadString("language", ""), "Deutsch");
  EXPECT_EQ(reader.ReadInteger("GAMEINDEX", 0), 3);
}
