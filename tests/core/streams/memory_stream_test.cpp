/*
 * Tests the stream that keeps its bytes in one growable memory block. Size, capacity and position
 * are separate: writes extend the size and grow the capacity in multiples of a step, while the
 * position may lie past the end or below zero, and only the later read or write decides what that
 * means. Space between the old end and a new write reads as zeros. Sizes outside the permitted
 * range are refused and leave size, capacity and position as they were.
 */
#include "core/streams/memory_stream.h"

#include <cstdint>
#include <cstring>
#include <limits>
#include <numeric>
#include <vector>

#include <gtest/gtest.h>

#include "core/streams/stream_utils.h"

namespace {

// The added 1 keeps the bytes within 1 to 251. With no zero in the pattern, stale data cannot pass
// for the zeros expected in gaps.
std::vector<uint8_t> Pattern(size_t n) {
  std::vector<uint8_t> bytes(n);
  for (size_t i = 0; i < n; ++i) bytes[i] = static_cast<uint8_t>(i * 7 % 251 + 1);
  return bytes;
}

TEST(MemoryStreamTest, NewStreamIsEmpty) {
  TMemoryDataStream stream;
  uint8_t byte = 0;
  EXPECT_EQ(stream.Data(), nullptr);
  EXPECT_EQ(stream.Size(), 0);
  EXPECT_EQ(stream.Capacity(), 0);
  EXPECT_EQ(StreamSize(stream), 0);
  EXPECT_TRUE(stream.Eof());
  EXPECT_EQ(stream.Read(&byte, 1), 0);
  EXPECT_EQ(stream.ReadByte(), -1);
}

TEST(MemoryStreamTest, CapacityGrowsByHalfAgain) {
  // A first write takes what it needs, rounded up to the step.
  const struct {
    int32_t bytes;
    int32_t capacity;
  } cases[] = {{1, 8192}, {2, 8192}, {8192, 8192}, {8193, 16384}, {3 * 8192 + 1, 4 * 8192}};
  for (const auto& c : cases) {
    TMemoryDataStream stream;
    const auto bytes = Pattern(static_cast<size_t>(c.bytes));
    EXPECT_EQ(stream.Write(bytes.data(), c.bytes), c.bytes);
    EXPECT_EQ(stream.Size(), c.bytes);
    // 8193 bytes need two steps of 8192, giving 16384; 24577 need four, giving 32768.
    EXPECT_EQ(stream.Capacity(), c.capacity) << c.bytes << " bytes";
    EXPECT_EQ(stream.Position(), c.bytes);
  }

  // Later writes grow it by at least half again, so 64 KiB pieces up to
  // 64 MiB move the bytes a handful of times instead of once per piece.
  TMemoryDataStream stream;
  const auto chunk = Pattern(65536);
  std::vector<int32_t> capacities;
  for (int i = 0; i < 1024; ++i) {
    ASSERT_EQ(stream.Write(chunk.data(), 65536), 65536);
    if (capacities.empty() || capacities.back() != stream.Capacity()) capacities.push_back(stream.Capacity());
  }
  EXPECT_EQ(stream.Size(), 64 << 20);
  // 64 KiB to 64 MiB is a factor of 1024, which 18 growths by 1.5 exceed (17 give about 985). With
  // the first capacity that makes at most 19 entries.
  EXPECT_LE(capacities.size(), 20u);
  for (size_t i = 1; i < capacities.size(); ++i) {
    ASSERT_EQ(capacities[i] % TMemoryDataStream::kGrowthStep, 0) << capacities[i];
    // Compares twice the new capacity with three times the old in 64 bits, which avoids both
    // fractions and int32_t overflow.
    ASSERT_GE(int64_t{capacities[i]} * 2, int64_t{capacities[i - 1]} * 3) << capacities[i];
  }
  // Samples one piece in 97 to confirm that the moves kept the contents.
  for (int i = 0; i < 1024; i += 97) {
    ASSERT_EQ(std::memcmp(stream.Data() + i * 65536, chunk.data(), 65536), 0) << i;
  }

  // SetSize still sets the exact rounded capacity, up or down.
  ASSERT_TRUE(stream.SetSize(100000));
  // 100000 bytes take 13 steps of 8192 and 300000 take 37; no extra half is added.
  EXPECT_EQ(stream.Capacity(), 106496);
  ASSERT_TRUE(stream.SetSize(300000));
  EXPECT_EQ(stream.Capacity(), 303104);
}

TEST(MemoryStreamTest, GrowthStopsAtTheLargestCapacity) {
  constexpr int32_t kMax = TMemoryDataStream::kMaxCapacity;
  // The larger of the need and one and a half times the capacity wins and is rounded up to a
  // multiple of 8192. From 8192, half again is 12288, hence 16384; from 16384, a need of 100000
  // outweighs 24576 and becomes 106496.
  const struct {
    int32_t capacity;
    int64_t needed;
    int64_t grown;
  } cases[] = {
      {0, 1, 8192},
      {8192, 8193, 16384},
      {16384, 16385, 24576},
      {16384, 100000, 106496},
      {0x40000000, 0x40000001, 0x60000000},
      // Half again would pass the cap: the cap, not a failure.
      {0x60000000, 0x60000001, kMax},
      {kMax - 8192, kMax, kMax},
      // Beyond the cap: unchanged, which the stream refuses.
      {kMax, int64_t{kMax} + 1, int64_t{kMax} + 1},
  };
  for (const auto& c : cases) {
    // The calculation is static and takes plain numbers, so the top of the range is tested without
    // allocating gigabytes.
    EXPECT_EQ(TMemoryDataStream::GrownCapacity(c.capacity, c.needed), c.grown)
        << c.capacity << " needing " << c.needed;
  }
}

TEST(MemoryStreamTest, WritesReadBack) {
  TMemoryDataStream stream;
  const auto bytes = Pattern(20000);
  ASSERT_EQ(stream.Write(bytes.data(), 20000), 20000);
  ASSERT_TRUE(stream.SetPosition(0));
  std::vector<uint8_t> back(20000);
  EXPECT_EQ(stream.Read(back.data(), 20000), 20000);
  EXPECT_EQ(back, bytes);
  EXPECT_TRUE(stream.Eof());
  EXPECT_EQ(std::vector<uint8_t>(stream.Data(), stream.Data() + stream.Size()), bytes);

  // Overwriting in the middle keeps the size.
  ASSERT_TRUE(stream.SetPosition(10));
  const uint8_t patch[3] = {0xAA, 0xBB, 0xCC};
  EXPECT_EQ(stream.Write(patch, 3), 3);
  EXPECT_EQ(stream.Size(), 20000);
  EXPECT_EQ(stream.Data()[11], 0xBB);
}

TEST(MemoryStreamTest, ReadReturnsOnlyWhatRemains) {
  TMemoryDataStream stream;
  const auto bytes = Pattern(100);
  ASSERT_EQ(stream.Write(bytes.data(), 100), 100);
  ASSERT_TRUE(stream.SetPosition(90));
  uint8_t buffer[50] = {};
  EXPECT_EQ(stream.Read(buffer, 50), 10);
  EXPECT_EQ(buffer[0], bytes[90]);
  EXPECT_EQ(stream.Read(buffer, 50), 0);
  EXPECT_EQ(stream.ReadByte(), -1);
}

TEST(MemoryStreamTest, GapsAndGrowthReadAsZeros) {
  TMemoryDataStream stream;
  // Seeking past the end is allowed. The write at 100 then makes the size 101, and the 100 bytes
  // before it must be cleared, since fresh memory need not be zero.
  ASSERT_TRUE(stream.Seek(100, kSeekFromStart));
  ASSERT_TRUE(stream.WriteByte(7));
  EXPECT_EQ(stream.Size(), 101);
  for (int i = 0; i < 100; ++i) ASSERT_EQ(stream.Data()[i], 0) << i;
  EXPECT_EQ(stream.Data()[100], 7);

  // Bytes cut off by SetSize never come back, through a gap or through growth.
  const auto bytes = Pattern(1000);
  ASSERT_TRUE(stream.SetPosition(0));
  ASSERT_EQ(stream.Write(bytes.data(), 1000), 1000);
  ASSERT_TRUE(stream.SetSize(10));
  ASSERT_TRUE(stream.SetPosition(500));
  const uint8_t two[2] = {1, 2};
  // Offsets 10 to 499 held pattern bytes before the cut, so this write has to leave zeros in the
  // gap.
  ASSERT_EQ(stream.Write(two, 2), 2);
  for (int i = 10; i < 500; ++i) ASSERT_EQ(stream.Data()[i], 0) << i;
  ASSERT_TRUE(stream.SetSize(5));
  ASSERT_TRUE(stream.SetSize(900));
  // Growth has the same duty: the range covers former pattern bytes as well as the two just
  // written at 500.
  for (int i = 5; i < 900; ++i) ASSERT_EQ(stream.Data()[i], 0) << i;
}

TEST(MemoryStreamTest, SetSizeMovesPositionAndZeroFrees) {
  TMemoryDataStream stream;
  const auto bytes = Pattern(100);
  ASSERT_EQ(stream.Write(bytes.data(), 100), 100);
  ASSERT_TRUE(stream.SetPosition(50));
  ASSERT_TRUE(stream.SetSize(10));
  // Position 50 lies beyond the new end and is pulled back to it.
  EXPECT_EQ(stream.Position(), 10);
  EXPECT_EQ(stream.Size(), 10);
  EXPECT_EQ(stream.Capacity(), 8192);
  EXPECT_EQ(stream.Data()[9], bytes[9]);

  ASSERT_TRUE(stream.SetSize(0));
  EXPECT_EQ(stream.Data(), nullptr);
  EXPECT_EQ(stream.Size(), 0);
  EXPECT_EQ(stream.Capacity(), 0);
  EXPECT_EQ(stream.Position(), 0);

  ASSERT_TRUE(stream.SetSize(20000));
  EXPECT_EQ(stream.Capacity(), 24576);
  // Growing leaves the position alone, whereas the file stream moves it to the new end.
  EXPECT_EQ(stream.Position(), 0);
}

TEST(MemoryStreamTest, RefusesSizesOutOfRange) {
  TMemoryDataStream stream;
  const auto bytes = Pattern(10);
  ASSERT_EQ(stream.Write(bytes.data(), 10), 10);
  // The third value is the first one past the cap; the last, 2^40, would look like 0 if it were
  // cut to 32 bits.
  const int64_t bad[] = {-1, std::numeric_limits<int64_t>::min(),
                         int64_t{TMemoryDataStream::kMaxCapacity} + 1, int64_t{1} << 40};
  for (const int64_t size : bad) {
    EXPECT_FALSE(stream.SetSize(size)) << size;
    EXPECT_EQ(stream.Size(), 10);
    EXPECT_EQ(stream.Capacity(), 8192);
    EXPECT_EQ(stream.Position(), 10);
  }
}

TEST(MemoryStreamTest, PositionsBeyondTheLimitFailCleanly) {
  TMemoryDataStream stream;
  const auto bytes = Pattern(16);
  ASSERT_EQ(stream.Write(bytes.data(), 16), 16);

  // A 64-bit position is never cut to its low 32 bits.
  ASSERT_TRUE(stream.SetPosition((int64_t{1} << 32) + 5));
  // Cut to 32 bits, this position would be 5, inside the 16 bytes, and the read would return data.
  uint8_t buffer[4] = {};
  EXPECT_EQ(stream.Read(buffer, 4), 0);
  EXPECT_EQ(stream.ReadByte(), -1);
  EXPECT_EQ(stream.Write(buffer, 4), 0);
  EXPECT_FALSE(stream.WriteByte(1));

  const int64_t max = std::numeric_limits<int64_t>::max();
  ASSERT_TRUE(stream.SetPosition(max));
  // Adding 4 to the largest int64_t would overflow, so the range has to be checked without relying
  // on that sum.
  EXPECT_EQ(stream.Write(buffer, 4), 0);
  EXPECT_FALSE(stream.WriteByte(1));
  EXPECT_FALSE(stream.Seek(1, kSeekFromCurrent));
  EXPECT_EQ(stream.Position(), max);

  // Just past the largest capacity: refused before anything is allocated.
  ASSERT_TRUE(stream.SetPosition(TMemoryDataStream::kMaxCapacity - 1));
  // Two bytes from here would need one more than the cap.
  EXPECT_EQ(stream.Write(buffer, 2), 0);
  EXPECT_EQ(stream.Size(), 16);
  EXPECT_EQ(stream.Capacity(), 8192);

  // Negative positions read and write nothing.
  ASSERT_TRUE(stream.SetPosition(-1));
  // Moving to -1 succeeds here; the refusal comes with the read or write.
  EXPECT_EQ(stream.Read(buffer, 4), 0);
  EXPECT_EQ(stream.ReadByte(), -1);
  EXPECT_EQ(stream.Write(buffer, 4), 0);
  EXPECT_FALSE(stream.WriteByte(1));
  EXPECT_EQ(stream.Size(), 16);
}

TEST(MemoryStreamTest, SeekOrigins) {
  // Each row starts at position 3 of 10 bytes. 5 from the end gives 15 and -20 from the start
  // stays -20, as neither end limits a seek. Unknown origins and a sum beyond the int64_t range
  // fail and keep 3.
  const struct {
    int64_t offset;
    uint8_t origin;
    bool ok;
    int64_t position;
  } cases[] = {
      {5, kSeekFromStart, true, 5},      {-2, kSeekFromCurrent, true, 1},
      {-1, kSeekFromEnd, true, 9},       {5, kSeekFromEnd, true, 15},
      {-20, kSeekFromStart, true, -20},  {0, 3, false, 3},
      {0, 255, false, 3},                {std::numeric_limits<int64_t>::max(), kSeekFromEnd, false, 3},
  };
  for (const auto& c : cases) {
    TMemoryDataStream stream;
    const auto bytes = Pattern(10);
    ASSERT_EQ(stream.Write(bytes.data(), 10), 10);
    ASSERT_TRUE(stream.SetPosition(3));
    EXPECT_EQ(stream.Seek(c.offset, c.origin), c.ok) << c.offset << " from " << int{c.origin};
    EXPECT_EQ(stream.Position(), c.position) << c.offset << " from " << int{c.origin};
  }
}

TEST(MemoryStreamTest, CountsBelowOneMoveNothing) {
  TMemoryDataStream stream;
  uint8_t buffer[4] = {1, 2, 3, 4};
  EXPECT_EQ(stream.Write(buffer, 0), 0);
  EXPECT_EQ(stream.Write(buffer, -5), 0);
  // An empty write must not allocate even the first step.
  EXPECT_EQ(stream.Capacity(), 0);
  ASSERT_EQ(stream.Write(buffer, 4), 4);
  ASSERT_TRUE(stream.SetPosition(0));
  EXPECT_EQ(stream.Read(buffer, 0), 0);
  EXPECT_EQ(stream.Read(buffer, -1), 0);
  EXPECT_EQ(stream.Position(), 0);
}

TEST(MemoryStreamTest, ClearEmptiesTheStream) {
  TMemoryDataStream stream;
  const auto bytes = Pattern(10);
  ASSERT_EQ(stream.Write(bytes.data(), 10), 10);
  // Like SetSize(0), this gives up the block instead of only resetting the size.
  stream.Clear();
  EXPECT_EQ(stream.Data(), nullptr);
  EXPECT_EQ(stream.Size(), 0);
  EXPECT_EQ(stream.Capacity(), 0);
  EXPECT_EQ(stream.Position(), 0);
}

}  // namespace
