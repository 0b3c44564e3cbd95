/*
 * Exercises the buffered reader in two set-ups: over a real file holding a known pattern, and over
 * a fake inner stream whose counted, failing or shortened calls show when the buffer is used. The
 * stream keeps a position of its own, and Seek() changes it without moving the inner stream. Small
 * reads are served from a buffer filled at the current position, while reads larger than the
 * buffer go straight through. Write() and SetSize() discard the buffered bytes so that later reads
 * see the new contents.
 */
#include "core/streams/buffered_stream.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <random>
#include <vector>

#include <gtest/gtest.h>

#include "core/streams/file_stream.h"
#include "core/streams/stream_utils.h"
#include "tests/support/fake_stream.h"
#include "tests/support/temp_dir.h"

namespace {

// 7 and 251 share no factor, so the values repeat only after 251 bytes. A read from a wrong
// offset, say 2048 too far, therefore cannot match by chance, as 2048 is no multiple of 251.
std::vector<uint8_t> Pattern(size_t n) {
  std::vector<uint8_t> bytes(n);
  for (size_t i = 0; i < n; ++i) bytes[i] = static_cast<uint8_t>(i * 7 % 251);
  return bytes;
}

class BufferedStreamTest : public testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(dir_.WriteFile("pack.bin", bytes_)); }

  TTempDir dir_;
  const std::vector<uint8_t> bytes_ = Pattern(5000);
};

TEST_F(BufferedStreamTest, ReadsAtTheEndOfAFile) {
  TBufferedStream stream(dir_.File16("pack.bin"), kFileRead, 1, 2048);
  ASSERT_FALSE(stream.Failed());
  EXPECT_EQ(StreamSize(stream), 5000);

  uint8_t buffer[4096] = {};
  ASSERT_TRUE(stream.SetPosition(4995));
  EXPECT_EQ(stream.Read(buffer, 10), 5);
  EXPECT_TRUE(std::equal(buffer, buffer + 5, bytes_.begin() + 4995));
  EXPECT_EQ(StreamPosition(stream), 5000);
  EXPECT_TRUE(stream.Eof());
  EXPECT_EQ(stream.ReadByte(), -1);
  EXPECT_EQ(stream.Read(buffer, 10), 0);

  ASSERT_TRUE(stream.SetPosition(0));
  EXPECT_EQ(stream.Read(buffer, 4096), 4096);
  EXPECT_TRUE(std::equal(buffer, buffer + 4096, bytes_.begin()));
}

TEST_F(BufferedStreamTest, RandomReadsMatchTheFile) {
  TBufferedStream stream(dir_.File16("pack.bin"), kFileRead, 1, 2048);
  ASSERT_FALSE(stream.Failed());
  std::mt19937 random(1234);
  // The sizes lie on both sides of the 2048-byte buffer, and 6000 exceeds the whole file.
  const int32_t counts[] = {1, 2, 3, 17, 2047, 2048, 2049, 4096, 6000};
  std::vector<uint8_t> buffer(6000);
  for (int i = 0; i < 3000; ++i) {
    // Positions reach 5099, so some reads start past the 5000-byte end.
    const int64_t position = static_cast<int64_t>(random() % 5100);
    const int32_t count = counts[random() % std::size(counts)];
    if (i % 4 == 0) {
      // Reads that follow each other without a seek use the buffer too.
      ASSERT_TRUE(stream.SetPosition(position));
    } else {
      ASSERT_TRUE(stream.Seek(position - StreamPosition(stream), kSeekFromCurrent));
    }
    // Bytes left after the position, held between 0 and count: at 4990 a request for 17 gives 10,
    // at 5050 the difference of -50 becomes 0.
    const int64_t expected = std::clamp<int64_t>(5000 - position, 0, count);
    if (count == 1) {
      const int32_t value = stream.ReadByte();
      ASSERT_EQ(value, expected == 1 ? bytes_[position] : -1) << position;
    } else {
      ASSERT_EQ(stream.Read(buffer.data(), count), expected) << position << " " << count;
      ASSERT_TRUE(std::equal(buffer.begin(), buffer.begin() + expected, bytes_.begin() + position));
    }
    ASSERT_EQ(StreamPosition(stream), position + expected);
  }
}

