/*
 * Hand-made BMP files go through DecodeBmp and ConvertBmpPixels, and the resulting 32-bit pixels
 * are compared with values worked out by hand. The helpers at the top set up fields and RLE data,
 * MakeBmp turns them into a file, and Decode32 runs both steps and reports whether the file was
 * accepted. Grey palettes make a pixel's value equal to its palette index, so indexed and RLE
 * results can be read off with GreyAt. The last tests go the other way: they check the bytes that
 * EncodeBmp and WriteBmp produce, decode them again and make writes fail.
 */
#include "app/resources/bmp_file.h"

#include <cstring>
#include <limits>

#include <gtest/gtest.h>

#include "tests/app/resources/picture_test_support.h"
#include "tests/support/fake_stream.h"

namespace {

// DecodeBmp, then ConvertBmpPixels.
bool Decode32(const TBytes& file, TPixelBuffer& picture) {
  TMemoryDataStream stream;
  FillStream(stream, file);
  TPixelBuffer decoded;
  TBmpPalette palette;
  // When DecodeBmp refuses a file it must leave the buffer without memory or width, so the refusal
  // tests that go through here check that as well.
  if (!DecodeBmp(stream, decoded, palette)) {
    EXPECT_EQ(decoded.Memory, nullptr);
    EXPECT_EQ(decoded.Width, 0);
    return false;
  }
  return ConvertBmpPixels(decoded, palette, picture);
}

// 256 grey entries, entry i = (i, i, i).
TBytes GreyPalette(int entrySize) {
  // Info headers take entries of four bytes (1024 in all), core headers entries of three (768 in
  // all).
  TBytes palette;
  for (int i = 0; i < 256; ++i) {
    for (int k = 0; k < 3; ++k) palette.push_back(static_cast<uint8_t>(i));
    if (entrySize == 4) palette.push_back(0);
  }
  return palette;
}

TBmpFields Rle8(int32_t width, int32_t height, const TBytes& data) {
  TBmpFields fields;
  fields.Width = width;
  fields.Height = height;
  fields.BitCount = 8;
  fields.Compression = 1;
  // RLE data has no length that follows from width and height, so the header has to state it.
  fields.ImageSize = static_cast<uint32_t>(data.size());
  fields.Palette = GreyPalette(4);
  fields.Pixels = data;
  return fields;
}

TBmpFields Rle4(int32_t width, int32_t height, const TBytes& data) {
  TBmpFields fields = Rle8(width, height, data);
  fields.BitCount = 4;
  fields.Compression = 2;
  fields.Palette = GreyPalette(4);
  // Four bits address 16 entries, and 16 x 4 bytes = 64.
  fields.Palette.resize(64);
  return fields;
}

// Grey value of pixel (x, y), y from the top.
uint8_t GreyAt(const TPixelBuffer& picture, int32_t x, int32_t y) { return picture.Row(y)[4 * x]; }

}  // namespace

TEST(BmpFileTest, SixteenBitPixelsAreFiveFiveFive) {
  TBmpFields fields;
  fields.Width = 2;
  fields.BitCount = 16;
  // Stored low byte first: 0x7FFF has all three channels at 31, which become 255, and 0x0421 has
  // all three at 1, which become 8.
  fields.Pixels = {0xFF, 0x7F, 0x21, 0x04};
  TPixelBuffer picture;
  ASSERT_TRUE(Decode32(MakeBmp(fields), picture));
  EXPECT_EQ(PixelAt(picture, 0, 0), 0x00FFFFFFu);
  EXPECT_EQ(PixelAt(picture, 1, 0), 0x00080808u);
  // Bit fields read their masks and still decode as 5-5-5.
  fields.Compression = 3;
  TBytes file = MakeBmp(fields);
  const TBytes masks = TByteWriter().U32(0xF800).U32(0x07E0).U32(0x001F).Data();
  // The masks follow the 14-byte file header and the 40-byte info header, so they go in at offset
  // 54. They describe 5-6-5, where 0x0421 would split into 0, 33 and 1 and no longer come out as
  // an even grey.
  file.insert(file.begin() + 54, masks.begin(), masks.end());
  ASSERT_TRUE(Decode32(file, picture));
  EXPECT_EQ(PixelAt(picture, 1, 0), 0x00080808u);
}

