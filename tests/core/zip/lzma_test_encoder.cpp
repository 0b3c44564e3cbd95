// The range encoder and the model, mirroring what a decoder expects.
#include "tests/core/zip/lzma_test_encoder.h"

namespace {

// Two choice bits, sixteen 8-entry trees for short lengths, sixteen for middle ones and one
// 256-entry tree: 514 slots. The offsets below chain on from each other, so changing one size
// moves every later table.
constexpr uint32_t kLenCoderSize = 2 + 16 * 8 + 16 * 8 + 256;
constexpr uint32_t kIsMatch = 0;
constexpr uint32_t kIsRep = kIsMatch + 12 * 16;
constexpr uint32_t kIsRepG0 = kIsRep + 12;
constexpr uint32_t kIsRepG1 = kIsRepG0 + 12;
constexpr uint32_t kIsRepG2 = kIsRepG1 + 12;
constexpr uint32_t kIsRep0Long = kIsRepG2 + 12;
constexpr uint32_t kPosSlot = kIsRep0Long + 12 * 16;
constexpr uint32_t kSpecPos = kPosSlot + 4 * 64;
constexpr uint32_t kAlign = kSpecPos + 114;
constexpr uint32_t kMatchLen = kAlign + 16;
constexpr uint32_t kRepLen = kMatchLen + kLenCoderSize;
constexpr uint32_t kLiterals = kRepLen + kLenCoderSize;

// Slot is twice the top bit's index plus the bit below it: 10 (binary 1010) has top bit 3 and next
// bit 0, giving slot 6. Distances under 4 are their own slot, which also keeps 0 out of the loop.
uint32_t SlotOf(uint32_t dist) {
  if (dist < 4) return dist;
  uint32_t n = 31;
  while ((dist >> n) == 0) --n;
  return (n << 1) | ((dist >> (n - 1)) & 1);
}

}  // namespace

// 1024 of 2048 is an even chance for every bit. Each literal context takes 0x300 entries, so lc 3
// and lp 0 need 8 * 0x300 after the fixed tables.
TLzmaTestEncoder::TLzmaTestEncoder(uint32_t lc, uint32_t lp, uint32_t pb)
    : lc_(lc), lp_(lp), pb_(pb), probs_(kLiterals + (0x300u << (lc + lp)), 1024) {}

// lc 3, lp 0, pb 2 pack to (2 * 5 + 0) * 9 + 3 = 93; the dictionary size follows, low byte first.
std::vector<uint8_t> TLzmaTestEncoder::Properties(uint32_t dictionarySize) const {
  return {static_cast<uint8_t>((pb_ * 5 + lp_) * 9 + lc_), static_cast<uint8_t>(dictionarySize),
          static_cast<uint8_t>(dictionarySize >> 8), static_cast<uint8_t>(dictionarySize >> 16),
          static_cast<uint8_t>(dictionarySize >> 24)};
}

// Bit 32 of low_ is a carry into bytes not yet written. A top byte of 0xFF could still pass a
// carry on, so it is only counted in cacheSize_ until the carry is settled; a carry then turns
// each held 0xFF into 0x00.
void TLzmaTestEncoder::ShiftLow() {
  if (static_cast<uint32_t>(low_) < 0xFF000000u || (low_ >> 32) != 0) {
    const uint8_t carry = static_cast<uint8_t>(low_ >> 32);
    uint8_t temp = cache_;
    do {
      stream_.push_back(static_cast<uint8_t>(temp + carry));
      temp = 0xFF;
    } while (--cacheSize_ != 0);
    cache_ = static_cast<uint8_t>(low_ >> 24);
  }
  ++cacheSize_;
  low_ = (low_ & 0x00FFFFFF) << 8;
}

// prob is the chance of a 0 in 2048ths and moves 1/32 of the way towards the bit coded: 1024
// becomes 1056 after a 0 and 992 after a 1. The rounding down keeps it within 31 to 2017, so
// neither part of the range is ever empty.
void TLzmaTestEncoder::EncodeBit(uint16_t& prob, uint32_t bit) {
  const uint32_t bound = (range_ >> 11) * prob;
  if (bit == 0) {
    range_ = bound;
    prob = static_cast<uint16_t>(prob + ((2048 - prob) >> 5));
  } else {
    low_ += bound;
    range_ -= bound;
    prob = static_cast<uint16_t>(prob - (prob >> 5));
  }
  while (range_ < (1u << 24)) {
    range_ <<= 8;
    ShiftLow();
  }
}

