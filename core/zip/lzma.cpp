// Raw LZMA decoding for zip entries of method 14: a range decoder over an
// adaptive binary model, literals with lc/lp context, four repeated
// distances and a circular output window that is written out as it fills.
#include "core/zip/lzma.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace {

constexpr int32_t kHeaderSize = 9;  // version (2), properties size (2), properties (5)
// No decoded pack entry may be larger, whatever its header says.
constexpr int64_t kMaxEntrySize = int64_t{256} << 20;

constexpr uint32_t kNumStates = 12;
constexpr uint32_t kPosStatesMax = 16;
constexpr uint32_t kFirstMatchState = 7;  // states below follow a literal
constexpr uint32_t kMatchMinLen = 2;
constexpr uint32_t kEndMarkerDistance = 0xFFFFFFFF;

constexpr uint32_t kProbBits = 11;
constexpr uint16_t kProbInit = 1 << (kProbBits - 1);
constexpr uint32_t kMoveBits = 5;
constexpr uint32_t kTopValue = 1u << 24;

// Offsets of the fixed model in the probability array.
constexpr uint32_t kLenChoice = 0;
constexpr uint32_t kLenChoice2 = 1;
constexpr uint32_t kLenLow = 2;                          // 16 position states x 8
constexpr uint32_t kLenMid = kLenLow + kPosStatesMax * 8;
constexpr uint32_t kLenHigh = kLenMid + kPosStatesMax * 8;  // 256
constexpr uint32_t kLenCoderSize = kLenHigh + 256;

constexpr uint32_t kIsMatch = 0;  // 12 states x 16 position states
constexpr uint32_t kIsRep = kIsMatch + kNumStates * kPosStatesMax;
constexpr uint32_t kIsRepG0 = kIsRep + kNumStates;
constexpr uint32_t kIsRepG1 = kIsRepG0 + kNumStates;
constexpr uint32_t kIsRepG2 = kIsRepG1 + kNumStates;
constexpr uint32_t kIsRep0Long = kIsRepG2 + kNumStates;
constexpr uint32_t kPosSlot = kIsRep0Long + kNumStates * kPosStatesMax;  // 4 trees of 64
constexpr uint32_t kSpecPos = kPosSlot + 4 * 64;                         // 114
constexpr uint32_t kAlign = kSpecPos + 114;                              // 16
constexpr uint32_t kMatchLenCoder = kAlign + 16;
constexpr uint32_t kRepLenCoder = kMatchLenCoder + kLenCoderSize;
constexpr uint32_t kLiterals = kRepLenCoder + kLenCoderSize;
constexpr uint32_t kLiteralCoderSize = 0x300;

constexpr uint32_t kEndPosModelIndex = 14;  // slots from here use direct bits
constexpr uint32_t kAlignBits = 4;

// The most input one item can take: at most one byte per decoded bit, and a
// match decodes 2 kind bits, 10 length bits, 6 slot bits, 26 direct bits and
// 4 alignment bits.
constexpr int32_t kMaxItemInput = 64;
constexpr int32_t kInputBlock = 65536;

constexpr uint8_t kNextStateAfterLiteral[kNumStates] = {0, 0, 0, 0, 1, 2, 3, 4, 5, 6, 4, 5};

// The range decoder's registers. Kept in locals of the decode loop so that
// the compiler holds them in registers.
struct TRange {
  uint32_t range;
  uint32_t code;
  const uint8_t* in;
};

// Normalisation comes before each bit, so the decoder never takes a byte
// that the last decoded bit did not need.
[[gnu::always_inline]] inline void Normalize(TRange& rc) {
  if (rc.range < kTopValue) {
    rc.range <<= 8;
    rc.code = (rc.code << 8) | *rc.in++;
  }
}

[[gnu::always_inline]] inline uint32_t DecodeBit(TRange& rc, uint16_t& prob) {
  Normalize(rc);
  const uint32_t bound = (rc.range >> kProbBits) * prob;
  if (rc.code < bound) {
    rc.range = bound;
    prob = static_cast<uint16_t>(prob + (((1u << kProbBits) - prob) >> kMoveBits));
    return 0;
  }
  rc.range -= bound;
  rc.code -= bound;
  prob = static_cast<uint16_t>(prob - (prob >> kMoveBits));
  return 1;
}