TEST(BmpFileTest, UnknownDepthLoadsBlackAtItsSize) {
  TBmpFields fields;
  fields.Width = 5;
  fields.Height = 3;
  fields.BitCount = 2;
  // Palette and pixels are all ones, so a black result shows that neither reached the picture.
  // Five pixels of 2 bits need 10 bits, padded to a 4-byte row, and three rows make the 12 bytes
  // below.
  fields.Palette.assign(16, 0xFF);
  fields.Pixels.assign(12, 0xFF);
  TPixelBuffer picture;
  ASSERT_TRUE(Decode32(MakeBmp(fields), picture));
  EXPECT_EQ(picture.Width, 5);
  EXPECT_EQ(picture.Height, 3);
  EXPECT_EQ(picture.BitsPerPixel, 32);
  EXPECT_FALSE(PixelBufferIsTopDown(picture));
  for (int32_t i = 0; i < picture.Size; ++i) ASSERT_EQ(picture.Memory[i], 0) << i;
  // No bits at all: nothing to read, still a black picture.
  fields.BitCount = 0;
  // A depth of 0 still has 1 << 0 = 1 palette entry of four bytes.
  fields.Palette.assign(4, 0xFF);
  fields.Pixels.clear();
  ASSERT_TRUE(Decode32(MakeBmp(fields), picture));
  EXPECT_EQ(PixelAt(picture, 4, 2), 0u);
  // Depths beyond any real format are read at their stride, then black.
  for (const uint16_t bits : {uint16_t{48}, uint16_t{100}, uint16_t{65535}}) {
    fields.BitCount = bits;
    fields.Palette.clear();
    fields.Pixels.assign(static_cast<size_t>(PixelBufferStride(5, bits)) * 3, 0xFF);
    ASSERT_TRUE(Decode32(MakeBmp(fields), picture)) << bits;
    EXPECT_EQ(PixelAt(picture, 4, 2), 0u) << bits;
    // One byte less than three full rows must fail, which shows that the pixels are read at the
    // stride of the odd depth and not skipped.
    fields.Pixels.pop_back();
    EXPECT_FALSE(Decode32(MakeBmp(fields), picture)) << bits;
  }
}

TEST(BmpFileTest, RefusesOtherHeaderSizes) {
  // 108 and 124 are the sizes of the V4 and V5 headers. They are refused outright, although their
  // first 40 bytes are laid out like an info header.
  for (const int32_t headerSize : {108, 124, 64, 16, 0}) {
    TBmpFields fields;
    fields.HeaderSize = headerSize;
    fields.Pixels = {1, 2, 3, 0};
    TPixelBuffer picture;
    EXPECT_FALSE(Decode32(MakeBmp(fields), picture)) << headerSize;
  }
}

TEST(BmpFileTest, CoreAndInfoHeadersGiveTheSamePixels) {
  TBmpFields info;
  info.Width = 3;
  info.Height = 2;
  info.BitCount = 8;
  info.ColourCount = 256;
  info.Palette = GreyPalette(4);
  // Three 8-bit pixels are padded to a row of four bytes, hence the zero after each row.
  info.Pixels = {10, 20, 30, 0, 40, 50, 60, 0};
  TBmpFields core = info;
  // The 12-byte core header goes with three-byte palette entries, so both have to change together.
  core.HeaderSize = 12;
  core.Palette = GreyPalette(3);
  TPixelBuffer fromInfo;
  TPixelBuffer fromCore;
  ASSERT_TRUE(Decode32(MakeBmp(info), fromInfo));
  ASSERT_TRUE(Decode32(MakeBmp(core), fromCore));
  EXPECT_EQ(PictureRgb(fromInfo), PictureRgb(fromCore));
  // The first stored row is the bottom one.
  EXPECT_EQ(GreyAt(fromCore, 0, 1), 10);
  EXPECT_EQ(GreyAt(fromCore, 2, 0), 60);
}

