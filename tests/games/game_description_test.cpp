// Reading game descriptions: every field in file order, the segment bounds,
// truncated data, and the counts and sizes that are refused.
#include "games/game_description.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/settings/binary_config_reader.h"
#include "core/settings/data_error.h"
#include "core/streams/memory_stream.h"
#include "tests/support/description_builder.h"

namespace {

// Module "IM04_MerryCook", name and model, six empty texts, the two
// pictures, offset (40, 30), design size 400 x 300, one sound, the segments
// (10, 20, 5, 5) and (30, 5, 10, 40), and a Game A touch area.
// clang-format off
const uint8_t kCookDescription[] = {
    0x0e, 'I',  'M',  '0',  '4',  '_',  'M',  'e',  'r',  'r',  'y',  'C',  'o',  'o',  'k',
    0x09, 'S',  'N',  'a',  'm',  'e',  'C',  'o',  'o',  'k',  0x0a, 'M',  'o',  'd',  'e',
    'l',  ' ',  'I',  'M',  '0',  '4',  0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x08, 'B',  'a',
    'c',  'k',  '.',  'b',  'm',  'p',  0x0b, 'P',  'r',  'e',  's',  's',  'e',  'd',  '.',
    'b',  'm',  'p',  0x28, 0x00, 0x1e, 0x00, 0x90, 0x01, 0x2c, 0x01,  // offset, size
    0x01, 0x00, 0x00, 0x00, 0x07, 0x00, 0x05, 'a',  '.',  'w',  'a',  'v',  // one sound
    0x02, 0x00, 0x00, 0x00,                                                 // two segments
    0x00, 0x00, 0x0a, 0x00, 0x14, 0x00, 0x05, 0x00, 0x05, 0x00,
    0x07, 'S',  '0',  '0',  '.',  'b',  'm',  'p',
    0x01, 0x00, 0x1e, 0x00, 0x05, 0x00, 0x0a, 0x00, 0x28, 0x00,
    0x07, 'S',  '0',  '1',  '.',  'b',  'm',  'p',
    0x01, 0x00, 0x00, 0x00,                                                 // one touch area
    0x01, 0x00, 0x5e, 0x01, 0xfa, 0x00, 0x1e, 0x00, 0x1e, 0x00,
};
// clang-format on

TGameDescription Read(const void* bytes, size_t size) {
  TMemoryDataStream stream;
  stream.Write(bytes, static_cast<int32_t>(size));
  // Rewinds, so that the reader starts at the first byte written and not behind the last.
  stream.SetPosition(0);
  TBinaryConfigReader reader(stream);
  TGameDescription description;
  ReadGameDescription(reader, description);
  return description;
}

// Passes the length along with the bytes, so zero bytes inside the string, such as empty texts and
// the high bytes of small counts, do not end the data early.
TGameDescription Read(const std::string& bytes) {
  return Read(bytes.data(), bytes.size());
}

// The description's fields up to and including the design size.
TDescriptionBuilder Header(uint16_t width = 400, uint16_t height = 300) {
  // Stops short of the three counts, so a test appends the sounds, segments and touch areas
  // itself, in that order. The default size is a valid one, which lets a refusal be put down to
  // what the test appended.
  TDescriptionBuilder b;
  b.Str("EG26_Egg");
  for (int i = 0; i < kGameInfoCount; ++i) b.Str("");
  b.Str("B.bmp").Str("P.bmp").Word(0).Word(0).Word(width).Word(height);
  return b;
}

}  // namespace