// Bits that are hard to predict are decoded without a branch on their
// value. GCC turns the selects below into branches whatever it is told, so
// on x86 they are conditional moves written out.
#if defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__))
#define ORVANE_LZMA_CMOV 1
#endif

// Normalize without a branch: the next byte is always there to be read (at
// the end of the input, the padding), and is taken only when needed.
[[gnu::always_inline]] inline void NormalizeFlat(TRange& rc) {
  const uint32_t range8 = rc.range << 8;
  const uint32_t code8 = (rc.code << 8) | *rc.in;
#ifdef ORVANE_LZMA_CMOV
  asm("cmpl %[top], %[range]\n\t"
      "cmovbl %[range8], %[range]\n\t"
      "cmovbl %[code8], %[code]\n\t"
      "adc $0, %[in]"
      : [range] "+&r"(rc.range), [code] "+&r"(rc.code), [in] "+&r"(rc.in)
      : [top] "i"(kTopValue), [range8] "r"(range8), [code8] "r"(code8)
      : "cc");
#else
  const bool need = rc.range < kTopValue;
  rc.range = need ? range8 : rc.range;
  rc.code = need ? code8 : rc.code;
  rc.in += need;
#endif
}

// One bit from the probability value p (read ahead by the caller), without
// a branch. `next` holds what the caller wants after a 0 and becomes
// `next1` after a 1: in a tree, the probability of the child.
[[gnu::always_inline]] inline uint32_t DecodeBitFlat(TRange& rc, uint16_t& prob, uint32_t p, uint32_t& next,
                                                     uint32_t next1) {
  NormalizeFlat(rc);
  const uint32_t bound = (rc.range >> kProbBits) * p;
  // All ones after a 0, zero after a 1.
  uint32_t zeroMask;
#ifdef ORVANE_LZMA_CMOV
  uint32_t range = bound;
  asm("cmpl %[bound], %[code]\n\t"
      "cmovael %[rangeLess], %[range]\n\t"
      "cmovael %[codeLess], %[code]\n\t"
      "cmovael %[next1], %[next]\n\t"
      "sbbl %[zeroMask], %[zeroMask]"
      : [range] "+&r"(range), [code] "+&r"(rc.code), [next] "+&r"(next), [zeroMask] "=&r"(zeroMask)
      : [bound] "r"(bound), [rangeLess] "r"(rc.range - bound), [codeLess] "r"(rc.code - bound),
        [next1] "r"(next1)
      : "cc");
  rc.range = range;
#else
  const bool bit = rc.code >= bound;
  rc.range = bit ? rc.range - bound : bound;
  rc.code = bit ? rc.code - bound : rc.code;
  next = bit ? next1 : next;
  zeroMask = bit ? 0 : ~0u;
#endif
  // Towards the top after a 0, towards 0 after a 1, by 1/32 of the
  // distance: one arithmetic shift does both.
  const uint32_t target = zeroMask & ((1u << kProbBits) - (1u << kMoveBits) + 1);
  prob = static_cast<uint16_t>(p - static_cast<uint32_t>(static_cast<int32_t>(p - target) >> kMoveBits));
  return zeroMask + 1;
}

[[gnu::always_inline]] inline uint32_t DecodeBitFlat(TRange& rc, uint16_t& prob, uint32_t p) {
  uint32_t unused = 0;
  return DecodeBitFlat(rc, prob, p, unused, 0);
}

// x when the bit is 0, y when it is 1, without a branch.
[[gnu::always_inline]] inline uint32_t Pick(uint32_t bit, uint32_t x, uint32_t y) {
  return x ^ ((x ^ y) & (0u - bit));
}

// A most-significant-bit-first tree of kBits bits; the result is
// 0..2^kBits-1. Both children of a node are read before its bit is known,
// so that the next bit does not wait for a load.
template <uint32_t kBits>
[[gnu::always_inline]] inline uint32_t DecodeTree(TRange& rc, uint16_t* probs) {
  uint32_t symbol = 1;
  uint32_t p = probs[1];
#pragma GCC unroll 8
  for (uint32_t i = 0; i + 1 < kBits; ++i) {
    uint32_t next = probs[2 * symbol];
    const uint32_t bit = DecodeBitFlat(rc, probs[symbol], p, next, probs[2 * symbol + 1]);
    symbol = 2 * symbol + bit;
    p = next;
  }
  symbol = 2 * symbol + DecodeBitFlat(rc, probs[symbol], p);
  return symbol - (1u << kBits);
}