TEST(BmpFileTest, TopDownPicturesComeOutTheRightWayUp) {
  // Two rows of three pixels at every depth, stored bottom row first.
  struct TCase {
    uint16_t bits;
    TBytes bottomRow;
    TBytes topRow;
  };
  const TCase cases[] = {
      {1, {0xA0, 0, 0, 0}, {0x40, 0, 0, 0}},
      {4, {0x12, 0x30, 0, 0}, {0x45, 0x60, 0, 0}},
      {8, {1, 2, 3, 0}, {4, 5, 6, 0}},
      {16, {0x01, 0x00, 0x20, 0x00, 0x00, 0x04, 0, 0}, {0xFF, 0x7F, 0x21, 0x04, 0x1F, 0x00, 0, 0}},
      {24, {1, 2, 3, 4, 5, 6, 7, 8, 9, 0, 0, 0}, {11, 12, 13, 14, 15, 16, 17, 18, 19, 0, 0, 0}},
      {32, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}, {13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24}},
  };
  for (const TCase& c : cases) {
    TBmpFields bottomUp;
    bottomUp.Width = 3;
    bottomUp.Height = 2;
    bottomUp.BitCount = c.bits;
    if (c.bits <= 8) {
      bottomUp.Palette = GreyPalette(4);
      // 4 << bits is 2^bits entries of four bytes: 8, 64 or 1024 bytes for 1, 4 or 8 bits.
      bottomUp.Palette.resize(4u << c.bits);
    }
    bottomUp.Pixels = c.bottomRow;
    bottomUp.Pixels.insert(bottomUp.Pixels.end(), c.topRow.begin(), c.topRow.end());
    TBmpFields topDown = bottomUp;
    // A negative height means that the top row is stored first, so the rows swap places in the
    // file while the picture stays the same.
    topDown.Height = -2;
    topDown.Pixels = c.topRow;
    topDown.Pixels.insert(topDown.Pixels.end(), c.bottomRow.begin(), c.bottomRow.end());
    TPixelBuffer a;
    TPixelBuffer b;
    ASSERT_TRUE(Decode32(MakeBmp(bottomUp), a)) << c.bits;
    ASSERT_TRUE(Decode32(MakeBmp(topDown), b)) << c.bits;
    // The converted picture is bottom-up whatever the file's order. Only then can the two buffers
    // be compared byte by byte.
    EXPECT_FALSE(PixelBufferIsTopDown(b));
    EXPECT_EQ(std::memcmp(a.Memory, b.Memory, static_cast<size_t>(a.Size)), 0) << c.bits;
  }
  // A few exact values: 1 bit is most significant first, 4 bits high first,
  // 32 bits keep their fourth byte.
  TBmpFields fields;
  fields.Width = 3;
  fields.Height = -1;
  fields.BitCount = 4;
  fields.Palette = GreyPalette(4);
  fields.Palette.resize(64);
  fields.Pixels = {0x12, 0x30, 0, 0};
  TPixelBuffer p;
  ASSERT_TRUE(Decode32(MakeBmp(fields), p));
  EXPECT_EQ(GreyAt(p, 0, 0), 1);
  EXPECT_EQ(GreyAt(p, 1, 0), 2);
  EXPECT_EQ(GreyAt(p, 2, 0), 3);
  fields.BitCount = 32;
  fields.Pixels = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
  fields.Palette.clear();
  ASSERT_TRUE(Decode32(MakeBmp(fields), p));
  // The third pixel is the bytes 9, 10, 11, 12, read as a little-endian number.
  EXPECT_EQ(PixelAt(p, 2, 0), 0x0C0B0A09u);
  // A palette entry is the whole pixel, its fourth byte included; 24 bits
  // get a zero fourth byte.
  fields.BitCount = 8;
  // The count limits the palette to two entries; the 8 bytes given would be far too few for all
  // 256.
  fields.ColourCount = 2;
  fields.Palette = {1, 2, 3, 4, 5, 6, 7, 8};
  fields.Pixels = {1, 0, 1, 0};
  ASSERT_TRUE(Decode32(MakeBmp(fields), p));
  // Index 1 picks the second entry, bytes 5 to 8.
  EXPECT_EQ(PixelAt(p, 0, 0), 0x08070605u);
  EXPECT_EQ(PixelAt(p, 1, 0), 0x04030201u);
  fields.BitCount = 24;
  fields.ColourCount = 0;
  fields.Palette.clear();
  fields.Pixels = {1, 2, 3, 4, 5, 6, 7, 8, 9, 0, 0, 0};
  ASSERT_TRUE(Decode32(MakeBmp(fields), p));
  EXPECT_EQ(PixelAt(p, 2, 0), 0x00090807u);
}