// Halves the range for each bit, high bit first, without touching the model.
void TLzmaTestEncoder::EncodeDirect(uint32_t value, uint32_t bits) {
  while (bits-- != 0) {
    range_ >>= 1;
    if ((value >> bits) & 1) low_ += range_;
    while (range_ < (1u << 24)) {
      range_ <<= 8;
      ShiftLow();
    }
  }
}

// m is the tree node, starting at 1, so probs[0] is unused. Symbol 5 in 3 bits visits nodes 1, 3
// and 6.
void TLzmaTestEncoder::EncodeTree(uint16_t* probs, uint32_t bits, uint32_t symbol) {
  uint32_t m = 1;
  while (bits-- != 0) {
    const uint32_t bit = (symbol >> bits) & 1;
    EncodeBit(probs[m], bit);
    m = (m << 1) | bit;
  }
}

void TLzmaTestEncoder::EncodeReverse(uint16_t* probs, uint32_t bits, uint32_t symbol) {
  uint32_t m = 1;
  for (uint32_t i = 0; i < bits; ++i) {
    const uint32_t bit = symbol & 1;
    symbol >>= 1;
    EncodeBit(probs[m], bit);
    m = (m << 1) | bit;
  }
}

// len must be 2 to 273: 2 to 9 use the first trees, 10 to 17 the second, the rest the shared 8-bit
// tree. Length 12 is coded as 2 in the second group.
void TLzmaTestEncoder::EncodeLength(uint16_t* coder, uint32_t len, uint32_t posState) {
  len -= 2;
  if (len < 8) {
    EncodeBit(coder[0], 0);
    EncodeTree(coder + 2 + posState * 8, 3, len);
  } else if (len < 16) {
    EncodeBit(coder[0], 1);
    EncodeBit(coder[1], 0);
    EncodeTree(coder + 2 + 128 + posState * 8, 3, len - 8);
  } else {
    EncodeBit(coder[0], 1);
    EncodeBit(coder[1], 1);
    EncodeTree(coder + 2 + 256, 8, len - 16);
  }
}

uint8_t TLzmaTestEncoder::ByteAt(uint32_t dist) const {
  return dist < output_.size() ? output_[output_.size() - dist - 1] : 0;
}

// Copies one byte at a time because source and copy may overlap: after "ab", distance 1 and length
// 4 append "abab".
void TLzmaTestEncoder::CopyOut(uint32_t dist, uint32_t len) {
  // Items that reach before the start leave the expected output alone: a
  // decoder must stop at them.
  if (dist >= output_.size()) return;
  for (uint32_t i = 0; i < len; ++i) output_.push_back(ByteAt(dist));
}

void TLzmaTestEncoder::Literal(uint8_t value) {
  const uint32_t posState = static_cast<uint32_t>(output_.size()) & ((1u << pb_) - 1);
  EncodeBit(probs_[kIsMatch + state_ * 16 + posState], 0);
  const uint32_t prev = output_.empty() ? 0 : output_.back();
  // The low lp_ bits of the position sit above the top lc_ bits of the previous byte: with lc 3
  // and lp 0, a previous 0x61 selects context 3.
  const uint32_t context =
      ((static_cast<uint32_t>(output_.size()) & ((1u << lp_) - 1)) << lc_) + (prev >> (8 - lc_));
  uint16_t* probs = probs_.data() + kLiterals + 0x300 * context;
  uint32_t symbol = 1;
  // States 7 and up mean the last item was a match or repeat. The byte at the latest distance then
  // helps pick the probabilities, until the first bit that differs from it.
  bool matched = state_ >= 7;
  const uint32_t matchByte = ByteAt(reps_[0]);
  for (int i = 7; i >= 0; --i) {
    const uint32_t bit = (value >> i) & 1;
    if (matched) {
      const uint32_t matchBit = (matchByte >> i) & 1;
      EncodeBit(probs[0x100 + (matchBit << 8) + symbol], bit);
      matched = matchBit == bit;
    } else {
      EncodeBit(probs[symbol], bit);
    }
    symbol = (symbol << 1) | bit;
  }
  // Appended only now, since the position, previous byte and match byte above must be those before
  // this literal.
  output_.push_back(value);
  state_ = state_ < 4 ? 0 : state_ < 10 ? state_ - 3 : state_ - 6;
}