TEST(BufferedStreamBaseTest, SmallReadsComeFromTheBufferLargeOnesBypassIt) {
  TFakeStream inner(Pattern(5000));
  TBufferedStreamBase stream(inner, 2048);
  uint8_t buffer[4096];

  ASSERT_EQ(stream.Read(buffer, 2), 2);
  EXPECT_EQ(inner.Calls(TFakeOp::kRead), 1);
  for (int i = 0; i < 100; ++i) ASSERT_EQ(stream.Read(buffer, 20), 20);
  for (int i = 0; i < 10; ++i) ASSERT_GE(stream.ReadByte(), 0);
  EXPECT_EQ(inner.Calls(TFakeOp::kRead), 1);
  // 2 + 100 * 20 + 10 bytes, all within the 2048 that the first read brought in.
  EXPECT_EQ(StreamPosition(stream), 2012);

  // Crossing the buffer's end refills once, at the position.
  ASSERT_EQ(stream.Read(buffer, 100), 100);
  // The request covers 2012 to 2111, and only 36 of those bytes were still in the buffer.
  EXPECT_EQ(inner.Calls(TFakeOp::kRead), 2);
  EXPECT_EQ(buffer[0], Pattern(5000)[2012]);

  // A read larger than the buffer is one inner read.
  inner.ResetCalls();
  ASSERT_TRUE(stream.SetPosition(0));
  ASSERT_EQ(stream.Read(buffer, 4096), 4096);
  EXPECT_EQ(inner.Calls(TFakeOp::kRead), 1);
  // The inner stream stops right after the bytes asked for, which shows that nothing was read
  // ahead.
  EXPECT_EQ(inner.Position(), 4096);
}

TEST(BufferedStreamBaseTest, InnerFailures) {
  const auto bytes = Pattern(5000);
  uint8_t buffer[100];
  {
    // The inner stream cannot be positioned: nothing is read.
    TFakeStream inner(bytes);
    TBufferedStreamBase stream(inner, 2048);
    // One failure for each of the next two calls; the third finds the inner stream working and
    // succeeds, so a failed seek is not remembered.
    inner.FailSeek(1);
    inner.FailSeek(2);
    EXPECT_EQ(stream.Read(buffer, 10), 0);
    EXPECT_EQ(stream.ReadByte(), -1);
    EXPECT_EQ(stream.Read(buffer, 10), 10);
  }
  {
    // A failed refill falls back to reading straight from the inner stream.
    TFakeStream inner(bytes);
    TBufferedStreamBase stream(inner, 2048);
    inner.FailRead(1);
    ASSERT_TRUE(stream.SetPosition(100));
    EXPECT_EQ(stream.Read(buffer, 10), 10);
    EXPECT_EQ(buffer[0], bytes[100]);
    // One call for the failed refill and one for the direct read.
    EXPECT_EQ(inner.Calls(TFakeOp::kRead), 2);
  }
  {
    // So does a short refill; the short byte count is passed on.
    TFakeStream inner(bytes);
    TBufferedStreamBase stream(inner, 2048);
    // The refill gets 5 bytes of a larger request and is not used, although 5 exceeds the 3
    // finally returned. The position moves by those 3, so the next read starts at bytes[3].
    inner.ShortenRead(1, 5);
    inner.ShortenRead(2, 3);
    EXPECT_EQ(stream.Read(buffer, 10), 3);
    EXPECT_EQ(StreamPosition(stream), 3);
    EXPECT_EQ(stream.Read(buffer, 10), 10);
    EXPECT_EQ(buffer[0], bytes[3]);
  }
  {
    // A failed refill for one byte gives -1 and leaves the position.
    TFakeStream inner(bytes);
    TBufferedStreamBase stream(inner, 2048);
    inner.FailRead(1);
    // Unlike Read(), a single byte gets no second attempt at the inner stream: one failed call is
    // enough for -1.
    EXPECT_EQ(stream.ReadByte(), -1);
    EXPECT_EQ(StreamPosition(stream), 0);
    EXPECT_EQ(stream.ReadByte(), bytes[0]);
  }
}

