// A small bzip2 writer for tests. It builds every block field from a plan
// that a test may change before writing, so that streams the reference
// compressor never makes (randomised blocks, 1 or 7 tables, broken fields)
// can be produced on purpose.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

namespace bzip2_test {

// MSB-first bit writer.
class TBitWriter {
 public:
  void Put(uint64_t value, int32_t bits);
  void PutBytes(const std::vector<uint8_t>& bytes);
  // The bytes written, the last one padded with zero bits.
  std::vector<uint8_t> Bytes() const;
  int64_t BitCount() const { return bitCount_; }

 private:
  std::vector<uint8_t> bytes_;
  int64_t bitCount_ = 0;
};

// RUNA and RUNB, the first two symbols of every block's alphabet.
inline constexpr uint16_t kRunA = 0;
inline constexpr uint16_t kRunB = 1;

struct TBlockPlan {
  uint32_t BlockCrc = 0;       // the CRC of the decoded bytes of the block
  bool Randomised = false;
  uint32_t Origin = 0;
  std::vector<bool> InUse = std::vector<bool>(256, false);
  int32_t GroupCount = 2;
  // Alphabet symbols: RUNA, RUNB, move-to-front values + 1, end of block.
  std::vector<uint16_t> Symbols;
  // One set of code lengths (1..20) per table.
  std::vector<std::vector<uint8_t>> Lengths;
  // Table numbers, one per 50 symbols; written move-to-front coded.
  std::vector<uint8_t> Selectors;
  // Overrides of raw fields.
  std::optional<uint32_t> SelectorCountField;
  std::optional<uint32_t> GroupCountField;
  // Written in place of table 0's code lengths when set: (value, bits) pairs.
  std::optional<std::vector<std::pair<uint32_t, int32_t>>> RawLengthBits0;
  // Written in place of the move-to-front values of the selectors.
  std::optional<std::vector<uint32_t>> RawSelectorValues;
  // Written in place of the coded symbols when set.
  std::optional<std::vector<std::pair<uint32_t, int32_t>>> RawSymbolBits;

  int32_t AlphabetSize() const;
};

// The bzip2 CRC of data.
uint32_t BlockCrcOf(const std::vector<uint8_t>& data);
// The mask of randomised blocks: 1 where a byte is flipped.
std::vector<uint8_t> RandomisationMask(size_t count);
// Four to 259 equal bytes become four and a count.
std::vector<uint8_t> RunLengthEncode(const std::vector<uint8_t>& data);

// A complete block plan for data: run-length coded, randomised on request,
// sorted, move-to-front and run coded, with two tables of fixed-length codes
// used in turn.
TBlockPlan MakeBlockPlan(const std::vector<uint8_t>& data, bool randomised = false);
// A plan whose block already is the bytes the walk yields (no run-length
// coding here); the CRC must then be set by the caller.
TBlockPlan MakeRawBlockPlan(const std::vector<uint8_t>& block);

void WriteBlock(TBitWriter& out, const TBlockPlan& plan);
// "BZh" + digit, the blocks, the end marker and the combined CRC (computed
// from the blocks' CRCs unless given).
std::vector<uint8_t> WriteStream(int32_t digit, const std::vector<TBlockPlan>& blocks,
                                 std::optional<uint32_t> streamCrc = std::nullopt);

}  // namespace bzip2_test