TEST(BmpFileTest, Rle8Runs) {
  // 4 x 2: a run, an absolute run with its pad byte, a delta, then the
  // end of line of the last row ending the picture.
  const TBytes data = {1, 7, 0, 2, 2, 0, 1, 8, 0, 0, 0, 3, 1, 2, 3, 0, 1, 9, 0, 0};
  TPixelBuffer p;
  ASSERT_TRUE(Decode32(MakeBmp(Rle8(4, 2, data)), p));
  // Bottom row (y = 1): 7 0 0 8 (a delta skips two); top row: 1 2 3 9.
  const uint8_t expected[2][4] = {{1, 2, 3, 9}, {7, 0, 0, 8}};
  for (int32_t y = 0; y < 2; ++y) {
    for (int32_t x = 0; x < 4; ++x) EXPECT_EQ(GreyAt(p, x, y), expected[y][x]) << x << "," << y;
  }
}

TEST(BmpFileTest, Rle8Ends) {
  struct TCase {
    const char* what;
    TBytes data;
    bool ok;
  };
  // The picture is 4 x 2, so its pixel memory is 8 bytes. Setting all 8 pixels is not enough: the
  // data must also close the last row or end the picture. A delta may not land on column 4 or row
  // 2, the first positions outside.
  const TCase cases[] = {
      {"end of line of the last row", {4, 1, 0, 0, 4, 2, 0, 0}, true},
      {"then the end of picture", {4, 1, 0, 0, 4, 2, 0, 0, 0, 1}, true},
      {"end of picture early", {4, 1, 0, 1}, true},
      {"then other bytes", {4, 1, 0, 0, 4, 2, 0, 0, 4, 3}, false},
      {"data ends without an end", {4, 1, 0, 0, 4, 2}, false},
      {"data ends inside a run", {4, 1, 0, 0, 4}, false},
      {"run beyond the pixel memory", {4, 1, 0, 0, 4, 2, 4, 2}, false},
      {"long run", {200, 1}, false},
      {"absolute run beyond the data", {0, 5, 1, 2}, false},
      {"delta beyond the width", {0, 2, 4, 0, 0, 1}, false},
      {"delta beyond the height", {0, 2, 0, 2, 0, 1}, false},
      {"empty", {}, false},
  };
  for (const TCase& c : cases) {
    TPixelBuffer p;
    EXPECT_EQ(Decode32(MakeBmp(Rle8(4, 2, c.data)), p), c.ok) << c.what;
  }
}

TEST(BmpFileTest, Rle4Ends) {
  struct TCase {
    const char* what;
    TBytes data;
    bool ok;
  };
  // Unlike RLE8, closing the last row does not finish the picture here: the 0 1 marker is
  // required. The literal run 0 3 0x45 0x60 holds three pixels in two bytes, already an even
  // number, so no pad byte follows.
  const TCase cases[] = {
      {"end of picture", {3, 0x12, 0, 0, 0, 3, 0x45, 0x60, 0, 1}, true},
      {"end of line of the last row, then end of picture", {3, 0x12, 0, 0, 3, 0x45, 0, 0, 0, 1}, true},
      {"no end of picture", {3, 0x12, 0, 0, 3, 0x45, 0, 0}, false},
      {"a second end of line", {3, 0x12, 0, 0, 3, 0x45, 0, 0, 0, 0, 0, 1}, false},
      {"run beyond the memory", {3, 0x12, 0, 0, 3, 0x45, 0, 0, 2, 0x11, 0, 1}, false},
      {"delta", {3, 0x12, 0, 0, 0, 2, 1, 0, 2, 0x45, 0, 1}, true},
      {"delta beyond the width", {0, 2, 3, 0, 0, 1}, false},
      {"delta beyond the height", {0, 2, 0, 2, 0, 1}, false},
      {"data ends inside a delta", {0, 2, 1}, false},
  };
  for (const TCase& c : cases) {
    TPixelBuffer p;
    EXPECT_EQ(Decode32(MakeBmp(Rle4(3, 2, c.data)), p), c.ok) << c.what;
  }
  TPixelBuffer p;
  // Cases 0 and 5 are picked by position here and below, so new rows belong at the end of the
  // table.
  ASSERT_TRUE(Decode32(MakeBmp(Rle4(3, 2, cases[0].data)), p));
  // Runs alternate high and low nibbles; absolute runs read high first.
  EXPECT_EQ(GreyAt(p, 0, 1), 1);
  EXPECT_EQ(GreyAt(p, 1, 1), 2);
  EXPECT_EQ(GreyAt(p, 2, 1), 1);
  EXPECT_EQ(GreyAt(p, 0, 0), 4);
  EXPECT_EQ(GreyAt(p, 1, 0), 5);
  EXPECT_EQ(GreyAt(p, 2, 0), 6);
  // A delta skips pixels, which stay at palette entry 0.
  ASSERT_TRUE(Decode32(MakeBmp(Rle4(3, 2, cases[5].data)), p));
  // After the first row, the delta 1 0 moves to column 1, and the run 2 0x45 writes 4 and 5 there.
  EXPECT_EQ(GreyAt(p, 0, 0), 0);
  EXPECT_EQ(GreyAt(p, 1, 0), 4);
  EXPECT_EQ(GreyAt(p, 2, 0), 5);
}

