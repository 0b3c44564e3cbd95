#include "app/resources/packed_picture.h"

#include <zlib.h>

#include <random>

#include <gtest/gtest.h>

#include "core/streams/memory_stream.h"
#include "tests/app/resources/picture_test_support.h"
#include "tests/support/fake_stream.h"

namespace {

TBytes KeyStream(uint32_t totalSize, size_t count) {
  TBytes zeros(count, 0);
  ScramblePackedPicture(zeros, totalSize);
  return zeros;
}

TBytes ZlibCompress(const TBytes& data) {
  uLongf size = compressBound(static_cast<uLong>(data.size()));
  TBytes out(size);
  EXPECT_EQ(compress2(out.data(), &size, data.data(), static_cast<uLong>(data.size()), 6), Z_OK);
  out.resize(size);
  return out;
}

TBytes NoisyBytes(size_t size, uint32_t seed) {
  std::mt19937 rng(seed);
  TBytes bytes(size);
  for (uint8_t& b : bytes) b = static_cast<uint8_t>(rng() % 7 == 0 ? rng() : 0x41);
  return bytes;
}

// Takes every write and keeps only the count, so that a large output costs
// no memory.
class TCountingSink : public TBaseStream {
 public:
  int32_t Read(void*, int32_t) override { return 0; }
  int32_t Write(const void*, int32_t count) override {
    written_ += count;
    return count;
  }
  bool Seek(int64_t, uint8_t) override { return false; }
  bool GetPosition(int64_t& position) override {
    position = written_;
    return true;
  }
  bool SetPosition(int64_t) override { return false; }
  bool GetSize(int64_t& size) override {
    size = written_;
    return true;
  }
  bool SetSize(int64_t) override { return false; }
  int64_t Written() const { return written_; }

 private:
  int64_t written_ = 0;
};

}  // namespace

TEST(PackedPictureTest, KeyStreamVectors) {
  EXPECT_EQ(KeyStream(0, 8), (TBytes{0x5A, 0xC3, 0x43, 0xC4, 0xEC, 0x05, 0x55, 0x86}));
  EXPECT_EQ(KeyStream(1000, 8), (TBytes{0xB1, 0x84, 0x2A, 0x75, 0x63, 0xA6, 0x5C, 0x17}));
  EXPECT_EQ(KeyStream(4, 8), (TBytes{0x5E, 0x5F, 0x07, 0xA0, 0x70, 0x21, 0x99, 0xE2}));
  EXPECT_EQ(KeyStream(0x12345678, 8), (TBytes{0x52, 0x8B, 0xBB, 0x0C, 0xE4, 0xCD, 0xCD, 0xCE}));
  // Its own inverse.
  const TBytes plain = NoisyBytes(1000, 1);
  TBytes data = plain;
  ScramblePackedPicture(data, 1000);
  EXPECT_NE(data, plain);
  ScramblePackedPicture(data, 1000);
  EXPECT_EQ(data, plain);
}

TEST(PackedPictureTest, WriterStoresTheSizeAndNeverLooksPlain) {
  const TBytes plain = NoisyBytes(5000, 2);
  TBytes packed = PackPictureFile(plain);
  const uint32_t total = static_cast<uint32_t>(packed.size());
  ScramblePackedPicture(packed, total);
  EXPECT_EQ(packed[0] & 0xFE, 5000 & 0xFE);
  EXPECT_EQ(packed[1], 5000 >> 8);
  // Whatever the size, the stored file never begins like a plain one, and
  // it unpacks to the plain file.
  for (size_t size = 0; size < 600; ++size) {
    const TBytes stored = PackPictureFile(NoisyBytes(size, 3));
    ASSERT_GE(stored.size(), 2u);
    EXPECT_FALSE(stored[0] == 'B' && stored[1] == 'M') << size;
    EXPECT_FALSE(stored[0] == 0xFF && stored[1] == 0xD8) << size;
    TMemoryDataStream source;
    FillStream(source, stored);
    TMemoryDataStream target;
    ASSERT_TRUE(UnpackPicture(source, target)) << size;
    ASSERT_EQ(TBytes(target.Data(), target.Data() + target.Size()), NoisyBytes(size, 3)) << size;
  }
}

