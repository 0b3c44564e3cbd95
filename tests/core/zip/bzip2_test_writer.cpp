// The test writer of bzip2 streams: a plain, slow encoder whose every field
// can be overridden.
#include "tests/core/zip/bzip2_test_writer.h"

#include <algorithm>
#include <bit>
#include <numeric>

#include "core/zip/bzip2.h"

namespace bzip2_test {

// Bits go out highest first, so Put(5, 3) appends 1, 0, 1. Bits of value above the given count are
// dropped, and a count of 0 writes nothing.
void TBitWriter::Put(uint64_t value, int32_t bits) {
  for (int32_t i = bits - 1; i >= 0; --i) {
    if (bitCount_ % 8 == 0) {
      bytes_.push_back(0);
    }
    if (((value >> i) & 1) != 0) {
      bytes_.back() |= static_cast<uint8_t>(0x80 >> (bitCount_ % 8));
    }
    ++bitCount_;
  }
}

void TBitWriter::PutBytes(const std::vector<uint8_t>& bytes) {
  for (const uint8_t b : bytes) {
    Put(b, 8);
  }
}

std::vector<uint8_t> TBitWriter::Bytes() const { return bytes_; }

int32_t TBlockPlan::AlphabetSize() const {
  // The two run symbols and the end symbol add three, but move-to-front index 0 has no symbol
  // since runs stand for it. With 3 bytes in use the alphabet is 5: 0 and 1 for runs, 2 and 3 for
  // indices 1 and 2, 4 for the end.
  return static_cast<int32_t>(std::count(InUse.begin(), InUse.end(), true)) + 2;
}

uint32_t BlockCrcOf(const std::vector<uint8_t>& data) {
  uint32_t crc = 0xFFFFFFFF;
  for (const uint8_t b : data) {
    crc = Crc32MsbUpdate(crc, b);
  }
  return ~crc;
}

std::vector<uint8_t> RandomisationMask(size_t count) {
  std::vector<uint8_t> mask(count);
  int32_t countdown = 0;
  int32_t index = 0;
  for (size_t i = 0; i < count; ++i) {
    if (countdown == 0) {
      countdown = kBZip2RandomNumbers[index];
      index = (index + 1) % 512;
    }
    --countdown;
    // Each table number sets the length of a stretch, and the byte before its last one is flipped:
    // a 5 gives 0, 0, 0, 1, 0.
    mask[i] = countdown == 1 ? 1 : 0;
  }
  return mask;
}

std::vector<uint8_t> RunLengthEncode(const std::vector<uint8_t>& data) {
  std::vector<uint8_t> out;
  size_t i = 0;
  while (i < data.size()) {
    size_t run = 1;
    // The cap keeps run - 4 within one byte. 260 equal bytes become four, a count of 255, and then
    // a single byte.
    while (i + run < data.size() && data[i + run] == data[i] && run < 259) {
      ++run;
    }
    // A run of exactly four still gets a count, 0, because a reader takes the byte after four
    // equal ones as a count.
    if (run >= 4) {
      out.insert(out.end(), 4, data[i]);
      out.push_back(static_cast<uint8_t>(run - 4));
    } else {
      out.insert(out.end(), run, data[i]);
    }
    i += run;
  }
  return out;
}

namespace {

// Sorts the rotations of block by prefix doubling; ties (periodic blocks)
// keep index order.
std::vector<int32_t> SortRotations(const std::vector<uint8_t>& block) {
  const auto n = static_cast<int32_t>(block.size());
  std::vector<int32_t> order(n);
  std::vector<int32_t> rank(n);
  std::vector<int32_t> next(n);
  std::iota(order.begin(), order.end(), 0);
  for (int32_t i = 0; i < n; ++i) {
    rank[i] = block[i];
  }
  for (int32_t k = 1;; k <<= 1) {
    // rank already orders rotations by their first k bytes, so pairing it with the rank k places
    // on orders them by 2k.
    const auto key = [&](int32_t a) { return std::pair(rank[a], rank[(a + k) % n]); };
    std::sort(order.begin(), order.end(), [&](int32_t a, int32_t b) {
      const auto ka = key(a);
      const auto kb = key(b);
      return ka != kb ? ka < kb : a < b;
    });
    next[order[0]] = 0;
    for (int32_t i = 1; i < n; ++i) {
      // Only keys are compared here, not indices, so rotations still tied share a rank. The new
      // ranks go to next because key reads rank until the pass ends.
      next[order[i]] = next[order[i - 1]] + (key(order[i - 1]) != key(order[i]) ? 1 : 0);
    }
    rank = next;
    // Sorting ends once all ranks differ. In a periodic block such as "abab" they never do, so it
    // also ends when the compared prefix covers a whole rotation.
    if (rank[order[n - 1]] == n - 1 || k >= n) {
      break;
    }
  }
  return order;
}

std::vector<uint8_t> FixedLengths(int32_t alphabetSize, int32_t extra) {
  // The width holds the highest symbol number: an alphabet of 5 needs 3 bits for 0 to 4.
  const int32_t bits = std::max(1, static_cast<int32_t>(std::bit_width(
                                       static_cast<uint32_t>(alphabetSize - 1))));
  return std::vector<uint8_t>(alphabetSize, static_cast<uint8_t>(bits + extra));
}

// Canonical codes of one table: (code, length) per symbol.
std::vector<std::pair<uint32_t, int32_t>> CanonicalCodes(const std::vector<uint8_t>& lengths) {
  std::vector<std::pair<uint32_t, int32_t>> codes(lengths.size());
  uint32_t code = 0;
  // Lengths {2, 1, 2} give symbol 1 the code 0, then symbols 0 and 2 the codes 10 and 11. A symbol
  // whose length is outside 1 to 20 keeps length 0 and is written as no bits.
  for (int32_t length = 1; length <= 20; ++length) {
    for (size_t i = 0; i < lengths.size(); ++i) {
      if (lengths[i] == length) {
        codes[i] = {code++, length};
      }
    }
    code <<= 1;
  }
  return codes;
}

}  // namespace

TBlockPlan MakeRawBlockPlan(const std::vector<uint8_t>& block) {
  TBlockPlan plan;
  for (const uint8_t b : block) {
    plan.InUse[b] = true;
  }
  const std::vector<int32_t> order = SortRotations(block);
  const auto n = static_cast<int32_t>(block.size());
  std::vector<uint8_t> mtf;
  for (int32_t b = 0; b < 256; ++b) {
    if (plan.InUse[b]) {
      mtf.push_back(static_cast<uint8_t>(b));
    }
  }
  uint32_t zeros = 0;
  const auto flushZeros = [&] {
    while (zeros > 0) {
      --zeros;
      // Run lengths are written low digit first, with A worth 1 and B worth 2 times the place
      // value. Five zeros become A, B: 1 + 2 * 2.
      plan.Symbols.push_back((zeros & 1) != 0 ? kRunB : kRunA);
      zeros >>= 1;
    }
  };
  for (int32_t i = 0; i < n; ++i) {
    // Origin is the sorted row of the unrotated block, from which a reader starts its walk.
    if (order[i] == 0) {
      plan.Origin = static_cast<uint32_t>(i);
    }
    // This is the last column of the sorted rotations, the byte before each rotation's start;
    // adding n keeps the index from going negative.
    const uint8_t b = block[(order[i] + n - 1) % n];
    const auto found = std::find(mtf.begin(), mtf.end(), b);
    const auto index = static_cast<uint16_t>(found - mtf.begin());
    mtf.erase(found);
    mtf.insert(mtf.begin(), b);
    if (index == 0) {
      ++zeros;
    } else {
      // The pending run precedes this symbol in the block, so it must be written first.
      flushZeros();
      plan.Symbols.push_back(static_cast<uint16_t>(index + 1));
    }
  }
  flushZeros();
  const int32_t alphabetSize = plan.AlphabetSize();
  plan.Symbols.push_back(static_cast<uint16_t>(alphabetSize - 1));
  plan.Lengths = {FixedLengths(alphabetSize, 0), FixedLengths(alphabetSize, 1)};
  const size_t groups = (plan.Symbols.size() + 49) / 50;
  for (size_t g = 0; g < groups; ++g) {
    plan.Selectors.push_back(static_cast<uint8_t>(g % 2));
  }
  return plan;
}

TBlockPlan MakeBlockPlan(const std::vector<uint8_t>& data, bool randomised) {
  std::vector<uint8_t> block = RunLengthEncode(data);
  if (randomised) {
    // The mask goes on after run-length coding and before sorting, so InUse and Symbols describe
    // the flipped bytes, while the CRC below is taken from the original data.
    const std::vector<uint8_t> mask = RandomisationMask(block.size());
    for (size_t i = 0; i < block.size(); ++i) {
      block[i] ^= mask[i];
    }
  }
  TBlockPlan plan = MakeRawBlockPlan(block);
  plan.Randomised = randomised;
  plan.BlockCrc = BlockCrcOf(data);
  return plan;
}

void WriteBlock(TBitWriter& out, const TBlockPlan& plan) {
  out.Put(0x314159, 24);
  out.Put(0x265359, 24);
  out.Put(plan.BlockCrc, 32);
  out.Put(plan.Randomised ? 1 : 0, 1);
  out.Put(plan.Origin, 24);

  uint32_t ranges = 0;
  for (int32_t r = 0; r < 16; ++r) {
    for (int32_t i = 0; i < 16; ++i) {
      if (plan.InUse[r * 16 + i]) {
        // Byte 0x41 sets bit 0x0800 here for row 4, and bit 0x4000 in that row's own map below.
        // Rows without used bytes get no map.
        ranges |= 0x8000u >> r;
      }
    }
  }
  out.Put(ranges, 16);
  for (int32_t r = 0; r < 16; ++r) {
    if ((ranges & (0x8000u >> r)) == 0) {
      continue;
    }
    uint32_t bits = 0;
    for (int32_t i = 0; i < 16; ++i) {
      if (plan.InUse[r * 16 + i]) {
        bits |= 0x8000u >> i;
      }
    }
    out.Put(bits, 16);
  }

  // The field overrides change only the written counts; the selectors and tables that follow still
  // come from the plan.
  out.Put(plan.GroupCountField.value_or(static_cast<uint32_t>(plan.GroupCount)), 3);
  out.Put(plan.SelectorCountField.value_or(static_cast<uint32_t>(plan.Selectors.size())), 15);
  if (plan.RawSelectorValues) {
    for (const uint32_t value : *plan.RawSelectorValues) {
      out.Put((uint64_t{1} << value) - 1, static_cast<int32_t>(value));
      out.Put(0, 1);
    }
  } else {
    std::vector<uint8_t> order = {0, 1, 2, 3, 4, 5, 6};
    for (const uint8_t selector : plan.Selectors) {
      const auto found = std::find(order.begin(), order.end(), selector);
      const auto value = static_cast<int32_t>(found - order.begin());
      // Each value is written as that many ones and a zero. Selectors 0, 1, 0 have the values 0,
      // 1, 1 and give 0, 10, 10.
      out.Put((uint64_t{1} << value) - 1, value);
      out.Put(0, 1);
      order.erase(found);
      order.insert(order.begin(), selector);
    }
  }

  for (size_t t = 0; t < plan.Lengths.size(); ++t) {
    if (t == 0 && plan.RawLengthBits0) {
      for (const auto& [value, bits] : *plan.RawLengthBits0) {
        out.Put(value, bits);
      }
      continue;
    }
    const std::vector<uint8_t>& lengths = plan.Lengths[t];
    int32_t current = lengths[0];
    // Lengths are coded as steps from the previous one: 10 adds one, 11 takes one off, 0 ends the
    // symbol. Lengths 3, 5, 4 give 00011, then 0, 10 10 0, 11 0.
    out.Put(static_cast<uint32_t>(current), 5);
    for (const uint8_t target : lengths) {
      for (; current < target; ++current) {
        out.Put(2, 2);
      }
      for (; current > target; --current) {
        out.Put(3, 2);
      }
      out.Put(0, 1);
    }
  }

  if (plan.RawSymbolBits) {
    for (const auto& [value, bits] : *plan.RawSymbolBits) {
      out.Put(value, bits);
    }
    // Nothing is added after raw bits, so they must include an end symbol if the block is to have
    // one.
    return;
  }
  std::vector<std::vector<std::pair<uint32_t, int32_t>>> codes;
  for (const auto& lengths : plan.Lengths) {
    codes.push_back(CanonicalCodes(lengths));
  }
  for (size_t i = 0; i < plan.Symbols.size(); ++i) {
    // Symbols past the last selector's group reuse that selector, and the clamp below does the
    // same for table numbers, so plans with cut-down selectors or tables can still be written.
    const size_t group = std::min(i / 50, plan.Selectors.empty() ? 0 : plan.Selectors.size() - 1);
    const uint8_t table = plan.Selectors.empty() ? 0 : plan.Selectors[group];
    const auto& [code, length] = codes[std::min<size_t>(table, codes.size() - 1)][plan.Symbols[i]];
    out.Put(code, length);
  }
}

std::vector<uint8_t> WriteStream(int32_t digit, const std::vector<TBlockPlan>& blocks,
                                 std::optional<uint32_t> streamCrc) {
  TBitWriter out;
  out.PutBytes({'B', 'Z', 'h', static_cast<uint8_t>('0' + digit)});
  uint32_t combined = 0;
  for (const TBlockPlan& plan : blocks) {
    // Blocks follow each other bit by bit, with no padding to a byte boundary.
    WriteBlock(out, plan);
    // The rotation makes the result depend on block order. A changed BlockCrc carries into the
    // sum, and a stream without blocks gets 0.
    combined = std::rotl(combined, 1) ^ plan.BlockCrc;
  }
  out.Put(0x177245, 24);
  out.Put(0x385090, 24);
  out.Put(streamCrc.value_or(combined), 32);
  return out.Bytes();
}

}  // namespace bzip2_test
