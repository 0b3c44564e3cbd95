/*
 * Checks the two checksum update functions against known values and against zlib. Both take and
 * return the raw register, so a normal CRC-32 starts with 0xFFFFFFFF and is complemented at the
 * end, and a long input may be fed in pieces by handing each result to the next call.
 */
#include "core/streams/crc32.h"

#include <zlib.h>

#include <cstdint>
#include <random>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

namespace {

// Passing ~crc cancels zlib's inversion at the start, and the outer ~ cancels the one at its end.
// A register of 0xFFFFFFFF thus enters zlib as 0, its usual initial value.
uint32_t ZlibRegister(uint32_t crc, const uint8_t* data, size_t n) {
  // zlib inverts at both ends; the register form does not.
  return ~static_cast<uint32_t>(crc32(~crc & 0xFFFFFFFFu, data, static_cast<uInt>(n)));
}

TEST(Crc32Test, CheckValues) {
  const struct {
    std::string_view text;
    uint32_t crc;
  } cases[] = {
      {"", 0x00000000u},
      {"a", 0xE8B7BE43u},
      {"123456789", 0xCBF43926u},
      {"The quick brown fox jumps over the lazy dog", 0x414FA339u},
  };
  for (const auto& c : cases) {
    const auto n = static_cast<int32_t>(c.text.size());
    EXPECT_EQ(~Crc32Update(0xFFFFFFFFu, c.text.data(), n), c.crc) << c.text;
    EXPECT_EQ(~Crc32UpdateBytewise(0xFFFFFFFFu, c.text.data(), n), c.crc) << c.text;
  }
}

TEST(Crc32Test, CountsBelowOneLeaveTheRegister) {
  const char data[4] = {1, 2, 3, 4};
  EXPECT_EQ(Crc32Update(0x12345678u, data, 0), 0x12345678u);
  EXPECT_EQ(Crc32Update(0x12345678u, data, -1), 0x12345678u);
  // With a count of 0 the data pointer may be null.
  EXPECT_EQ(Crc32Update(0x12345678u, nullptr, 0), 0x12345678u);
}

TEST(Crc32Test, MatchesZlibAtEveryLengthAndAlignment) {
  std::mt19937 random(20261231);
  std::vector<uint8_t> data(300000);
  for (auto& b : data) b = static_cast<uint8_t>(random());
  // Every short length and alignment, where the fast paths hand over.
  for (size_t offset = 0; offset < 32; ++offset) {
    for (size_t n = 0; n <= 600; ++n) {
      // A random register also covers states other than the usual seed.
      const uint32_t start = static_cast<uint32_t>(random());
      const uint32_t expected = ZlibRegister(start, data.data() + offset, n);
      ASSERT_EQ(Crc32Update(start, data.data() + offset, static_cast<int32_t>(n)), expected)
          << "offset " << offset << " length " << n;
    }
  }
  // Random long pieces, and the bytewise form on some of them.
  for (int i = 0; i < 300; ++i) {
    const size_t offset = random() % 64;
    // The offset is at most 63 and the length at most 299935, so the piece ends inside the 300000
    // bytes.
    const size_t n = random() % (data.size() - 64);
    const uint32_t start = static_cast<uint32_t>(random());
    const uint32_t expected = ZlibRegister(start, data.data() + offset, n);
    ASSERT_EQ(Crc32Update(start, data.data() + offset, static_cast<int32_t>(n)), expected)
        << "offset " << offset << " length " << n;
    if (i % 10 == 0) {
      ASSERT_EQ(Crc32UpdateBytewise(start, data.data() + offset, static_cast<int32_t>(n)), expected);
    }
  }
}

TEST(Crc32Test, PiecesChainToTheWhole) {
  std::mt19937 random(7);
  std::vector<uint8_t> data(100000);
  for (auto& b : data) b = static_cast<uint8_t>(random());
  const uint32_t whole = Crc32Update(0xFFFFFFFFu, data.data(), static_cast<int32_t>(data.size()));
  uint32_t crc = 0xFFFFFFFFu;
  size_t done = 0;
  while (done < data.size()) {
    // Pieces run from 0 to 2999 bytes; an empty one leaves crc as it was and the loop simply draws
    // again. The minimum cuts the last piece to what is left.
    const size_t n = std::min<size_t>(random() % 3000, data.size() - done);
    crc = Crc32Update(crc, data.data() + done, static_cast<int32_t>(n));
    done += n;
  }
  EXPECT_EQ(crc, whole);
  EXPECT_EQ(~whole, static_cast<uint32_t>(crc32(0, data.data(), static_cast<uInt>(data.size()))));
}

}  // namespace
