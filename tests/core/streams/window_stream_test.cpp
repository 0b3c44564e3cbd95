/*
 * Checks a read-only view of a section of another stream, with its positions counted from the
 * start of that section. The window moves the inner stream as it works, so the tests compare the
 * window's position with the inner one, which lies Start() bytes further on. They cover clamping
 * at construction, reads at both edges, refused moves and failures passed on from the inner
 * stream.
 */
#include "core/streams/window_stream.h"

#include <cstdint>
#include <limits>
#include <vector>

#include <gtest/gtest.h>

#include "core/streams/memory_stream.h"
#include "core/streams/stream_utils.h"
#include "tests/support/fake_stream.h"

namespace {

// Window and inner offsets differ by 1000 in the read tests. That is no multiple of 251, so
// forgetting the window's start yields a different byte.
std::vector<uint8_t> Pattern(size_t n) {
  std::vector<uint8_t> bytes(n);
  for (size_t i = 0; i < n; ++i) bytes[i] = static_cast<uint8_t>(i * 7 % 251);
  return bytes;
}

TEST(WindowStreamTest, StartAndLengthAreClampedToTheInnerSize) {
  // Start and length are clamped separately, each to 0 through 5000. Start 4900 with length 9999
  // therefore keeps a length of 5000 and reaches past the inner end.
  const struct {
    int64_t start;
    int64_t length;
    int64_t clampedStart;
    int64_t clampedLength;
  } cases[] = {
      {100, 50, 100, 50},  {9000, 10, 5000, 10}, {-5, 10, 0, 10},
      {10, -1, 10, 0},     {4900, 9999, 4900, 5000},
      {std::numeric_limits<int64_t>::max(), std::numeric_limits<int64_t>::max(), 5000, 5000},
  };
  for (const auto& c : cases) {
    TFakeStream inner(Pattern(5000));
    TWindowStream window(inner, c.start, c.length);
    EXPECT_EQ(window.Start(), c.clampedStart) << c.start;
    EXPECT_EQ(window.Length(), c.clampedLength) << c.length;
    EXPECT_EQ(StreamSize(window), c.clampedLength);
    EXPECT_EQ(StreamPosition(window), 0);
    // Construction already moves the inner stream to the window's start.
    EXPECT_EQ(inner.Position(), c.clampedStart);
  }
}

TEST(WindowStreamTest, ReadsStayInsideTheWindow) {
  const auto bytes = Pattern(5000);
  TFakeStream inner(bytes);
  TWindowStream window(inner, 1000, 100);
  uint8_t buffer[200];
  ASSERT_TRUE(window.SetPosition(95));
  EXPECT_EQ(window.Read(buffer, 50), 5);
  EXPECT_EQ(buffer[0], bytes[1095]);
  EXPECT_EQ(window.Read(buffer, 50), 0);
  EXPECT_EQ(window.ReadByte(), -1);
  EXPECT_TRUE(window.Eof());

  // 100 back from the end of a 100-byte window is its position 0, inner offset 1000. One ReadByte
  // then leaves 99 for the next read.
  ASSERT_TRUE(window.Seek(-100, kSeekFromEnd));
  EXPECT_EQ(window.ReadByte(), bytes[1000]);
  EXPECT_EQ(window.Read(buffer, 200), 99);
  EXPECT_EQ(buffer[98], bytes[1099]);

  // A window that reaches past the inner end gives what the inner stream has.
  TWindowStream tail(inner, 4900, 1000);
  EXPECT_EQ(tail.Length(), 1000);
  EXPECT_EQ(tail.Read(buffer, 200), 100);
  EXPECT_EQ(tail.Read(buffer, 200), 0);
}

TEST(WindowStreamTest, NeverMovesBeforeItsStart) {
  const auto bytes = Pattern(5000);
  TFakeStream inner(bytes);
  TWindowStream window(inner, 1000, 100);
  ASSERT_TRUE(window.SetPosition(5));
  // 5 - 10 gives -5, which is refused although inner offset 995 exists.
  EXPECT_FALSE(window.Seek(-10, kSeekFromCurrent));
  EXPECT_FALSE(window.SetPosition(-1));
  EXPECT_FALSE(window.Seek(-101, kSeekFromEnd));
  EXPECT_FALSE(window.Seek(0, 3));
  // Adding the start of 1000 to this position would overflow.
  EXPECT_FALSE(window.SetPosition(std::numeric_limits<int64_t>::max()));
  EXPECT_FALSE(window.Seek(std::numeric_limits<int64_t>::max(), kSeekFromEnd));
  // Refused moves leave the window and the inner stream where they were.
  EXPECT_EQ(StreamPosition(window), 5);
  EXPECT_EQ(inner.Position(), 1005);
  EXPECT_EQ(window.ReadByte(), bytes[1005]);
}

TEST(WindowStreamTest, IsReadOnly) {
  // The inner stream accepts writes, so the refusals below come from the window.
  TMemoryDataStream inner;
  const auto bytes = Pattern(100);
  ASSERT_EQ(inner.Write(bytes.data(), 100), 100);
  TWindowStream window(inner, 10, 20);
  EXPECT_EQ(window.Write("abc", 3), 0);
  EXPECT_FALSE(window.WriteByte(1));
  EXPECT_FALSE(window.SetSize(5));
  EXPECT_EQ(inner.Size(), 100);
  EXPECT_EQ(inner.Data()[10], bytes[10]);
}

TEST(WindowStreamTest, InnerWithoutSizeGivesAnEmptyWindow) {
  TFakeStream inner(Pattern(100));
  // With no known size, start and length both clamp to 0.
  inner.FailCall(TFakeOp::kGetSize, 1, true);
  TWindowStream window(inner, 10, 20);
  EXPECT_EQ(window.Start(), 0);
  EXPECT_EQ(window.Length(), 0);
  uint8_t buffer[4];
  EXPECT_EQ(window.Read(buffer, 4), 0);
}

TEST(WindowStreamTest, ReportsTheInnerPositioningResult) {
  TFakeStream inner(Pattern(100));
  TWindowStream window(inner, 10, 20);
  // Only the next inner seek fails: the window reports it, and the same request then succeeds at
  // 10 + 3 = 13.
  inner.FailSeek(inner.Calls(TFakeOp::kSeek) + 1);
  EXPECT_FALSE(window.SetPosition(3));
  EXPECT_TRUE(window.SetPosition(3));
  EXPECT_EQ(inner.Position(), 13);
}

}  // namespace
