/*
 * Tests the base stream's single-byte calls and end check through a fake stream that counts
 * operations and fails chosen ones.
 */
#include "core/streams/base_stream.h"

#include <cstdint>
#include <type_traits>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/fake_stream.h"

namespace {

static_assert(!std::is_copy_constructible_v<TBaseStream> && !std::is_copy_assignable_v<TBaseStream>);
static_assert(!std::is_copy_constructible_v<TFakeStream>);

TEST(BaseStreamTest, SingleBytesGoThroughReadAndWrite) {
  TFakeStream stream;
  EXPECT_TRUE(stream.WriteByte(0xAB));
  EXPECT_EQ(stream.Calls(TFakeOp::kWrite), 1);
  EXPECT_TRUE(stream.SetPosition(0));
  EXPECT_EQ(stream.ReadByte(), 0xAB);
  EXPECT_EQ(stream.Calls(TFakeOp::kRead), 1);
  EXPECT_EQ(stream.ReadByte(), -1);

  stream.FailWrite(2);
  EXPECT_FALSE(stream.WriteByte(1));
}

TEST(BaseStreamTest, EofComparesPositionWithSize) {
  TFakeStream stream(std::vector<uint8_t>(3, 0));
  EXPECT_FALSE(stream.Eof());
  EXPECT_TRUE(stream.SetPosition(3));
  EXPECT_TRUE(stream.Eof());
  EXPECT_TRUE(stream.SetPosition(1));
  // The count so far plus one makes the coming size query fail; Eof() then answers true although
  // position 1 is short of size 3.
  stream.FailCall(TFakeOp::kGetSize, stream.Calls(TFakeOp::kGetSize) + 1);
  EXPECT_TRUE(stream.Eof());
}

}  // namespace