TEST(GameDescriptionTest, ReadsEveryFieldInFileOrder) {
  // Guards the hand-typed array: 71 bytes up to the design size, 4 + 8 for the sound, 4 + 2 * 18
  // for the segments and 4 + 10 for the touch area make 137.
  ASSERT_EQ(sizeof kCookDescription, 137u);
  const TGameDescription d = Read(kCookDescription, sizeof kCookDescription);
  EXPECT_EQ(d.ModuleName, u"IM04_MerryCook");
  EXPECT_EQ(d.Info[kInfoName], u"SNameCook");
  EXPECT_EQ(d.Info[kInfoModel], u"Model IM04");
  for (int i = kInfoSeries; i < kGameInfoCount; ++i) EXPECT_EQ(d.Info[i], u"") << i;
  EXPECT_EQ(d.Artwork.BackgroundPicture, u"Back.bmp");
  EXPECT_EQ(d.Artwork.PressedPicture, u"Pressed.bmp");
  // Words are stored low byte first: 0x28, 0x00 is 40, and the width 0x90, 0x01 is 0x0190, or 400.
  EXPECT_EQ(d.Artwork.SegmentOffsetX, 40);
  EXPECT_EQ(d.Artwork.SegmentOffsetY, 30);
  EXPECT_EQ(d.Artwork.PictureWidth, 400);
  EXPECT_EQ(d.Artwork.PictureHeight, 300);

  ASSERT_EQ(d.Sounds.size(), 1u);
  EXPECT_EQ(d.Sounds[0].Id, 7);
  EXPECT_EQ(d.Sounds[0].FileName, u"a.wav");

  ASSERT_EQ(d.Segments.size(), 2u);
  // The second segment is checked in full because it follows a text of variable length: a wrong
  // length for the first bitmap name would shift each of these fields.
  const TLcdSegmentInfo& s1 = d.Segments[1];
  EXPECT_EQ(d.Segments[0].BitmapName, u"S00.bmp");
  EXPECT_EQ(s1.Id, 1);
  EXPECT_EQ(s1.X, 30);
  EXPECT_EQ(s1.Y, 5);
  EXPECT_EQ(s1.Width, 10);
  EXPECT_EQ(s1.Height, 40);
  EXPECT_EQ(s1.BitmapName, u"S01.bmp");
  // The data has no field for this; a segment holds five words and a name, and the index is 0
  // after reading.
  EXPECT_EQ(s1.SpriteIndex, 0);
  // The bounds hold both rectangles and leave the offset out.
  EXPECT_EQ(d.SegmentBounds, MakeRect(10, 5, 40, 45));

  ASSERT_EQ(d.TouchAreas.size(), 1u);
  const TTouchAreaInfo& area = d.TouchAreas[0];
  EXPECT_EQ(area.Id, 1);
  EXPECT_EQ(area.X, 350);
  EXPECT_EQ(area.Y, 250);
  EXPECT_EQ(area.Width, 30);
  EXPECT_EQ(area.Height, 30);
}

TEST(GameDescriptionTest, ConvertsTextsFromTheSystemCharacterSet) {
  TDescriptionBuilder b;
  // The bytes c3 a9 are one character in UTF-8, while ff can never occur in it and turns into the
  // replacement character without spoiling the text around it.
  b.Str("EG26_Egg").Str("Caf\xc3\xa9").Str("bad \xff byte");
  for (int i = 2; i < kGameInfoCount; ++i) b.Str("Info" + std::to_string(i));
  // The size is 1 x 1 because a zero in either direction would be refused.
  b.Str("B.bmp").Str("P.bmp").Word(0).Word(0).Word(1).Word(1).Count(0).Count(0).Count(0);
  const TGameDescription d = Read(b.Bytes());
  EXPECT_EQ(d.Info[kInfoName], u"Caf\u00e9");
  EXPECT_EQ(d.Info[kInfoModel], u"bad \ufffd byte");
  EXPECT_EQ(d.Info[kInfoProgrammer], u"Info7");
}