// A least-significant-bit-first tree, as distances use for their low bits.
[[gnu::always_inline]] inline uint32_t DecodeReverseTree(TRange& rc, uint16_t* probs, uint32_t bits) {
  uint32_t m = 1;
  uint32_t symbol = 0;
  uint32_t p = probs[1];
  for (uint32_t i = 0; i < bits; ++i) {
    uint32_t next = probs[2 * m];
    const uint32_t bit = DecodeBitFlat(rc, probs[m], p, next, probs[2 * m + 1]);
    m = 2 * m + bit;
    p = next;
    symbol |= bit << i;
  }
  return symbol;
}

[[gnu::always_inline]] inline uint32_t DecodeDirectBits(TRange& rc, uint32_t bits) {
  uint32_t result = 0;
  do {
    NormalizeFlat(rc);
    rc.range >>= 1;
    // The sign of code - range is the bit (code < 2 * range < 2^32): all
    // ones in mask is a 0 bit.
    rc.code -= rc.range;
    const uint32_t mask = 0u - (rc.code >> 31);
    rc.code += rc.range & mask;
    result = (result << 1) + (mask + 1);
  } while (--bits != 0);
  return result;
}

// Length minus kMatchMinLen: 0..271.
[[gnu::always_inline]] inline uint32_t DecodeLength(TRange& rc, uint16_t* coder, uint32_t posState) {
  if (DecodeBit(rc, coder[kLenChoice]) == 0)
    return DecodeTree<3>(rc, coder + kLenLow + posState * 8);
  if (DecodeBit(rc, coder[kLenChoice2]) == 0)
    return 8 + DecodeTree<3>(rc, coder + kLenMid + posState * 8);
  return 16 + DecodeTree<8>(rc, coder + kLenHigh);
}

// Copies n bytes from src to dst in words, where a word never reads bytes
// this copy has yet to write: src lies 8 or more bytes before dst, or the
// two ranges do not overlap. The last word may overlap the one before it
// and then rewrites equal bytes.
[[gnu::always_inline]] inline void CopyWords(uint8_t* dst, const uint8_t* src, uint32_t n) {
  if (n >= 8) {
    for (uint32_t i = 0; i + 8 < n; i += 8) std::memcpy(dst + i, src + i, 8);
    std::memcpy(dst + n - 8, src + n - 8, 8);
  } else if (n >= 4) {
    std::memcpy(dst, src, 4);
    std::memcpy(dst + n - 4, src + n - 4, 4);
  } else {
    for (uint32_t i = 0; i < n; ++i) dst[i] = src[i];
  }
}

// Copies n bytes that lie back bytes behind pos, within the window; the
// caller keeps pos + n inside the window. Nothing beyond pos + n is written:
// once the window has wrapped, those bytes are still history.
[[gnu::always_inline]] inline void CopyMatch(uint8_t* window, uint32_t windowSize, uint32_t pos,
                                              uint32_t back, uint32_t n) {
  uint8_t* dst = window + pos;
  if (back <= pos) {
    const uint8_t* src = dst - back;
    if (back >= 8) {
      CopyWords(dst, src, n);
    } else if (back == 1) {
      std::memset(dst, *src, n);
    } else {
      for (uint32_t i = 0; i < n; ++i) dst[i] = src[i];
    }
    return;
  }
  // The source starts in the older part of the window, after dst.
  uint32_t s = pos + windowSize - back;
  if (s + n > windowSize) {
    for (uint32_t i = 0; i < n; ++i) {
      dst[i] = window[s];
      if (++s == windowSize) s = 0;
    }
  } else if (s >= pos + n) {
    CopyWords(dst, window + s, n);
  } else {
    // Only a distance close to the window size overlaps here.
    std::memmove(dst, window + s, n);
  }
}

}  // namespace

