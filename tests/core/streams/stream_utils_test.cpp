/*
 * Checks the free stream helpers: exact transfers, position and size queries, seek arithmetic,
 * copying between streams, guarded allocation and byte moves. A fake stream stands in where a test
 * has to count calls or make a numbered call fail or fall short; call numbers start at 1 and run
 * from the stream's construction. A memory stream serves as destination where only the copied
 * bytes matter. Tests that arm a failure do so before the helper runs, then check both its result
 * and what it left behind.
 */
#include "core/streams/stream_utils.h"

#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

#include <gtest/gtest.h>

#include "core/streams/memory_stream.h"
#include "tests/support/fake_stream.h"

namespace {

// 251 is prime, so the pattern repeats only after 251 bytes. Chunks lie 65536 bytes apart, which
// is 25 more than a multiple of 251, so a chunk copied to the wrong place does not compare equal.
std::vector<uint8_t> Pattern(size_t n) {
  std::vector<uint8_t> bytes(n);
  for (size_t i = 0; i < n; ++i) bytes[i] = static_cast<uint8_t>(i * 7 % 251);
  return bytes;
}

// Both helpers settle a zero or negative count before they call the stream: zero succeeds,
// negative fails, and the call counters stay at 0.
TEST(StreamUtilsTest, ExactTransfersOfNothingDoNotTouchTheStream) {
  TFakeStream stream(Pattern(10));
  uint8_t buffer[4];
  EXPECT_TRUE(ReadExact(stream, buffer, 0));
  EXPECT_TRUE(WriteExact(stream, buffer, 0));
  EXPECT_FALSE(ReadExact(stream, buffer, -1));
  EXPECT_FALSE(WriteExact(stream, buffer, -1));
  EXPECT_EQ(stream.Calls(TFakeOp::kRead), 0);
  EXPECT_EQ(stream.Calls(TFakeOp::kWrite), 0);
}

TEST(StreamUtilsTest, ExactTransfersFailOnShortCounts) {
  TFakeStream stream(Pattern(10));
  uint8_t buffer[8];
  EXPECT_TRUE(ReadExact(stream, buffer, 8));
  EXPECT_FALSE(ReadExact(stream, buffer, 8));  // only 2 left
  // Only the first write is cut, to 3 of its 4 bytes. The second write is whole again and
  // succeeds.
  stream.ShortenWrite(1, 3);
  EXPECT_FALSE(WriteExact(stream, buffer, 4));
  EXPECT_TRUE(WriteExact(stream, buffer, 4));
}

TEST(StreamUtilsTest, QueriesCountFailureAsZero) {
  TFakeStream stream(Pattern(10));
  ASSERT_TRUE(stream.SetPosition(4));
  EXPECT_EQ(StreamPosition(stream), 4);
  EXPECT_EQ(StreamSize(stream), 10);
  EXPECT_FALSE(StreamEOF(stream));
  // Earlier queries have already raised the counters, so the next call is the current count plus
  // one. The StreamEOF check below needs the failure to last: with position 4 and size 10 back it
  // would be false.
  stream.FailCall(TFakeOp::kGetPosition, stream.Calls(TFakeOp::kGetPosition) + 1, true);
  stream.FailCall(TFakeOp::kGetSize, stream.Calls(TFakeOp::kGetSize) + 1, true);
  EXPECT_EQ(StreamPosition(stream), 0);
  EXPECT_EQ(StreamSize(stream), 0);
  EXPECT_TRUE(StreamEOF(stream));

  // The end is reached at position 10 of 10 and beyond it, while 9 still leaves a byte. If either
  // query fails the answer is also true, so a loop that waits for the end stops.
  const struct {
    int64_t position;
    bool failPosition;
    bool failSize;
    bool eof;
  } cases[] = {{0, false, false, false}, {9, false, false, false}, {10, false, false, true},
               {50, false, false, true}, {0, true, false, true},   {0, false, true, true}};
  for (const auto& c : cases) {
    TFakeStream probe(Pattern(10));
    ASSERT_TRUE(probe.SetPosition(c.position));
    if (c.failPosition) probe.FailCall(TFakeOp::kGetPosition, 1);
    if (c.failSize) probe.FailCall(TFakeOp::kGetSize, 1);
    EXPECT_EQ(StreamEOF(probe), c.eof) << c.position << c.failPosition << c.failSize;
  }
}

TEST(StreamUtilsTest, ReadByteByReadGivesTheByteOrMinusOne) {
  // 0xFF must come back as 255; taken as a signed byte it would be -1 and look like the end.
  TFakeStream stream(std::vector<uint8_t>{0xFF, 0x00});
  EXPECT_EQ(ReadByteByRead(stream), 0xFF);
  EXPECT_EQ(ReadByteByRead(stream), 0x00);
  EXPECT_EQ(ReadByteByRead(stream), -1);
  EXPECT_EQ(stream.Calls(TFakeOp::kRead), 3);
}

// With position 10 and size 100, kMax - 10 from the current position just reaches kMax, and kMax -
// 9 would overflow. Negative targets such as -5 are accepted, so a caller that cannot use them has
// to refuse them itself.
TEST(StreamUtilsTest, SeekTargetAddsToTheOriginAndRefusesOverflow) {
  constexpr int64_t kMax = std::numeric_limits<int64_t>::max();
  constexpr int64_t kMin = std::numeric_limits<int64_t>::min();
  const struct {
    int64_t offset;
    uint8_t origin;
    bool ok;
    int64_t target;
  } cases[] = {
      {5, kSeekFromStart, true, 5},
      {-5, kSeekFromStart, true, -5},
      {-3, kSeekFromCurrent, true, 7},
      {-1, kSeekFromEnd, true, 99},
      {kMax - 10, kSeekFromCurrent, true, kMax},
      {kMax - 9, kSeekFromCurrent, false, 42},
      {kMin, kSeekFromEnd, true, kMin + 100},
      {kMax, kSeekFromEnd, false, 42},
      {0, 3, false, 42},
      {0, 255, false, 42},
  };
  for (const auto& c : cases) {
    int64_t target = 42;
    // The origin is widened to int because a uint8_t would be printed as a character.
    EXPECT_EQ(SeekTarget(c.offset, c.origin, 10, 100, target), c.ok) << c.offset << " " << int{c.origin};
    if (c.ok) {
      EXPECT_EQ(target, c.target) << c.offset << " " << int{c.origin};
    }
  }
}

TEST(CopyStreamDataTest, CountZeroCopiesTheWholeSourceFromItsStart) {
  const auto bytes = Pattern(200000);
  TFakeStream source(bytes);
  // A count of 0 ignores this position and rewinds. The 200000 bytes need three chunks of 65536
  // and one of 3392, with no further read to find the end.
  ASSERT_TRUE(source.SetPosition(12345));
  TMemoryDataStream dest;
  EXPECT_TRUE(CopyStreamData(dest, source, 0));
  ASSERT_EQ(dest.Size(), 200000);
  EXPECT_EQ(std::memcmp(dest.Data(), bytes.data(), bytes.size()), 0);
  // Four chunks of at most 65536 bytes.
  EXPECT_EQ(source.Calls(TFakeOp::kRead), 4);

  TFakeStream empty;
  EXPECT_TRUE(CopyStreamData(dest, empty, 0));
  EXPECT_EQ(empty.Calls(TFakeOp::kRead), 0);
}

TEST(CopyStreamDataTest, PositiveCountCopiesFromTheCurrentPosition) {
  const auto bytes = Pattern(1000);
  TFakeStream source(bytes);
  ASSERT_TRUE(source.SetPosition(100));
  TMemoryDataStream dest;
  EXPECT_TRUE(CopyStreamData(dest, source, 300));
  ASSERT_EQ(dest.Size(), 300);
  EXPECT_EQ(std::memcmp(dest.Data(), bytes.data() + 100, 300), 0);
  EXPECT_EQ(source.Position(), 400);
}

// The second chunk gets 4464 bytes where 34464 were wanted. They are written before the copy
// reports failure, and nothing is rolled back.
TEST(CopyStreamDataTest, ShortSourceFailsAfterWritingWhatItRead) {
  const auto bytes = Pattern(70000);
  TFakeStream source(bytes);
  TMemoryDataStream dest;
  EXPECT_FALSE(CopyStreamData(dest, source, 100000));
  ASSERT_EQ(dest.Size(), 70000);
  EXPECT_EQ(std::memcmp(dest.Data(), bytes.data(), bytes.size()), 0);
}

TEST(CopyStreamDataTest, Failures) {
  const auto bytes = Pattern(1000);
  {
    TFakeStream source(bytes);
    TFakeStream dest;
    EXPECT_FALSE(CopyStreamData(dest, source, -1));
    EXPECT_EQ(source.Calls(TFakeOp::kRead), 0);
    EXPECT_TRUE(dest.Data().empty());
  }
  {
    TFakeStream source(bytes);
    // Count 0 has to seek to the start first; when that fails, nothing is written.
    source.FailSeek(1);
    TFakeStream dest;
    EXPECT_FALSE(CopyStreamData(dest, source, 0));
    EXPECT_TRUE(dest.Data().empty());
  }
  {
    TFakeStream source(bytes);
    source.FailCall(TFakeOp::kGetSize, 1);
    TFakeStream dest;
    EXPECT_FALSE(CopyStreamData(dest, source, 0));
  }
  {
    TFakeStream source(bytes);
    TFakeStream dest;
    dest.ShortenWrite(1, 10);
    EXPECT_FALSE(CopyStreamData(dest, source, 0));
    EXPECT_EQ(dest.Data().size(), 10u);
  }
}

TEST(GuardedAllocationTest, AllocatesResizesAndFrees) {
  uint8_t* p = nullptr;
  ASSERT_TRUE(TryAllocMem(p, 1000));
  ASSERT_NE(p, nullptr);
  for (int i = 0; i < 1000; ++i) ASSERT_EQ(p[i], 0);
  for (int i = 0; i < 1000; ++i) p[i] = static_cast<uint8_t>(i);
  ASSERT_TRUE(TryReallocMem(p, 100000));
  for (int i = 0; i < 1000; ++i) ASSERT_EQ(p[i], static_cast<uint8_t>(i));
  // A refused resize must leave the old block and its pointer in place, since the caller still
  // owns them.
  uint8_t* const before = p;
  EXPECT_FALSE(TryReallocMem(p, -1));
  EXPECT_EQ(p, before);
  ASSERT_TRUE(TryReallocMem(p, 0));
  EXPECT_EQ(p, nullptr);
  FreeBuffer(p);

  // A made-up non-null value shows that TryGetMem itself sets the pointer to null for a size of 0.
  void* q = reinterpret_cast<void*>(1);
  EXPECT_TRUE(TryGetMem(q, 0));
  EXPECT_EQ(q, nullptr);
  EXPECT_FALSE(TryGetMem(q, -5));
  EXPECT_EQ(q, nullptr);
  FreeBuffer(nullptr);
}

TEST(ByteHelpersTest, CopyAllowsOverlapAndZeroFillClears) {
  uint8_t bytes[10] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
  // The target overlaps the source from above. A plain ascending loop would read bytes it had just
  // written and repeat 0, 1 throughout.
  CopyBytes(bytes + 2, bytes, 6);
  const uint8_t forward[10] = {0, 1, 0, 1, 2, 3, 4, 5, 8, 9};
  EXPECT_EQ(std::memcmp(bytes, forward, 10), 0);
  CopyBytes(bytes, bytes + 4, 6);
  const uint8_t backward[10] = {2, 3, 4, 5, 8, 9, 4, 5, 8, 9};
  EXPECT_EQ(std::memcmp(bytes, backward, 10), 0);
  CopyBytes(bytes, bytes + 1, -3);
  ZeroFill(bytes + 1, 3);
  ZeroFill(bytes, -1);
  const uint8_t cleared[10] = {2, 0, 0, 0, 8, 9, 4, 5, 8, 9};
  EXPECT_EQ(std::memcmp(bytes, cleared, 10), 0);
  EXPECT_EQ(Int64Min(-1, 5), -1);
  // Comparing by subtraction would overflow on these two extremes.
  EXPECT_EQ(Int64Min(INT64_MAX, INT64_MIN), INT64_MIN);
}

}  // namespace