TEST(BmpFileTest, RefusesMalformedHeadersWithoutAllocating) {
  struct TCase {
    const char* what;
    int32_t width;
    int32_t height;
    uint16_t bits;
  };
  // The smallest 32-bit height has no positive counterpart, so it cannot simply be negated like
  // other top-down heights. The last two cases have sides of 16384, one less than the refused
  // 16385, and fail on their total size.
  const TCase cases[] = {
      {"zero width", 0, 1, 24},
      {"negative width", -5, 1, 24},
      {"zero height", 1, 0, 24},
      {"smallest height", 1, std::numeric_limits<int32_t>::min(), 24},
      {"too wide", 16385, 1, 24},
      {"too tall", 1, -16385, 24},
      {"too much memory", 16384, 16384, 32},
      {"huge depth", 16384, 16384, 65535},
  };
  for (const TCase& c : cases) {
    TBmpFields fields;
    fields.Width = c.width;
    fields.Height = c.height;
    fields.BitCount = c.bits;
    fields.Pixels.assign(64, 0);
    TPixelBuffer p;
    EXPECT_FALSE(Decode32(MakeBmp(fields), p)) << c.what;
  }
  // Complete 1-bit files, 8 MiB at their own depth: one row short of the
  // limit at 32 bits loads, one row beyond is refused before its pixels
  // are read.
  for (const int32_t height : {8192, 8193}) {
    TBmpFields fields;
    fields.Width = 8192;
    fields.Height = height;
    fields.BitCount = 1;
    fields.Palette.assign(8, 0xFF);
    // 8192 pixels of one bit are 1024 bytes a row. At 32 bits, 8192 x 8192 pixels take 256 MiB,
    // and row 8193 would add another 32 KiB.
    fields.Pixels.assign(static_cast<size_t>(1024) * static_cast<size_t>(height), 0);
    TMemoryDataStream stream;
    FillStream(stream, MakeBmp(fields));
    TPixelBuffer decoded;
    TBmpPalette palette;
    // DecodeBmp is called directly because Decode32 would go on to convert the accepted picture to
    // its full 256 MiB.
    EXPECT_EQ(DecodeBmp(stream, decoded, palette), height == 8192) << height;
  }
}

TEST(BmpFileTest, RefusesTruncatedAndUnsupportedFiles) {
  TBmpFields good;
  good.Width = 3;
  good.Height = 2;
  good.BitCount = 8;
  good.Palette = GreyPalette(4);
  good.Pixels.assign(8, 1);
  const TBytes file = MakeBmp(good);
  TPixelBuffer p;
  ASSERT_TRUE(Decode32(file, p));
  // Cut anywhere: in the header, the palette or the pixels.
  for (const size_t size : {size_t{0}, size_t{1}, size_t{13}, size_t{20}, size_t{53}, size_t{100}, file.size() - 1}) {
    EXPECT_FALSE(Decode32(TBytes(file.begin(), file.begin() + static_cast<long>(size)), p)) << size;
  }
  TBytes notBm = file;
  notBm[1] = 'A';
  EXPECT_FALSE(Decode32(notBm, p));
  for (const uint32_t compression : {4u, 5u, 6u, 0xFFFFFFFFu}) {
    TBmpFields fields = good;
    fields.Compression = compression;
    EXPECT_FALSE(Decode32(MakeBmp(fields), p)) << compression;
  }
  // A colour count far beyond 256 is capped, then the palette is short.
  TBmpFields manyColours = good;
  manyColours.ColourCount = 0xFFFFFFFF;
  // 16 palette bytes and 8 pixel bytes remain, where 256 entries need 1024.
  manyColours.Palette.resize(16);
  EXPECT_FALSE(Decode32(MakeBmp(manyColours), p));
  // A declared RLE size beyond the data reads only what is there.
  TBmpFields rle = Rle8(4, 2, {4, 1, 0, 0, 4, 2, 0, 1});
  rle.ImageSize = 0x7FFFFFFF;
  EXPECT_TRUE(Decode32(MakeBmp(rle), p));
  // A declared size shorter than the data ends it there, before the end.
  rle.ImageSize = 6;
  EXPECT_FALSE(Decode32(MakeBmp(rle), p));
  rle.ImageSize = 8;
  EXPECT_TRUE(Decode32(MakeBmp(rle), p));
}