TEST(GameDescriptionTest, KeepsWordsUnsignedAndBoundsStayAtTheirStartWithoutSegments) {
  TDescriptionBuilder b = Header(65535, 65535);
  b.Count(0).Count(1);
  // Identifier, left, top, width and height, in that order. Read as signed 16-bit values they
  // would all come out as -1.
  b.Word(65535).Word(65535).Word(65535).Word(65535).Word(65535).Str("S.bmp");
  b.Count(1).Word(65535).Word(65535).Word(0).Word(1).Word(65535);
  TGameDescription d = Read(b.Bytes());
  EXPECT_EQ(d.Artwork.PictureWidth, 65535);
  EXPECT_EQ(d.Segments[0].Id, 65535);
  EXPECT_EQ(d.Segments[0].X, 65535);
  // The right and bottom edges are sums, 65535 + 65535 = 131070, so they need more than 16 bits.
  EXPECT_EQ(d.SegmentBounds, MakeRect(65535, 65535, 131070, 131070));
  EXPECT_EQ(d.TouchAreas[0].Id, 65535);
  EXPECT_EQ(d.TouchAreas[0].Height, 65535);

  d = Read(Header().Count(0).Count(0).Count(0).Bytes());
  EXPECT_TRUE(d.Segments.empty());
  // With no segment to widen them, the bounds keep their inverted start values: left and top at
  // the highest, right and bottom at the lowest, so that a first segment would replace all four.
  // Code that uses the bounds must expect this when there are no segments.
  EXPECT_EQ(d.SegmentBounds, MakeRect(2147483647, 2147483647, -2147483647, -2147483647));
}

TEST(GameDescriptionTest, TruncatedDataReadsAsZerosAndEmptyTexts) {
  // Cut inside the last bitmap name: its missing bytes are zeros, and the
  // touch-area count that never came is 0.
  std::string bytes =
      Header().Count(0).Count(1).Word(3).Word(1).Word(2).Word(3).Word(4).Str("S.bmp").Bytes();
  // Drops "bmp" but keeps the length byte, which still announces five characters.
  bytes.resize(bytes.size() - 3);
  const TGameDescription d = Read(bytes);
  ASSERT_EQ(d.Segments.size(), 1u);
  EXPECT_EQ(d.Segments[0].Height, 4);
  // The explicit length 5 is needed: built from the pointer alone, the expected string would end
  // at the first zero and hold two characters.
  EXPECT_EQ(d.Segments[0].BitmapName, std::u16string(u"S.\0\0\0", 5));
  EXPECT_TRUE(d.TouchAreas.empty());
}

TEST(GameDescriptionTest, RefusesCountsTheDataCannotHoldAndAZeroDesignSize) {
  // Eleven bytes per segment at least: two fit in 22 bytes, three do not.
  const std::string twoSegments(22, '\0');
  // The eleven bytes are five words and the length byte of an empty name. Nothing is left for the
  // touch-area count, which then reads as 0.
  EXPECT_EQ(Read(Header().Count(0).Count(2).Bytes() + twoSegments).Segments.size(), 2u);

  struct TCase {
    const char* What;
    std::string Bytes;
  };
  // The short cases miss by one byte: three sounds need at least 3 * 3 = 9 bytes and get 8, two
  // touch areas need 2 * 10 = 20 and get 19. Empty data reads as zeros and so has a zero design
  // size.
  const TCase cases[] = {
      {"negative sound count", Header().Count(-1).Bytes()},
      {"sound count beyond the data", Header().Count(3).Bytes() + std::string(8, '\0')},
      {"negative segment count", Header().Count(0).Count(-2147483647 - 1).Bytes()},
      {"segment count beyond the data", Header().Count(0).Count(3).Bytes() + twoSegments},
      {"huge segment count", Header().Count(0).Count(2147483647).Bytes()},
      {"negative touch-area count", Header().Count(0).Count(0).Count(-1).Bytes()},
      {"touch-area count beyond the data",
       Header().Count(0).Count(0).Count(2).Bytes() + std::string(19, '\0')},
      {"zero width", Header(0, 300).Count(0).Count(0).Count(0).Bytes()},
      {"zero height", Header(400, 0).Count(0).Count(0).Count(0).Bytes()},
      {"nothing at all", ""},
  };
  // Read() is not used here because it would lose its description when the exception passes
  // through.
  for (const TCase& c : cases) {
    TMemoryDataStream stream;
    stream.Write(c.Bytes.data(), static_cast<int32_t>(c.Bytes.size()));
    stream.SetPosition(0);
    TBinaryConfigReader reader(stream);
    TGameDescription d;
    // A mark to show that a refused read leaves the caller's module name alone, even where the
    // name in the data was readable.
    d.ModuleName = u"kept";
    EXPECT_THROW(ReadGameDescription(reader, d), EDataError) << c.What;
    EXPECT_EQ(d.ModuleName, u"kept") << c.What;
  }
}
