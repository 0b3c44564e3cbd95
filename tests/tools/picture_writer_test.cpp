/*
 * Checks the encoders and the packing of pictures at byte level. Packed data is taken apart again
 * by undoing the key, reading the size word and inflating the rest with zlib, and the result is
 * compared with the plain bytes. The key depends on the stored size, so it has to be undone with
 * the length of the whole packed block.
 */
#include "tools/picture_writer.h"

#include <cstring>
#include <vector>

#include <gtest/gtest.h>
#include <zlib.h>

namespace {

TBytes Inflate(const uint8_t* data, size_t size, size_t plainSize) {
  TBytes out(plainSize);
  // uncompress takes the room available in outSize and leaves the real length there; the resize
  // then lets a shorter result show up in the caller's comparison.
  uLongf outSize = static_cast<uLongf>(plainSize);
  EXPECT_EQ(uncompress(out.data(), &outSize, data, static_cast<uLong>(size)), Z_OK);
  out.resize(outSize);
  return out;
}

}  // namespace

TEST(PictureWriterTest, KeyStreamStartsAsTheLoaderExpects) {
  struct {
    uint32_t StoredSize;
    std::vector<uint8_t> FirstKeys;
  } const cases[] = {
      {0, {0x5A, 0xC3, 0x43, 0xC4, 0xEC, 0x05, 0x55, 0x86}},
      {1000, {0xB1, 0x84, 0x2A, 0x75, 0x63, 0xA6, 0x5C, 0x17}},
  };
  for (const auto& c : cases) {
    // Over zero bytes the key leaves its own stream visible. The size passed in need not match the
    // buffer: 1000 here goes with eight bytes and merely selects another stream.
    TBytes zeros(8, 0);
    ApplyPackKey(zeros, c.StoredSize);
    EXPECT_EQ(zeros, c.FirstKeys) << c.StoredSize;
    ApplyPackKey(zeros, c.StoredSize);
    EXPECT_EQ(zeros, TBytes(8, 0)) << "the key stream is its own inverse";
  }
}

namespace {

// The size word and the zlib stream behind it, with the key undone.
struct TRestored {
  uint32_t SizeWord = 0;
  TBytes Plain;
};

TRestored Restore(const TBytes& packed, size_t plainSize) {
  TBytes restored = packed;
  // The key covers the size word too, so it comes off before anything is read.
  ApplyPackKey(restored, static_cast<uint32_t>(restored.size()));
  TRestored result;
  // The word is little-endian, so it is built from byte 3 down to byte 0: 0F 05 00 00 gives
  // 0x050F, which is 1295.
  for (int i = 3; i >= 0; --i) {
    result.SizeWord = (result.SizeWord << 8) | restored[i];
  }
  result.Plain = Inflate(restored.data() + 4, restored.size() - 4, plainSize);
  return result;
}

}  // namespace

TEST(PictureWriterTest, PackedPictureStoresThePlainSizeAndRestores) {
  TRgbImage image(37, 11, 0x336699);
  image.Set(3, 4, 0xFFFFFF);
  const TBytes bmp = EncodeBmp(image);
  ASSERT_EQ(bmp.size(), 54u + 11u * 112u);  // rows of 111 bytes padded to 112
  for (const TBytes& plain : {bmp, EncodeJpeg(image, 90)}) {
    const TBytes packed = PackPicture(plain);
    // "BM" opens a plain BMP and FF D8 a plain JPEG, so packed data must start with neither.
    ASSERT_FALSE(packed[0] == 'B' && packed[1] == 'M');
    ASSERT_FALSE(packed[0] == 0xFF && packed[1] == 0xD8);
    const TRestored restored = Restore(packed, plain.size());
    EXPECT_EQ(restored.SizeWord, plain.size());
    EXPECT_EQ(restored.Plain, plain);
  }
}

TEST(PictureWriterTest, PackedPictureThatWouldLookPlainHasBitZeroFlipped) {
  // Zero runs whose stored form, size word and key included, would begin
  // with "BM" and with FF D8: only bit 0 of the first byte changes.
  const struct {
    size_t Zeros;
    uint8_t First;
    uint8_t Second;
  } cases[] = {{1295, 'B', 'M'}, {31388, 0xFF, 0xD8}};
  for (const auto& c : cases) {
    const TBytes plain(c.Zeros, 0);
    const TBytes packed = PackPicture(plain);
    // 'B' is 0x42 and becomes 0x43; 0xFF becomes 0xFE.
    EXPECT_EQ(packed[0], c.First ^ 1) << c.Zeros;
    EXPECT_EQ(packed[1], c.Second) << c.Zeros;
    const TRestored restored = Restore(packed, plain.size());
    // The flip lands in the lowest bit of the size word, so 1295 reads back as 1294 and 31388 as
    // 31389. The zlib stream starts at byte 4 and is untouched.
    EXPECT_EQ(restored.SizeWord, plain.size() ^ 1u) << c.Zeros;
    EXPECT_EQ(restored.Plain, plain) << c.Zeros;
  }
}

TEST(PictureWriterTest, BmpIsBottomUpWithAnInfoHeader) {
  TRgbImage image(2, 2, 0x000000);
  image.Set(0, 0, 0x112233);  // top left
  const TBytes bmp = EncodeBmp(image);
  // Two pixels take 6 bytes, padded to 8 a row, so 54 + 2 * 8 = 70.
  ASSERT_EQ(bmp.size(), 70u);
  uint32_t headerSize = 0;
  // The information header follows the 14 bytes of the file header; byte 28 holds its bits per
  // pixel.
  std::memcpy(&headerSize, bmp.data() + 14, 4);
  EXPECT_EQ(headerSize, 40u);
  EXPECT_EQ(bmp[28], 24);
  // The top row is stored last, blue first.
  EXPECT_EQ(bmp[54 + 8], 0x33);
  EXPECT_EQ(bmp[54 + 9], 0x22);
  EXPECT_EQ(bmp[54 + 10], 0x11);
}