TEST(BufferedStreamBaseTest, WritesGoThroughAndDropTheBuffer) {
  TFakeStream inner(Pattern(100));
  TBufferedStreamBase stream(inner, 2048);
  uint8_t buffer[4];
  ASSERT_EQ(stream.Read(buffer, 4), 4);
  ASSERT_TRUE(stream.SetPosition(98));
  // Two bytes replace the old ones at 98 and 99, and two more extend the stream to 102. The read
  // from 97 below must therefore find the new byte in buffer[1].
  EXPECT_EQ(stream.Write("WXYZ", 4), 4);
  EXPECT_EQ(StreamSize(stream), 102);
  EXPECT_EQ(StreamPosition(stream), 102);
  ASSERT_TRUE(stream.SetPosition(97));
  ASSERT_EQ(stream.Read(buffer, 4), 4);
  EXPECT_EQ(buffer[1], 'W');
  EXPECT_EQ(stream.Write(buffer, 0), 0);
  EXPECT_EQ(stream.Write(buffer, -1), 0);
}

TEST(BufferedStreamBaseTest, SetSizeDropsTheBuffer) {
  TFakeStream inner(Pattern(5000));
  TBufferedStreamBase stream(inner, 2048);
  uint8_t buffer[10];
  ASSERT_EQ(stream.Read(buffer, 10), 10);
  ASSERT_TRUE(stream.SetSize(5));
  EXPECT_EQ(StreamSize(stream), 5);
  // Stale buffered bytes beyond the new end must not come back.
  ASSERT_TRUE(stream.SetPosition(100));
  // Position 100 was inside the block fetched by the first read, so serving it from the buffer
  // would give a byte that no longer exists.
  EXPECT_EQ(stream.ReadByte(), -1);
  EXPECT_EQ(stream.Read(buffer, 10), 0);
  ASSERT_TRUE(stream.SetPosition(3));
  EXPECT_EQ(stream.Read(buffer, 10), 2);
  EXPECT_FALSE(stream.SetSize(-1));
}

TEST(BufferedStreamBaseTest, SeekMovesOnlyTheOwnPosition) {
  TFakeStream inner(Pattern(100));
  TBufferedStreamBase stream(inner, 2048);
  // Each row starts at position 10 in a stream of 100 bytes. Origin 3 is unknown and the last
  // offset would overflow when added to 100; both leave the position at 10.
  const struct {
    int64_t offset;
    uint8_t origin;
    bool ok;
    int64_t position;
  } cases[] = {
      {5, kSeekFromStart, true, 5},   {-2, kSeekFromCurrent, true, 8}, {-1, kSeekFromEnd, true, 99},
      {0, 3, false, 10},              {std::numeric_limits<int64_t>::max(), kSeekFromEnd, false, 10},
  };
  for (const auto& c : cases) {
    ASSERT_TRUE(stream.SetPosition(10));
    inner.ResetCalls();
    EXPECT_EQ(stream.Seek(c.offset, c.origin), c.ok);
    EXPECT_EQ(StreamPosition(stream), c.position);
    // Seeking from the end needs the size, yet that must not cost an inner seek either.
    EXPECT_EQ(inner.Calls(TFakeOp::kSeek), 0);
  }
  // Negative positions read nothing.
  ASSERT_TRUE(stream.SetPosition(-3));
  uint8_t buffer[8];
  EXPECT_EQ(stream.Read(buffer, 8), 0);
  EXPECT_EQ(stream.ReadByte(), -1);
}

TEST(BufferedStreamBaseTest, WithoutABufferEveryReadIsDirect) {
  const auto bytes = Pattern(100);
  TFakeStream inner(bytes);
  // A buffer size of 0 is allowed here: the stream still works, with one inner read for each call.
  TBufferedStreamBase stream(inner, 0);
  EXPECT_FALSE(stream.HasBuffer());
  uint8_t buffer[10];
  EXPECT_EQ(stream.Read(buffer, 10), 10);
  EXPECT_EQ(stream.ReadByte(), bytes[10]);
  EXPECT_EQ(inner.Calls(TFakeOp::kRead), 2);
}

TEST_F(BufferedStreamTest, FailsOnAMissingFileOrWithoutABuffer) {
  TBufferedStream missing(dir_.File16("missing.bin"), kFileRead, 1, 2048);
  EXPECT_TRUE(missing.Failed());
  uint8_t buffer[10];
  EXPECT_EQ(missing.Read(buffer, 10), 0);
  EXPECT_EQ(missing.ReadByte(), -1);
  EXPECT_TRUE(missing.Eof());

  // The file-opening class treats a missing buffer as a failure even though pack.bin exists,
  // unlike the base class, which then reads directly.
  TBufferedStream unbuffered(dir_.File16("pack.bin"), kFileRead, 1, 0);
  EXPECT_TRUE(unbuffered.Failed());
}

}  // namespace