// Input through a block buffer of at most the allowed number of bytes. At the
// end of the source the buffer is followed by zeros, so that an item can be
// decoded without a check per byte; taking any of those zeros is a failure.
class TLzmaDecoder::TInput {
 public:
  TInput(TBaseStream& source, int64_t limit) : source_(source), left_(limit) {}

  bool Init() {
    buffer_.reset(new (std::nothrow) uint8_t[kInputBlock + kMaxItemInput]);
    if (!buffer_) return false;
    end_ = buffer_.get();
    return true;
  }

  const uint8_t* End() const { return end_; }
  bool Overrun(const uint8_t* in) const { return in > end_; }

  // Makes at least kMaxItemInput bytes readable at the returned pointer; null
  // when an earlier item took bytes the source did not have.
  const uint8_t* Refill(const uint8_t* in) {
    if (in > end_) return nullptr;
    if (done_) return in;
    uint8_t* const start = buffer_.get();
    const size_t kept = static_cast<size_t>(end_ - in);
    std::memmove(start, in, kept);
    end_ = start + kept;
    while (end_ - start < kMaxItemInput) {
      int64_t want = kInputBlock - (end_ - start);
      if (left_ >= 0) want = std::min(want, left_);
      const int32_t got = want > 0 ? source_.Read(end_, static_cast<int32_t>(want)) : 0;
      if (got <= 0) {
        done_ = true;
        std::memset(end_, 0, kMaxItemInput);
        break;
      }
      end_ += got;
      if (left_ >= 0) left_ -= got;
    }
    return start;
  }

 private:
  TBaseStream& source_;
  int64_t left_;  // bytes the source may still give; -1: no limit
  std::unique_ptr<uint8_t[]> buffer_;
  uint8_t* end_ = nullptr;  // end of the bytes read
  bool done_ = false;
};

bool TLzmaDecoder::SetProperties(const uint8_t* props, int32_t limit) {
  const uint32_t first = props[0];
  if (first >= 9 * 5 * 5) return false;
  const int32_t lc = static_cast<int32_t>(first % 9);
  const int32_t lp = static_cast<int32_t>((first / 9) % 5);
  const int32_t pb = static_cast<int32_t>(first / 45);

  if (lc != lc_ || lp != lp_ || !probs_) {
    const int32_t count = static_cast<int32_t>(kLiterals + (kLiteralCoderSize << (lc + lp)));
    probs_.reset(new (std::nothrow) uint16_t[static_cast<size_t>(count)]);
    if (!probs_) {
      lc_ = lp_ = -1;
      probCount_ = 0;
      return false;
    }
    probCount_ = count;
    lc_ = lc;
    lp_ = lp;
  }
  pb_ = pb;

  int32_t d = static_cast<int32_t>(static_cast<uint32_t>(props[1]) | static_cast<uint32_t>(props[2]) << 8 |
                                   static_cast<uint32_t>(props[3]) << 16 |
                                   static_cast<uint32_t>(props[4]) << 24);
  if (limit != -1 && limit < d) d = limit;
  if (d < 0) return false;

  if (d != dictionarySize_) {
    dictionarySize_ = d;
    dictionaryCheckSize_ = std::max(d, 1);
    const int32_t window = std::max(dictionaryCheckSize_, kMinWindowSize);
    if (window != windowSize_ || !buffer_) {
      buffer_.reset();
      windowSize_ = 0;
      // Left uninitialised: no byte is read before it has been produced.
      uint8_t* block = nullptr;
      if (!TryGetMem(block, window)) return false;
      buffer_.reset(block);
      windowSize_ = window;
    }
    streamPos_ = 0;
  }
  return buffer_ != nullptr;
}

bool TLzmaDecoder::Flush(uint32_t end) {
  const int32_t count = static_cast<int32_t>(end) - streamPos_;
  const bool ok = WriteExact(*target_, buffer_.get() + streamPos_, count);
  streamPos_ = static_cast<int32_t>(end) == windowSize_ ? 0 : static_cast<int32_t>(end);
  return ok;
}

