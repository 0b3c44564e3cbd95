// The game description's bytes, field by field, and the same bytes read
// back by the program's description reader.
#include "tools/description_writer.h"

#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/settings/binary_config_reader.h"
#include "core/streams/memory_stream.h"
#include "games/game_description.h"

namespace {

// The values are picked so that a swapped, dropped or widened field shows up in the bytes: 0x0102
// has two different bytes, 0xFFFF fills a 16-bit field, and the empty texts must still leave a
// zero length byte behind.
TGameDescriptionData SmallDescription() {
  TGameDescriptionData d;
  d.ModuleName = "M";
  d.Info = {"N", "", "", "", "", "", "", "P"};
  d.BackgroundPicture = "B";
  d.PressedPicture = "";
  d.SegmentOffsetX = 0x0102;
  d.SegmentOffsetY = 3;
  d.PictureWidth = 0xFFFF;
  d.PictureHeight = 0x0200;
  d.Sounds = {{7, "S"}};
  d.Segments = {{1, 10, 20, 5, 6, "G"}, {2, 30, 5, 10, 40, ""}};
  d.TouchAreas = {{12, 1, 2, 3, 4}};
  return d;
}

}  // namespace

// Texts are written as a length byte and their characters, numbers as two bytes with the low one
// first, so 0x0102 becomes 02 01, and lists as a four-byte count followed by their entries.
TEST(DescriptionWriterTest, WritesEveryFieldInOrderLittleEndian) {
  const std::vector<uint8_t> expected = {
      1, 'M',                                // module name
      1, 'N', 0, 0, 0, 0, 0, 0, 1, 'P',      // the eight information texts
      1, 'B', 0,                             // background and pressed picture
      0x02, 0x01, 3, 0, 0xFF, 0xFF, 0, 2,    // offset x, y, width, height
      1, 0, 0, 0, 7, 0, 1, 'S',              // one sound
      2, 0, 0, 0,                            // two segments
      1, 0, 10, 0, 20, 0, 5, 0, 6, 0, 1, 'G',
      2, 0, 30, 0, 5, 0, 10, 0, 40, 0, 0,
      1, 0, 0, 0, 12, 0, 1, 0, 2, 0, 3, 0, 4, 0,  // one touch area
  };
  EXPECT_EQ(EncodeGameDescription(SmallDescription()), expected);
}

TEST(DescriptionWriterTest, ReadsBackThroughTheProgramsReaderToTheLastByte) {
  const std::vector<uint8_t> bytes = EncodeGameDescription(SmallDescription());
  TMemoryDataStream stream;
  stream.Write(bytes.data(), static_cast<int32_t>(bytes.size()));
  // Writing moved the position to the end, so the reader needs it back at the start.
  stream.SetPosition(0);
  TBinaryConfigReader reader(stream);
  TGameDescription d;
  ReadGameDescription(reader, d);
  int64_t position = 0;
  ASSERT_TRUE(stream.GetPosition(position));
  // Ending exactly at the size shows that writer and reader agree on each field's width, as a
  // field read too short or too long would shift the end.
  EXPECT_EQ(position, static_cast<int64_t>(bytes.size()));
  EXPECT_EQ(d.ModuleName, u"M");
  EXPECT_EQ(d.Info[7], u"P");
  // 0xFFFF has to come back as 65535; a signed 16-bit read would give -1.
  EXPECT_EQ(d.Artwork.PictureWidth, 65535);
  ASSERT_EQ(d.Segments.size(), 2u);
  EXPECT_EQ(d.Segments[1].Height, 40);
  EXPECT_EQ(d.Segments[0].BitmapName, u"G");
  ASSERT_EQ(d.TouchAreas.size(), 1u);
  EXPECT_EQ(d.TouchAreas[0].Id, 12);
  EXPECT_EQ(d.TouchAreas[0].Height, 4);
}

TEST(DescriptionWriterTest, RefusesTextsTheFormatCannotCarry) {
  // 256 characters do not fit the single length byte, and the second text holds a character
  // outside ASCII.
  for (const std::string& text : {std::string(256, 'x'), std::string("caf\xC3\xA9")}) {
    TGameDescriptionData d = SmallDescription();
    d.Info[0] = text;
    EXPECT_THROW(EncodeGameDescription(d), std::runtime_error) << text;
  }
  TGameDescriptionData d = SmallDescription();
  d.Info[0] = std::string(255, 'x');
  // Bytes 0 and 1 are the module name, 1 and 'M', so byte 2 is the length of the first information
  // text; 255 is the longest that fits.
  EXPECT_EQ(EncodeGameDescription(d)[2], 255);  // the name's length byte
}