TEST(PackedPictureTest, WriterFlipsAStartThatLooksPlain) {
  // Stored deflate blocks make the packed size predictable: 4 skipped bytes,
  // the zlib header, one block header, the data and the check sum. Find the
  // plain sizes whose scrambled size prefix would begin like a BMP or a JPEG.
  constexpr size_t kOverhead = 4 + 2 + 5 + 4;
  for (const auto& [first, second] : {std::pair<uint8_t, uint8_t>{'B', 'M'}, std::pair<uint8_t, uint8_t>{0xFF, 0xD8}}) {
    size_t found = 0;
    for (size_t size = 1; size < 65536 && found == 0; ++size) {
      const TBytes key = KeyStream(static_cast<uint32_t>(size + kOverhead), 2);
      if (((size & 0xFF) ^ key[0]) == first && (((size >> 8) & 0xFF) ^ key[1]) == second) found = size;
    }
    ASSERT_NE(found, 0u);
    const TBytes plain = NoisyBytes(found, 6);
    const TBytes stored = PackPictureFile(plain, 0);
    ASSERT_EQ(stored.size(), found + kOverhead);
    // Only bit 0 of the first byte differs from the plain start.
    EXPECT_EQ(stored[0], first ^ 1) << found;
    EXPECT_EQ(stored[1], second) << found;
    TMemoryDataStream source;
    FillStream(source, stored);
    TMemoryDataStream target;
    ASSERT_TRUE(UnpackPicture(source, target));
    EXPECT_TRUE(TBytes(target.Data(), target.Data() + target.Size()) == plain) << found;
  }
}

TEST(PackedPictureTest, InflateStopsRightAfterTheCompressedData) {
  const TBytes plain = NoisyBytes(200000, 4);
  TBytes data = {9, 9, 9};
  const TBytes packed = ZlibCompress(plain);
  data.insert(data.end(), packed.begin(), packed.end());
  data.insert(data.end(), {1, 2, 3, 4, 5});
  // A source that hands out small pieces, as a file might.
  TFakeStream source(data);
  source.SetReadChunk(1000);
  ASSERT_TRUE(source.SetPosition(3));
  TMemoryDataStream target;
  ASSERT_TRUE(InflateToStream(source, target, -1));
  EXPECT_EQ(TBytes(target.Data(), target.Data() + target.Size()), plain);
  EXPECT_EQ(source.Position(), static_cast<int64_t>(3 + packed.size()));

  // A count bounds what is read: cut before the end, the stream is short.
  TMemoryDataStream bounded;
  FillStream(bounded, data);
  bounded.SetPosition(3);
  TMemoryDataStream out;
  EXPECT_TRUE(InflateToStream(bounded, out, static_cast<int64_t>(packed.size())));
  bounded.SetPosition(3);
  EXPECT_FALSE(InflateToStream(bounded, out, static_cast<int64_t>(packed.size()) - 1));
}

TEST(PackedPictureTest, InflateFailsCleanly) {
  const TBytes plain = NoisyBytes(100000, 5);
  const TBytes packed = ZlibCompress(plain);
  TBytes badHeader = packed;
  badHeader[0] = 0x77;
  TBytes dictionary = packed;
  dictionary[1] |= 0x20;  // preset dictionary flag; header check broken too
  struct TCase {
    const char* what;
    TBytes data;
  };
  const TCase cases[] = {
      {"truncated", TBytes(packed.begin(), packed.end() - 50)},
      {"only the header", TBytes(packed.begin(), packed.begin() + 2)},
      {"empty", {}},
      {"bad header", badHeader},
      {"dictionary", dictionary},
  };
  for (const TCase& c : cases) {
    TMemoryDataStream source;
    FillStream(source, c.data);
    TMemoryDataStream target;
    EXPECT_FALSE(InflateToStream(source, target, -1)) << c.what;
  }
  // A failing write stops at once.
  TMemoryDataStream source;
  FillStream(source, packed);
  TFakeStream target;
  target.FailWrite(1);
  EXPECT_FALSE(InflateToStream(source, target, -1));
}

TEST(PackedPictureTest, RefusesOutputBeyondTheLimit) {
  // 260 MiB of zeros deflate to about 260 KB.
  z_stream z{};
  ASSERT_EQ(deflateInit(&z, 1), Z_OK);
  TBytes zeros(1 << 20, 0);
  TBytes packed;
  TBytes chunk(1 << 16);
  for (int i = 0; i < 260; ++i) {
    z.next_in = zeros.data();
    z.avail_in = static_cast<uInt>(zeros.size());
    do {
      z.next_out = chunk.data();
      z.avail_out = static_cast<uInt>(chunk.size());
      deflate(&z, i == 259 ? Z_FINISH : Z_NO_FLUSH);
      packed.insert(packed.end(), chunk.data(), chunk.data() + (chunk.size() - z.avail_out));
    } while (z.avail_out == 0);
  }
  deflateEnd(&z);
  TMemoryDataStream source;
  FillStream(source, packed);
  TCountingSink target;
  EXPECT_FALSE(InflateToStream(source, target, -1));
  EXPECT_LE(target.Written(), kMaxInflatedBytes);
  EXPECT_GE(target.Written(), kMaxInflatedBytes - 65536);
}