// The decode loop is the hot path: the range decoder and the loop state live
// in locals, input is checked once per item instead of once per byte, and
// output goes straight into the window.
bool TLzmaDecoder::Decode(TBaseStream& source, TBaseStream& target, int64_t outSize,
                          int64_t inputLimit) {
  if (!buffer_ || !probs_) return false;
  // Bytes left from an earlier failed run are dropped: their target may be gone.
  target_ = &target;
  streamPos_ = 0;
  std::fill_n(probs_.get(), probCount_, kProbInit);

  TInput input(source, inputLimit);
  if (!input.Init()) return false;
  TRange rc{0xFFFFFFFF, 0, input.Refill(input.End())};
  if (input.End() - rc.in < 5) return false;
  // The first byte is always 0 from an encoder and carries no bits.
  for (int i = 0; i < 5; ++i) rc.code = (rc.code << 8) | *rc.in++;

  uint16_t* const probs = probs_.get();
  uint16_t* const literals = probs + kLiterals;
  uint8_t* const window = buffer_.get();
  const uint32_t windowSize = static_cast<uint32_t>(windowSize_);
  const uint32_t checkSize = static_cast<uint32_t>(dictionaryCheckSize_);
  const uint32_t pbMask = (1u << pb_) - 1;
  const uint32_t lpMask = (1u << lp_) - 1;
  const uint32_t lc = static_cast<uint32_t>(lc_);

  uint64_t outLeft = outSize > 0 ? static_cast<uint64_t>(outSize) : 0;
  uint32_t state = 0;
  uint32_t rep0 = 0, rep1 = 0, rep2 = 0, rep3 = 0;
  uint32_t processed = 0;  // low bits of the output count, for the contexts
  uint32_t pos = 0;
  bool wrapped = false;  // the window has been filled once

  // A bad item ends the run; the bytes before it still reach the target,
  // unless the item was decoded from bytes the source did not have.
  const auto dataError = [&]() {
    if (!input.Overrun(rc.in)) Flush(pos);
    return false;
  };

  while (outLeft != 0) {
    if (input.End() - rc.in < kMaxItemInput) {
      rc.in = input.Refill(rc.in);
      if (rc.in == nullptr) return false;
    }
    if (pos == windowSize) {
      if (!Flush(pos)) return false;
      pos = 0;
      wrapped = true;
    }
    const uint32_t posState = processed & pbMask;

    if (DecodeBit(rc, probs[kIsMatch + state * kPosStatesMax + posState]) == 0) {
      const uint32_t prevByte = pos != 0 ? window[pos - 1] : (wrapped ? window[windowSize - 1] : 0);
      uint16_t* const lit =
          literals + kLiteralCoderSize * (((processed & lpMask) << lc) + (prevByte >> (8 - lc)));
      uint32_t symbol;
      if (state < kFirstMatchState) {
        symbol = DecodeTree<8>(rc, lit);
      } else {
        // While the decoded bits agree with the byte at rep0 they select
        // their own probabilities; after the first difference the plain
        // ones. The next index for either value of a bit is known before
        // the bit, so both probabilities are read ahead.
        uint32_t matchByte = window[pos > rep0 ? pos - rep0 - 1 : pos + windowSize - rep0 - 1] << 1;
        uint32_t offs = 0x100;
        symbol = 1;
        uint32_t index = offs + (matchByte & offs) + symbol;
        uint32_t p = lit[index];
#pragma GCC unroll 8
        for (int i = 0; i < 7; ++i) {
          const uint32_t matchBit = matchByte & offs;
          matchByte <<= 1;
          // A 0 bit keeps offs while matchBit is 0, a 1 bit while it is set.
          const uint32_t offs0 = offs & ~matchBit;
          const uint32_t offs1 = offs & matchBit;
          const uint32_t index0 = offs0 + (matchByte & offs0) + 2 * symbol;
          const uint32_t index1 = offs1 + (matchByte & offs1) + 2 * symbol + 1;
          uint32_t next = lit[index0];
          const uint32_t bit = DecodeBitFlat(rc, lit[index], p, next, lit[index1]);
          symbol = 2 * symbol + bit;
          offs = Pick(bit, offs0, offs1);
          index = Pick(bit, index0, index1);
          p = next;
        }
        symbol = 2 * symbol + DecodeBitFlat(rc, lit[index], p);
        symbol -= 0x100;
      }
      window[pos++] = static_cast<uint8_t>(symbol);
      state = kNextStateAfterLiteral[state];
      ++processed;
      --outLeft;
      continue;
    }

    uint32_t len;
    if (DecodeBit(rc, probs[kIsRep + state]) == 0) {
      len = DecodeLength(rc, probs + kMatchLenCoder, posState);
      state = state < kFirstMatchState ? 7 : 10;
      uint16_t* const slotProbs = probs + kPosSlot + std::min(len, 3u) * 64;
      const uint32_t slot = DecodeTree<6>(rc, slotProbs);
      uint32_t dist;
      if (slot < 4) {
        dist = slot;
      } else {
        const uint32_t directBits = (slot >> 1) - 1;
        dist = (2 | (slot & 1)) << directBits;
        if (slot < kEndPosModelIndex) {
          dist += DecodeReverseTree(rc, probs + kSpecPos + dist - slot - 1, directBits);
        } else {
          dist += DecodeDirectBits(rc, directBits - kAlignBits) << kAlignBits;
          dist += DecodeReverseTree(rc, probs + kAlign - 1, kAlignBits);
        }
      }
      if (dist == kEndMarkerDistance) break;
      const uint32_t produced = wrapped ? windowSize : pos;
      if (dist >= produced || dist >= checkSize) return dataError();
      rep3 = rep2;
      rep2 = rep1;
      rep1 = rep0;
      rep0 = dist;
    } else {
      // Repeated distances start at 0, which reaches before the first byte.
      if (!wrapped && pos == 0) return dataError();
      if (DecodeBit(rc, probs[kIsRepG0 + state]) == 0) {
        if (DecodeBit(rc, probs[kIsRep0Long + state * kPosStatesMax + posState]) == 0) {
          state = state < kFirstMatchState ? 9 : 11;
          window[pos] = window[pos > rep0 ? pos - rep0 - 1 : pos + windowSize - rep0 - 1];
          ++pos;
          ++processed;
          --outLeft;
          continue;
        }
      } else {
        uint32_t dist;
        if (DecodeBit(rc, probs[kIsRepG1 + state]) == 0) {
          dist = rep1;
        } else {
          if (DecodeBit(rc, probs[kIsRepG2 + state]) == 0) {
            dist = rep2;
          } else {
            dist = rep3;
            rep3 = rep2;
          }
          rep2 = rep1;
        }
        rep1 = rep0;
        rep0 = dist;
      }
      len = DecodeLength(rc, probs + kRepLenCoder, posState);
      state = state < kFirstMatchState ? 8 : 11;
    }

    len += kMatchMinLen;
    if (len > outLeft) return dataError();
    processed += len;
    outLeft -= len;
    const uint32_t back = rep0 + 1;
    uint32_t room = windowSize - pos;
    if (len <= room) {
      CopyMatch(window, windowSize, pos, back, len);
      pos += len;
      continue;
    }
    // The match runs past the end of the window: write out, then go on at 0.
    CopyMatch(window, windowSize, pos, back, room);
    if (!Flush(windowSize)) return false;
    len -= room;
    pos = 0;
    wrapped = true;
    CopyMatch(window, windowSize, pos, back, len);
    pos += len;
  }

  if (input.Overrun(rc.in)) return false;
  return Flush(pos);
}

bool DecodeLzmaEntry(TBaseStream& source, TBaseStream& dest, int64_t compressedSize,
                     int64_t uncompressedSize) {
  // The header and the stream lie inside the entry's compressed bytes.
  if (compressedSize < kHeaderSize) return false;
  if (uncompressedSize > kMaxEntrySize) return false;
  // Read in a loop, so that a source serving short reads works too.
  uint8_t header[kHeaderSize];
  for (int32_t got = 0; got < kHeaderSize;) {
    const int32_t n = source.Read(header + got, kHeaderSize - got);
    if (n <= 0) return false;
    got += n;
  }
  // No distance reaches beyond the output, so the window never needs to be
  // larger than the entry.
  const int32_t limit = static_cast<int32_t>(std::max<int64_t>(uncompressedSize, 0));
  TLzmaDecoder decoder;
  if (!decoder.SetProperties(header + 4, limit)) return false;
  return decoder.Decode(source, dest, uncompressedSize, compressedSize - kHeaderSize);
}
