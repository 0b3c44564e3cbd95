// A small LZMA stream writer for tests: it codes exactly the items it is
// given (literals, matches, repeated matches, short repeats, end marker), so
// that streams can be built which no real encoder would write, such as
// distances reaching before the first byte.
#pragma once

#include <cstdint>
#include <vector>

class TLzmaTestEncoder {
 public:
  TLzmaTestEncoder(uint32_t lc, uint32_t lp, uint32_t pb);

  void Literal(uint8_t value);
  // dist is 0-based: 0 repeats the byte just written.
  void Match(uint32_t dist, uint32_t len);
  // Repeats with the index-th repeated distance (0..3).
  void Rep(uint32_t index, uint32_t len);
  void ShortRep();
  void EndMarker();

  // Ends the range coder; the stream is complete after this.
  std::vector<uint8_t> Finish();

  // What a decoder produces for the valid items so far.
  const std::vector<uint8_t>& Expected() const { return output_; }
  // The 5 property bytes for a dictionary size.
  std::vector<uint8_t> Properties(uint32_t dictionarySize) const;

 private:
  void EncodeBit(uint16_t& prob, uint32_t bit);
  void EncodeDirect(uint32_t value, uint32_t bits);
  void EncodeTree(uint16_t* probs, uint32_t bits, uint32_t symbol);
  void EncodeReverse(uint16_t* probs, uint32_t bits, uint32_t symbol);
  void EncodeLength(uint16_t* coder, uint32_t len, uint32_t posState);
  void ShiftLow();
  void CopyOut(uint32_t dist, uint32_t len);
  uint8_t ByteAt(uint32_t dist) const;

  uint32_t lc_, lp_, pb_;
  std::vector<uint16_t> probs_;
  uint32_t state_ = 0;
  uint32_t reps_[4] = {0, 0, 0, 0};
  std::vector<uint8_t> output_;

  uint64_t low_ = 0;
  uint32_t range_ = 0xFFFFFFFF;
  uint8_t cache_ = 0;
  uint64_t cacheSize_ = 1;
  std::vector<uint8_t> stream_;
};
