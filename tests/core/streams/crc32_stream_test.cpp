/*
 * Tests a stream wrapper that updates a checksum register, Crc, with the bytes passing through it.
 * With an inner stream, reads, writes, seeks and sizes are forwarded, and the register advances by
 * the bytes really moved; without one, only writes work. Crc is public and starts at 0, so a
 * caller sets it to 0xFFFFFFFF before the data and takes the complement afterwards to get the
 * usual CRC-32.
 */
#include "core/streams/crc32_stream.h"

#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/streams/crc32.h"
#include "core/streams/memory_stream.h"
#include "core/streams/stream_utils.h"
#include "tests/support/fake_stream.h"

namespace {

// One-shot checksum used as the reference: the register is seeded with all ones and complemented
// at the end.
uint32_t Crc(const void* data, int32_t n) { return ~Crc32Update(0xFFFFFFFFu, data, n); }

TEST(Crc32StreamTest, WithoutInnerStreamItOnlyChecksumsWrites) {
  TCrc32Stream stream(nullptr);
  EXPECT_EQ(stream.Crc, 0u);
  stream.Crc = 0xFFFFFFFFu;
  EXPECT_EQ(stream.Write("1234", 4), 4);
  EXPECT_EQ(stream.Write("5", 1), 1);
  EXPECT_TRUE(stream.WriteByte('6'));
  EXPECT_EQ(stream.Write("789", 3), 3);
  EXPECT_EQ(stream.Write("x", 0), 0);
  EXPECT_EQ(~stream.Crc, 0xCBF43926u);

  // Everything else needs an inner stream and fails.
  uint8_t buffer[4];
  int64_t value = 0;
  EXPECT_EQ(stream.Read(buffer, 4), 0);
  EXPECT_EQ(stream.ReadByte(), -1);
  EXPECT_FALSE(stream.Seek(0, kSeekFromStart));
  EXPECT_FALSE(stream.GetPosition(value));
  EXPECT_FALSE(stream.SetPosition(0));
  EXPECT_FALSE(stream.GetSize(value));
  EXPECT_FALSE(stream.SetSize(0));
  EXPECT_TRUE(stream.Eof());
  // The failed calls above have left the register alone.
  EXPECT_EQ(~stream.Crc, 0xCBF43926u);
}

TEST(Crc32StreamTest, ChecksumsEveryByteRead) {
  const std::string text = "The quick brown fox jumps over the lazy dog";
  TMemoryDataStream inner;
  ASSERT_EQ(inner.Write(text.data(), static_cast<int32_t>(text.size())), static_cast<int32_t>(text.size()));
  TCrc32Stream stream(&inner);
  ASSERT_TRUE(stream.SetPosition(0));
  stream.Crc = 0xFFFFFFFFu;
  uint8_t buffer[100];
  EXPECT_EQ(stream.Read(buffer, 10), 10);
  EXPECT_EQ(stream.ReadByte(), text[10]);  // single bytes count too
  // The text has 43 bytes and 11 are gone, so 32 remain.
  EXPECT_EQ(stream.Read(buffer, 100), static_cast<int32_t>(text.size()) - 11);
  EXPECT_EQ(stream.Read(buffer, 100), 0);
  EXPECT_EQ(~stream.Crc, 0x414FA339u);
  EXPECT_TRUE(stream.Eof());
}

TEST(Crc32StreamTest, ChecksumsOnlyWhatTheInnerStreamTook) {
  TFakeStream inner;
  // The first write takes only "123" and the second nothing, so the caller resends from "4".
  // Adding the requested count would put "456" into the checksum more than once.
  inner.ShortenWrite(1, 3);
  inner.FailWrite(2);
  TCrc32Stream stream(&inner);
  stream.Crc = 0xFFFFFFFFu;
  EXPECT_EQ(stream.Write("123456", 6), 3);
  EXPECT_EQ(stream.Write("456", 3), 0);
  EXPECT_EQ(stream.Write("456789", 6), 6);
  EXPECT_EQ(~stream.Crc, Crc("123456789", 9));
  EXPECT_EQ(std::string(inner.Data().begin(), inner.Data().end()), "123456789");
}

TEST(Crc32StreamTest, ForwardsPositionsAndSizes) {
  TFakeStream inner(std::vector<uint8_t>(50, 1));
  TCrc32Stream stream(&inner);
  EXPECT_TRUE(stream.Seek(-10, kSeekFromEnd));
  EXPECT_EQ(inner.Position(), 40);
  EXPECT_EQ(StreamPosition(stream), 40);
  EXPECT_TRUE(stream.SetPosition(5));
  EXPECT_EQ(inner.Position(), 5);
  EXPECT_EQ(StreamSize(stream), 50);
  EXPECT_TRUE(stream.SetSize(20));
  EXPECT_EQ(inner.Data().size(), 20u);
  // Numbered from the seeks made so far, so the next one fails and the wrapper must pass that on.
  inner.FailSeek(inner.Calls(TFakeOp::kSeek) + 1);
  EXPECT_FALSE(stream.SetPosition(1));
}

}  // namespace