void TLzmaTestEncoder::Match(uint32_t dist, uint32_t len) {
  const uint32_t posState = static_cast<uint32_t>(output_.size()) & ((1u << pb_) - 1);
  EncodeBit(probs_[kIsMatch + state_ * 16 + posState], 1);
  EncodeBit(probs_[kIsRep + state_], 0);
  EncodeLength(probs_.data() + kMatchLen, len, posState);
  // Lengths 2, 3 and 4 have their own slot tree; 5 and up share the fourth.
  const uint32_t lenState = len - 2 < 3 ? len - 2 : 3;
  const uint32_t slot = SlotOf(dist);
  EncodeTree(probs_.data() + kPosSlot + lenState * 64, 6, slot);
  if (slot >= 4) {
    // Distance 10 is slot 6: 2 footer bits, base 8, remainder 2.
    const uint32_t footerBits = (slot >> 1) - 1;
    const uint32_t base = (2 | (slot & 1)) << footerBits;
    const uint32_t reduced = dist - base;
    if (slot < 14) {
      // Slots 4 to 13 cover distances 4 to 127. The -1 makes up for tree nodes starting at 1, so
      // slot 4 begins at entry 0 and slot 13 ends at entry 113, the last of the 114.
      EncodeReverse(probs_.data() + kSpecPos + base - slot - 1, footerBits, reduced);
    } else {
      EncodeDirect(reduced >> 4, footerBits - 4);
      EncodeReverse(probs_.data() + kAlign - 1, 4, reduced & 15);
    }
  }
  state_ = state_ < 7 ? 7 : 10;
  reps_[3] = reps_[2];
  reps_[2] = reps_[1];
  reps_[1] = reps_[0];
  reps_[0] = dist;
  if (dist != 0xFFFFFFFF) CopyOut(dist, len);
}

void TLzmaTestEncoder::Rep(uint32_t index, uint32_t len) {
  const uint32_t posState = static_cast<uint32_t>(output_.size()) & ((1u << pb_) - 1);
  EncodeBit(probs_[kIsMatch + state_ * 16 + posState], 1);
  EncodeBit(probs_[kIsRep + state_], 1);
  if (index == 0) {
    EncodeBit(probs_[kIsRepG0 + state_], 0);
    // This 1 is what tells a repeat of the latest distance from ShortRep, which codes 0 here.
    EncodeBit(probs_[kIsRep0Long + state_ * 16 + posState], 1);
  } else {
    EncodeBit(probs_[kIsRepG0 + state_], 1);
    if (index == 1) {
      EncodeBit(probs_[kIsRepG1 + state_], 0);
    } else {
      EncodeBit(probs_[kIsRepG1 + state_], 1);
      EncodeBit(probs_[kIsRepG2 + state_], index == 3 ? 1 : 0);
    }
    const uint32_t dist = reps_[index];
    // Moves the chosen distance to the front and keeps the others in order: {5, 9, 20, 7} with
    // index 2 becomes {20, 5, 9, 7}.
    for (uint32_t i = index; i > 0; --i) reps_[i] = reps_[i - 1];
    reps_[0] = dist;
  }
  EncodeLength(probs_.data() + kRepLen, len, posState);
  state_ = state_ < 7 ? 8 : 11;
  CopyOut(reps_[0], len);
}

// Repeats one byte at the latest distance; no length is coded and reps_ stays as it is.
void TLzmaTestEncoder::ShortRep() {
  const uint32_t posState = static_cast<uint32_t>(output_.size()) & ((1u << pb_) - 1);
  EncodeBit(probs_[kIsMatch + state_ * 16 + posState], 1);
  EncodeBit(probs_[kIsRep + state_], 1);
  EncodeBit(probs_[kIsRepG0 + state_], 0);
  EncodeBit(probs_[kIsRep0Long + state_ * 16 + posState], 0);
  state_ = state_ < 7 ? 9 : 11;
  CopyOut(reps_[0], 1);
}

// A distance of all ones marks the end; Match codes it with the shortest length and copies
// nothing.
void TLzmaTestEncoder::EndMarker() { Match(0xFFFFFFFF, 2); }

std::vector<uint8_t> TLzmaTestEncoder::Finish() {
  // Four shifts move the 32 bits of low_ out and the fifth writes the byte still cached. Another
  // call would append more bytes, so call it once, last.
  for (int i = 0; i < 5; ++i) ShiftLow();
  return stream_;
}