TEST(BmpFileTest, WritesTheHeaderTable) {
  TPixelBuffer buffer;
  ASSERT_TRUE(InitPixelBuffer(2, 2, 32, buffer, false));
  // Every byte differs, so a shifted or swapped row would show in the comparison.
  for (int32_t i = 0; i < buffer.Size; ++i) buffer.Memory[i] = static_cast<uint8_t>(i);
  TMemoryDataStream out;
  ASSERT_TRUE(EncodeBmp(out, buffer));
  // 54 header bytes and two rows of 8 bytes; no palette is written at 32 bits.
  ASSERT_EQ(out.Size(), 70);
  const TBytes expectedHeader = TByteWriter()
                                    .U8('B').U8('M').U32(70).U16(0).U16(0).U32(54)
                                    .U32(40).U32(2).U32(2).U16(1).U16(32).U32(0).U32(16)
                                    .U32(0).U32(0).U32(0).U32(0)
                                    .Data();
  EXPECT_EQ(TBytes(out.Data(), out.Data() + 54), expectedHeader);
  EXPECT_EQ(std::memcmp(out.Data() + 54, buffer.Memory, 16), 0);

  // Top-down with a palette: the height is negative and the entries follow
  // the header; decoding gives the same memory back.
  TPixelBuffer top;
  ASSERT_TRUE(InitPixelBuffer(3, 2, 8, top, true));
  // The values run up to 21 although the palette has two entries. That does no harm, as the pixels
  // are compared as stored and never looked up.
  for (int32_t i = 0; i < top.Size; ++i) top.Memory[i] = static_cast<uint8_t>(i * 3);
  TBmpPalette palette;
  palette.Count = 2;
  palette.Entries[1] = TBmpPaletteEntry{1, 2, 3, 4};
  TMemoryDataStream written;
  ASSERT_TRUE(WriteBmp(written, top, palette));
  EXPECT_EQ(written.Size(), 54 + 8 + 8);
  // The height is at offset 22, after the 14-byte file header, the header size and the width, low
  // byte first.
  EXPECT_EQ(static_cast<int32_t>(written.Data()[22] | written.Data()[23] << 8 | written.Data()[24] << 16 |
                                 written.Data()[25] << 24),
            -2);
  // Writing leaves the position at the end, and decoding starts at the current position.
  written.SetPosition(0);
  TPixelBuffer back;
  TBmpPalette backPalette;
  ASSERT_TRUE(DecodeBmp(written, back, backPalette));
  // DecodeBmp keeps the file's row order; only the conversion to 32 bits turns the rows over.
  EXPECT_TRUE(PixelBufferIsTopDown(back));
  // The count has to be in the header, since an 8-bit file without one would be taken to have 256
  // entries.
  EXPECT_EQ(backPalette.Count, 2);
  EXPECT_EQ(backPalette.Entries[1].Reserved, 4);
  EXPECT_EQ(std::memcmp(back.Memory, top.Memory, static_cast<size_t>(top.Size)), 0);
}

TEST(BmpFileTest, WriteReportsAFailedWrite) {
  TPixelBuffer buffer;
  ASSERT_TRUE(InitPixelBuffer(2, 2, 32, buffer, false));
  // The stream is told to fail write 1, then write 2, so a failure after a successful first write
  // must be reported too.
  for (int n = 1; n <= 2; ++n) {
    TFakeStream stream;
    stream.FailWrite(n);
    EXPECT_FALSE(EncodeBmp(stream, buffer)) << n;
  }
}
