// Deflate and Deflate64 decoder: canonical Huffman look-up tables with one
// level of sub-tables, a 64-bit bit buffer, and an output buffer that keeps
// the last 64 KiB as history ahead of the bytes being produced.
#include "core/zip/deflate.h"

#include <cstring>
#include <limits>
#include <memory>
#include <new>

#include "core/streams/stream_utils.h"

namespace {

constexpr int32_t kWindowSize = 65536;
constexpr int32_t kInputBlockSize = 65536;

// Output goes to chunks of kWindowSize bytes, each written to the target when
// full. The kWindowSize bytes before the current position are always the
// history, so a copy never wraps; only when the last chunk of the buffer is
// full does its content move down to become the history of the first chunk.
constexpr int32_t kChunksPerBuffer = 4;
// Word-wise copies may write this far beyond the end of a match.
constexpr int32_t kCopySlack = 64;
constexpr int32_t kOutputBufferSize = kWindowSize * (1 + kChunksPerBuffer) + kCopySlack;

// The longest match that the fast loop copies in place; longer Deflate64
// matches take the careful path.
constexpr int32_t kFastOutputMargin = 258;
// Two refills of at most 8 bytes each per fast-loop round.
constexpr int32_t kFastInputMargin = 16;

constexpr int32_t kMaxCodeLength = 15;

// A look-up table slot, packed into 32 bits:
//   bits 0-7   bits consumed at this level (the code length, or the root
//              width for a link to a sub-table)
//   bits 8-12  extra bits of a length or distance, or a sub-table's width
//   bit 13     literal (the code-length code's symbols are literals too)
//   bit 14     link to a sub-table
//   bit 15     end of block or invalid code (told apart by the value)
//   bits 16-31 the literal, the base of a length or distance, or the offset
//              of the sub-table from the start of the table
constexpr uint32_t kLiteralFlag = 0x2000;
constexpr uint32_t kSubTableFlag = 0x4000;
constexpr uint32_t kSpecialFlag = 0x8000;
constexpr uint32_t kEndOfBlockValue = 0;
constexpr uint32_t kInvalidValue = 1;
constexpr uint32_t kInvalidEntry = kSpecialFlag | (kInvalidValue << 16);

constexpr uint32_t MakeEntry(uint32_t value, uint32_t extra, uint32_t flags, uint32_t bits) {
  return (value << 16) | flags | (extra << 8) | bits;
}
constexpr uint32_t EntryBits(uint32_t entry) { return entry & 0xFF; }
constexpr uint32_t EntryExtra(uint32_t entry) { return (entry >> 8) & 0x1F; }
constexpr uint32_t EntryValue(uint32_t entry) { return entry >> 16; }

constexpr int32_t kLitLenRootBits = 11;
constexpr int32_t kDistRootBits = 8;
constexpr int32_t kCodeLengthRootBits = 7;
constexpr int32_t kMaxLitLenSymbols = 288;
constexpr int32_t kMaxDistSymbols = 32;
constexpr int32_t kCodeLengthSymbols = 19;
// Every code longer than the root opens at most one sub-table of at most
// 2^(15 - root) slots.
constexpr int32_t kLitLenTableSize =
    (1 << kLitLenRootBits) + kMaxLitLenSymbols * (1 << (kMaxCodeLength - kLitLenRootBits));
constexpr int32_t kDistTableSize =
    (1 << kDistRootBits) + kMaxDistSymbols * (1 << (kMaxCodeLength - kDistRootBits));
constexpr int32_t kCodeLengthTableSize = 1 << kCodeLengthRootBits;

constexpr uint16_t kLengthBase[29] = {3,  4,  5,  6,  7,  8,  9,  10, 11,  13,  15,  17,  19,  23, 27,
                                      31, 35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258};
constexpr uint8_t kLengthExtra[29] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                      2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
constexpr uint16_t kDistBase[32] = {1,    2,    3,    4,    5,    7,     9,     13,    17,    25,   33,
                                    49,   65,   97,   129,  193,  257,   385,   513,   769,   1025, 1537,
                                    2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577, 32769, 49153};
constexpr uint8_t kDistExtra[32] = {0, 0, 0, 0, 1, 1, 2, 2,  3,  3,  4,  4,  5,  5,  6,  6,
                                    7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13, 14, 14};

constexpr uint8_t kCodeLengthOrder[kCodeLengthSymbols] = {16, 17, 18, 0, 8,  7, 9,  6, 10, 5,
                                                          11, 4,  12, 3, 13, 2, 14, 1, 15};

enum class TAlphabet { CodeLength, LitLen, Distance };

// Results of BuildHuffmanTable.
enum class TBuildResult { Complete = 0, Incomplete = 1, BadLengths = 2 };

struct TBuiltTable {
  TBuildResult Result = TBuildResult::Complete;
  bool Empty = false;  // every length was 0: no table
};

uint32_t SymbolEntry(TAlphabet alphabet, bool deflate64, int32_t symbol, uint32_t bits) {
  switch (alphabet) {
    case TAlphabet::CodeLength:
      return MakeEntry(static_cast<uint32_t>(symbol), 0, kLiteralFlag, bits);
    case TAlphabet::LitLen:
      if (symbol < 256) return MakeEntry(static_cast<uint32_t>(symbol), 0, kLiteralFlag, bits);
      if (symbol == 256) return MakeEntry(kEndOfBlockValue, 0, kSpecialFlag, bits);
      if (symbol == 285 && deflate64) return MakeEntry(3, 16, 0, bits);
      if (symbol <= 285) return MakeEntry(kLengthBase[symbol - 257], kLengthExtra[symbol - 257], 0, bits);
      return kInvalidEntry | bits;
    case TAlphabet::Distance:
      if (symbol >= 30 && !deflate64) return kInvalidEntry | bits;
      return MakeEntry(kDistBase[symbol], kDistExtra[symbol], 0, bits);
  }
  return kInvalidEntry;
}

uint32_t ReverseBits(uint32_t code, int32_t length) {
  uint32_t reversed = 0;
  for (int32_t i = 0; i < length; ++i) {
    reversed = (reversed << 1) | (code & 1);
    code >>= 1;
  }
  return reversed;
}

// Builds a canonical Huffman look-up table from one code length per symbol.
// Unassigned bit patterns (incomplete codes) hold the invalid entry, in the
// root and in sub-tables. The table is always filled, also when the result
// is not acceptable to the caller or there is no table (all invalid then).
TBuiltTable BuildHuffmanTable(const uint8_t* lengths, int32_t symbolCount, TAlphabet alphabet,
                              bool deflate64, uint32_t* table, int32_t rootBits, int32_t capacity) {
  TBuiltTable built;
  const int32_t rootSize = 1 << rootBits;
  for (int32_t i = 0; i < rootSize; ++i) table[i] = kInvalidEntry;

  int32_t count[17] = {};
  for (int32_t s = 0; s < symbolCount; ++s) {
    if (lengths[s] > 16) {
      built.Result = TBuildResult::BadLengths;
      return built;
    }
    ++count[lengths[s]];
  }
  const int32_t used = symbolCount - count[0];
  if (used == 0) {
    built.Empty = true;
    return built;
  }
  int32_t left = 1;
  int32_t maxLength = 0;
  for (int32_t len = 1; len <= 16; ++len) {
    left = (left << 1) - count[len];
    if (left < 0) {
      built.Result = TBuildResult::BadLengths;
      return built;
    }
    if (count[len] != 0) maxLength = len;
  }
  if (left > 0 && !(used == 1 && count[1] == 1)) built.Result = TBuildResult::Incomplete;

  // Symbols sorted by code length, then by value: canonical order.
  int32_t offsets[18] = {};
  for (int32_t len = 1; len <= 16; ++len) offsets[len + 1] = offsets[len] + count[len];
  int32_t sorted[kMaxLitLenSymbols];
  for (int32_t s = 0; s < symbolCount; ++s) {
    if (lengths[s] != 0) sorted[offsets[lengths[s]]++] = s;
  }

  int32_t remaining[17];
  std::memcpy(remaining, count, sizeof(remaining));
  const uint32_t rootMask = static_cast<uint32_t>(rootSize) - 1;
  uint32_t code = 0;
  int32_t index = 0;
  int32_t nextFree = rootSize;
  uint32_t subPrefix = std::numeric_limits<uint32_t>::max();
  int32_t subOffset = 0;
  int32_t subBits = 0;
  for (int32_t len = 1; len <= maxLength; ++len, code <<= 1) {
    for (int32_t k = 0; k < count[len]; ++k, ++code) {
      const int32_t symbol = sorted[index++];
      const uint32_t reversed = ReverseBits(code, len);
      if (len <= rootBits) {
        const uint32_t entry = SymbolEntry(alphabet, deflate64, symbol, static_cast<uint32_t>(len));
        for (uint32_t i = reversed; i < static_cast<uint32_t>(rootSize); i += 1u << len) table[i] = entry;
      } else {
        const uint32_t prefix = reversed & rootMask;
        if (prefix != subPrefix) {
          // Widen the sub-table until the codes still to place fill it.
          int32_t width = len - rootBits;
          int32_t slots = 1 << width;
          while (width + rootBits < maxLength) {
            slots -= remaining[width + rootBits];
            if (slots <= 0) break;
            ++width;
            slots <<= 1;
          }
          if (nextFree + (1 << width) > capacity) {
            built.Result = TBuildResult::BadLengths;
            return built;
          }
          subPrefix = prefix;
          subOffset = nextFree;
          subBits = width;
          nextFree += 1 << width;
          for (int32_t i = 0; i < (1 << width); ++i) table[subOffset + i] = kInvalidEntry;
          table[prefix] = MakeEntry(static_cast<uint32_t>(subOffset), static_cast<uint32_t>(width),
                                    kSubTableFlag, static_cast<uint32_t>(rootBits));
        }
        const uint32_t entry =
            SymbolEntry(alphabet, deflate64, symbol, static_cast<uint32_t>(len - rootBits));
        for (uint32_t i = reversed >> rootBits; i < (1u << subBits); i += 1u << (len - rootBits)) {
          table[subOffset + i] = entry;
        }
      }
      --remaining[len];
    }
  }
  return built;
}

struct TTables {
  uint32_t LitLen[kLitLenTableSize];
  uint32_t Dist[kDistTableSize];
  uint32_t FixedLitLen[kLitLenTableSize];
  uint32_t FixedDist[kDistTableSize];
  uint32_t CodeLength[kCodeLengthTableSize];
  bool FixedBuilt;
};

class TInflater {
 public:
  TInflater(bool deflate64, TDeflateInput& input, TBaseStream& dest, uint8_t* buffer, TTables& tables,
            int64_t outputLimit)
      : deflate64_(deflate64),
        input_(input),
        dest_(dest),
        tables_(tables),
        base_(buffer),
        bufferEnd_(buffer + kWindowSize * (1 + kChunksPerBuffer)),
        chunkStart_(buffer + kWindowSize),
        chunkEnd_(chunkStart_ + kWindowSize),
        out_(chunkStart_),
        limit_(outputLimit < 0 ? std::numeric_limits<int64_t>::max() : outputLimit) {
    inPtr_ = input.ReadPtr;
    inEnd_ = input.ReadPtr == nullptr ? nullptr : input.ReadPtr + input.Available;
    UpdateStop();
  }

  bool BlockLoop();
  // Writes what was produced since the last flush.
  bool FinalFlush() { return WriteExact(dest_, chunkStart_, static_cast<int32_t>(out_ - chunkStart_)); }
  // Hands whole bytes that were fetched but not consumed back to the input.
  void ReturnInput();

 private:
  bool ReloadInput();
  // Makes up to `count` bits valid (count <= 32). At the end of the input
  // fewer become valid; the bits above read as zeros.
  void EnsureBits(int32_t count) {
    while (bitCount_ < count) {
      if (inPtr_ == inEnd_ && !ReloadInput()) return;
      bitBuf_ |= static_cast<uint64_t>(*inPtr_++) << bitCount_;
      bitCount_ += 8;
    }
  }
  // Consumes bits; false when more were consumed than the input held.
  bool DropBits(int32_t count) {
    bitBuf_ >>= count;
    bitCount_ -= count;
    return bitCount_ >= 0;
  }
  uint32_t PeekBits(int32_t count) const {
    return static_cast<uint32_t>(bitBuf_) & ((1u << count) - 1);
  }
  bool GetBits(int32_t count, uint32_t& value) {
    EnsureBits(count);
    value = PeekBits(count);
    return DropBits(count);
  }

  void UpdateStop();
  bool Advance();
  bool PutByte(uint8_t value) {
    if (out_ == outStop_ && !Advance()) return false;
    *out_++ = value;
    return true;
  }
  bool CopyMatch(int32_t length, int32_t distance);

  bool StoredBlock();
  bool FixedBlock();
  bool DynamicBlock();
  bool DecodeHuffmanCodes(const uint32_t* litLen, const uint32_t* dist);
  bool DecodeEntry(const uint32_t* table, int32_t rootBits, uint32_t& entry);
  bool SlowSymbol(const uint32_t* litLen, const uint32_t* dist, bool& endOfBlock);

  const bool deflate64_;
  TDeflateInput& input_;
  TBaseStream& dest_;
  TTables& tables_;

  const uint8_t* inPtr_ = nullptr;
  const uint8_t* inEnd_ = nullptr;
  // Bits above bitCount_ are either zero or the stream's next bits.
  uint64_t bitBuf_ = 0;
  int32_t bitCount_ = 0;

  uint8_t* const base_;
  uint8_t* const bufferEnd_;
  uint8_t* chunkStart_;  // first byte not yet written to dest
  uint8_t* chunkEnd_;    // chunkStart_ + kWindowSize
  uint8_t* out_;
  uint8_t* outStop_ = nullptr;  // chunkEnd_, or earlier where the output limit lies
  int64_t flushed_ = 0;
  const int64_t limit_;
};

bool TInflater::ReloadInput() {
  if (input_.Remaining <= 0 || input_.Buffer == nullptr || input_.Source == nullptr) return false;
  const int32_t wanted = static_cast<int32_t>(Int64Min(input_.BufferSize, input_.Remaining));
  int32_t got = input_.Source->Read(input_.Buffer, wanted);
  input_.ReadPtr = input_.Buffer;
  if (got <= 0) {
    input_.Available = 0;
    inPtr_ = inEnd_ = input_.Buffer;
    return false;
  }
  if (got > wanted) got = wanted;
  input_.Available = got;
  input_.Remaining -= got;
  inPtr_ = input_.Buffer;
  inEnd_ = input_.Buffer + got;
  return true;
}

void TInflater::ReturnInput() {
  if (inPtr_ != nullptr && input_.Buffer != nullptr) {
    int64_t back = bitCount_ > 0 ? bitCount_ / 8 : 0;
    back = Int64Min(back, inPtr_ - input_.Buffer);
    inPtr_ -= back;
    input_.ReadPtr = const_cast<uint8_t*>(inPtr_);
    input_.Available = static_cast<int32_t>(inEnd_ - inPtr_);
  }
  bitBuf_ = 0;
  bitCount_ = 0;
}

void TInflater::UpdateStop() {
  outStop_ = chunkEnd_;
  const int64_t allowed = limit_ - flushed_;
  if (allowed < chunkEnd_ - chunkStart_) outStop_ = chunkStart_ + allowed;
}

// Called when out_ reached outStop_: flushes a full chunk, or fails at the
// output limit.
bool TInflater::Advance() {
  if (out_ != chunkEnd_) return false;
  if (!WriteExact(dest_, chunkStart_, kWindowSize)) {
    // The failed chunk is not offered again by the final flush.
    chunkStart_ = out_;
    outStop_ = out_;
    return false;
  }
  flushed_ += kWindowSize;
  if (chunkEnd_ == bufferEnd_) {
    std::memcpy(base_, bufferEnd_ - kWindowSize, kWindowSize);
    chunkEnd_ = base_ + kWindowSize;
    out_ = chunkEnd_;
  }
  chunkStart_ = chunkEnd_;
  chunkEnd_ = chunkStart_ + kWindowSize;
  UpdateStop();
  return out_ != outStop_;
}

// Byte-exact copy with flushes; the source may overlap the bytes it makes.
bool TInflater::CopyMatch(int32_t length, int32_t distance) {
  while (length > 0) {
    if (out_ == outStop_ && !Advance()) return false;
    const int32_t n = static_cast<int32_t>(Int64Min(length, outStop_ - out_));
    const uint8_t* src = out_ - distance;
    if (distance >= n) {
      std::memcpy(out_, src, static_cast<size_t>(n));
    } else {
      for (int32_t i = 0; i < n; ++i) out_[i] = src[i];
    }
    out_ += n;
    length -= n;
  }
  return true;
}

bool TInflater::BlockLoop() {
  for (;;) {
    uint32_t header = 0;
    if (!GetBits(3, header)) return false;
    bool ok = false;
    switch (header >> 1) {
      case 0:
        ok = StoredBlock();
        break;
      case 1:
        ok = FixedBlock();
        break;
      case 2:
        ok = DynamicBlock();
        break;
      default:
        break;  // block type 3
    }
    if (!ok) return false;
    if ((header & 1) != 0) return true;
  }
}

bool TInflater::StoredBlock() {
  DropBits(bitCount_ & 7);
  uint32_t length = 0;
  uint32_t check = 0;
  if (!GetBits(16, length) || !GetBits(16, check)) return false;
  if (check != (length ^ 0xFFFF)) return false;
  while (length > 0 && bitCount_ >= 8) {
    if (!PutByte(static_cast<uint8_t>(bitBuf_))) return false;
    DropBits(8);
    --length;
  }
  if (length == 0) return true;
  // The bit buffer is empty now; take whole bytes straight from the input.
  bitBuf_ = 0;
  while (length > 0) {
    if (inPtr_ == inEnd_ && !ReloadInput()) return false;
    if (out_ == outStop_ && !Advance()) return false;
    const int64_t n = Int64Min(Int64Min(length, inEnd_ - inPtr_), outStop_ - out_);
    std::memcpy(out_, inPtr_, static_cast<size_t>(n));
    out_ += n;
    inPtr_ += n;
    length -= static_cast<uint32_t>(n);
  }
  return true;
}

bool TInflater::FixedBlock() {
  if (!tables_.FixedBuilt) {
    uint8_t lengths[kMaxLitLenSymbols + kMaxDistSymbols];
    for (int32_t s = 0; s < 144; ++s) lengths[s] = 8;
    for (int32_t s = 144; s < 256; ++s) lengths[s] = 9;
    for (int32_t s = 256; s < 280; ++s) lengths[s] = 7;
    for (int32_t s = 280; s < 288; ++s) lengths[s] = 8;
    for (int32_t s = 0; s < kMaxDistSymbols; ++s) lengths[kMaxLitLenSymbols + s] = 5;
    BuildHuffmanTable(lengths, kMaxLitLenSymbols, TAlphabet::LitLen, deflate64_, tables_.FixedLitLen,
                      kLitLenRootBits, kLitLenTableSize);
    // Plain Deflate has 30 distance codes: an incomplete code, which is fine.
    BuildHuffmanTable(lengths + kMaxLitLenSymbols, deflate64_ ? 32 : 30, TAlphabet::Distance, deflate64_,
                      tables_.FixedDist, kDistRootBits, kDistTableSize);
    tables_.FixedBuilt = true;
  }
  return DecodeHuffmanCodes(tables_.FixedLitLen, tables_.FixedDist);
}

bool TInflater::DynamicBlock() {
  uint32_t hlit = 0;
  uint32_t hdist = 0;
  uint32_t hclen = 0;
  if (!GetBits(5, hlit) || !GetBits(5, hdist) || !GetBits(4, hclen)) return false;
  const int32_t litCount = static_cast<int32_t>(hlit) + 257;
  const int32_t distCount = static_cast<int32_t>(hdist) + 1;
  const int32_t codeLengthCount = static_cast<int32_t>(hclen) + 4;

  uint8_t codeLengthLengths[kCodeLengthSymbols] = {};
  for (int32_t i = 0; i < codeLengthCount; ++i) {
    uint32_t len = 0;
    if (!GetBits(3, len)) return false;
    codeLengthLengths[kCodeLengthOrder[i]] = static_cast<uint8_t>(len);
  }
  const TBuiltTable clBuilt =
      BuildHuffmanTable(codeLengthLengths, kCodeLengthSymbols, TAlphabet::CodeLength, deflate64_,
                        tables_.CodeLength, kCodeLengthRootBits, kCodeLengthTableSize);
  if (clBuilt.Empty || clBuilt.Result != TBuildResult::Complete) return false;

  uint8_t lengths[kMaxLitLenSymbols + kMaxDistSymbols];
  const int32_t total = litCount + distCount;
  int32_t filled = 0;
  uint8_t previous = 0;
  while (filled < total) {
    EnsureBits(kCodeLengthRootBits + 7);
    const uint32_t entry = tables_.CodeLength[PeekBits(kCodeLengthRootBits)];
    if ((entry & kLiteralFlag) == 0 || !DropBits(static_cast<int32_t>(EntryBits(entry)))) {
      return false;
    }
    const uint32_t symbol = EntryValue(entry);
    if (symbol < 16) {
      previous = static_cast<uint8_t>(symbol);
      lengths[filled++] = previous;
      continue;
    }
    uint32_t repeat = 0;
    uint8_t value = 0;
    if (symbol == 16) {
      if (!GetBits(2, repeat)) return false;
      repeat += 3;
      value = previous;
    } else if (symbol == 17) {
      if (!GetBits(3, repeat)) return false;
      repeat += 3;
    } else {
      if (!GetBits(7, repeat)) return false;
      repeat += 11;
    }
    if (static_cast<int32_t>(repeat) > total - filled) return false;
    std::memset(lengths + filled, value, repeat);
    filled += static_cast<int32_t>(repeat);
    previous = value;
  }

  const TBuiltTable litBuilt = BuildHuffmanTable(lengths, litCount, TAlphabet::LitLen, deflate64_,
                                                 tables_.LitLen, kLitLenRootBits, kLitLenTableSize);
  if (litBuilt.Empty || litBuilt.Result != TBuildResult::Complete) return false;
  // Incomplete distance codes and none at all are accepted; an unassigned or
  // missing code fails when it is met.
  const TBuiltTable distBuilt = BuildHuffmanTable(lengths + litCount, distCount, TAlphabet::Distance,
                                                  deflate64_, tables_.Dist, kDistRootBits, kDistTableSize);
  if (distBuilt.Result == TBuildResult::BadLengths) return false;
  return DecodeHuffmanCodes(tables_.LitLen, tables_.Dist);
}

// Looks up one code with the careful bit reader; false for an invalid code
// or when the code needs more bits than the input holds.
bool TInflater::DecodeEntry(const uint32_t* table, int32_t rootBits, uint32_t& entry) {
  EnsureBits(kMaxCodeLength);
  entry = table[PeekBits(rootBits)];
  if ((entry & kSubTableFlag) != 0) {
    if (!DropBits(rootBits)) return false;
    entry = table[EntryValue(entry) + PeekBits(static_cast<int32_t>(EntryExtra(entry)))];
  }
  if ((entry & kSpecialFlag) != 0 && EntryValue(entry) == kInvalidValue) return false;
  return DropBits(static_cast<int32_t>(EntryBits(entry)));
}

// One literal, end of block or match, read with the careful bit reader and
// written with flush and limit checks.
bool TInflater::SlowSymbol(const uint32_t* litLen, const uint32_t* dist, bool& endOfBlock) {
  uint32_t entry = 0;
  if (!DecodeEntry(litLen, kLitLenRootBits, entry)) return false;
  if ((entry & kLiteralFlag) != 0) return PutByte(static_cast<uint8_t>(EntryValue(entry)));
  if ((entry & kSpecialFlag) != 0) {
    endOfBlock = true;
    return true;
  }
  uint32_t extra = 0;
  if (!GetBits(static_cast<int32_t>(EntryExtra(entry)), extra)) return false;
  const int32_t length = static_cast<int32_t>(EntryValue(entry) + extra);
  if (!DecodeEntry(dist, kDistRootBits, entry)) return false;
  if ((entry & kSpecialFlag) != 0) return false;
  if (!GetBits(static_cast<int32_t>(EntryExtra(entry)), extra)) return false;
  return CopyMatch(length, static_cast<int32_t>(EntryValue(entry) + extra));
}

bool TInflater::DecodeHuffmanCodes(const uint32_t* litLen, const uint32_t* dist) {
  constexpr uint64_t kLitLenMask = (1u << kLitLenRootBits) - 1;
  constexpr uint64_t kDistMask = (1u << kDistRootBits) - 1;
  for (;;) {
    // Hot loop: while at least 16 input bytes and 258 bytes of output room
    // remain, refill 8 bytes at a time without checks, decode up to three
    // literals per refill, and copy matches word by word.
    const uint8_t* in = inPtr_;
    const uint8_t* const inEnd = inEnd_;
    uint8_t* out = out_;
    uint8_t* const outStop = outStop_;
    uint64_t bitBuf = bitBuf_;
    uint32_t bitCount = static_cast<uint32_t>(bitCount_);
    bool endOfBlock = false;
    bool bad = false;
    bool stored = false;
    auto refill = [&] {
      uint64_t word;
      std::memcpy(&word, in, sizeof(word));
      bitBuf |= word << bitCount;
      in += (63 - bitCount) >> 3;
      bitCount |= 56;
    };
    while (inEnd - in >= kFastInputMargin && outStop - out >= kFastOutputMargin) {
      refill();
      uint32_t entry = litLen[bitBuf & kLitLenMask];
      if ((entry & kLiteralFlag) != 0) {
        bitBuf >>= EntryBits(entry);
        bitCount -= EntryBits(entry);
        *out++ = static_cast<uint8_t>(EntryValue(entry));
        entry = litLen[bitBuf & kLitLenMask];
        if ((entry & kLiteralFlag) != 0) {
          bitBuf >>= EntryBits(entry);
          bitCount -= EntryBits(entry);
          *out++ = static_cast<uint8_t>(EntryValue(entry));
          entry = litLen[bitBuf & kLitLenMask];
          if ((entry & kLiteralFlag) != 0) {
            bitBuf >>= EntryBits(entry);
            bitCount -= EntryBits(entry);
            *out++ = static_cast<uint8_t>(EntryValue(entry));
          }
        }
        continue;
      }
      if ((entry & kSubTableFlag) != 0) {
        bitBuf >>= kLitLenRootBits;
        bitCount -= kLitLenRootBits;
        entry = litLen[EntryValue(entry) + (bitBuf & ((1u << EntryExtra(entry)) - 1))];
        if ((entry & kLiteralFlag) != 0) {
          bitBuf >>= EntryBits(entry);
          bitCount -= EntryBits(entry);
          *out++ = static_cast<uint8_t>(EntryValue(entry));
          continue;
        }
      }
      if ((entry & kSpecialFlag) != 0) {
        if (EntryValue(entry) == kEndOfBlockValue) {
          bitBuf >>= EntryBits(entry);
          bitCount -= EntryBits(entry);
          endOfBlock = true;
        } else {
          bad = true;
        }
        break;
      }
      uint32_t codeBits = EntryBits(entry);
      uint32_t extraBits = EntryExtra(entry);
      uint64_t saved = bitBuf;
      bitBuf >>= codeBits + extraBits;
      bitCount -= codeBits + extraBits;
      const uint32_t length =
          EntryValue(entry) + static_cast<uint32_t>((saved >> codeBits) & ((uint64_t{1} << extraBits) - 1));
      // Only a Deflate64 length (16 extra bits) can leave too few bits for
      // the longest distance.
      if (bitCount < 32) refill();
      entry = dist[bitBuf & kDistMask];
      if ((entry & kSubTableFlag) != 0) {
        bitBuf >>= kDistRootBits;
        bitCount -= kDistRootBits;
        entry = dist[EntryValue(entry) + (bitBuf & ((1u << EntryExtra(entry)) - 1))];
      }
      if ((entry & kSpecialFlag) != 0) {
        bad = true;
        break;
      }
      codeBits = EntryBits(entry);
      extraBits = EntryExtra(entry);
      saved = bitBuf;
      bitBuf >>= codeBits + extraBits;
      bitCount -= codeBits + extraBits;
      const uint32_t distance =
          EntryValue(entry) + static_cast<uint32_t>((saved >> codeBits) & ((uint64_t{1} << extraBits) - 1));

      if (length > static_cast<uint32_t>(outStop - out)) {
        // A long Deflate64 match: take the careful copy.
        inPtr_ = in;
        out_ = out;
        bitBuf_ = bitBuf;
        bitCount_ = static_cast<int32_t>(bitCount);
        stored = true;
        if (!CopyMatch(static_cast<int32_t>(length), static_cast<int32_t>(distance))) return false;
        break;
      }
      uint8_t* dst = out;
      const uint8_t* src = out - distance;
      out += length;
      if (distance >= 16) {
        do {
          std::memcpy(dst, src, 16);
          dst += 16;
          src += 16;
        } while (dst < out);
      } else if (distance >= 8) {
        do {
          std::memcpy(dst, src, 8);
          dst += 8;
          src += 8;
        } while (dst < out);
      } else if (distance == 1) {
        std::memset(dst, *src, length);
      } else {
        // A short period: copy bytes until a multiple of the period is at
        // least 8, then copy words from that far back.
        const uint32_t period = distance * ((8 + distance - 1) / distance);
        const uint32_t head = period - distance < length ? period - distance : length;
        for (uint32_t i = 0; i < head; ++i) dst[i] = src[i];
        dst += head;
        src = dst - period;
        while (dst < out) {
          std::memcpy(dst, src, 8);
          dst += 8;
          src += 8;
        }
      }
    }
    if (!stored) {
      inPtr_ = in;
      out_ = out;
      bitBuf_ = bitBuf;
      bitCount_ = static_cast<int32_t>(bitCount);
    }
    if (bad) return false;
    if (endOfBlock) return true;
    if (inEnd_ - inPtr_ >= kFastInputMargin && outStop_ - out_ >= kFastOutputMargin) continue;
    // Near the end of the input buffer or of an output chunk: one symbol at a
    // time with every check.
    bool slowEnd = false;
    if (!SlowSymbol(litLen, dist, slowEnd)) return false;
    if (slowEnd) return true;
  }
}

}  // namespace

bool DeflateInputInit(TBaseStream& source, TDeflateInput& input, int64_t compressedSize) {
  input = TDeflateInput{};
  if (compressedSize <= 0) return false;
  input.Source = &source;
  input.Remaining = compressedSize;
  input.BufferSize = static_cast<int32_t>(Int64Min(compressedSize, kInputBlockSize));
  if (!TryAllocMem(input.Buffer, input.BufferSize)) {
    input = TDeflateInput{};
    return false;
  }
  input.ReadPtr = input.Buffer;
  return true;
}

void DeflateInputFree(TDeflateInput& input) {
  FreeBuffer(input.Buffer);
  input = TDeflateInput{};
}

bool ReadInputByte(TDeflateInput& input, uint8_t& b) {
  if (input.Available > 0) {
    b = *input.ReadPtr++;
    --input.Available;
    return true;
  }
  if (input.Remaining <= 0 || input.Buffer == nullptr || input.Source == nullptr) return false;
  const int32_t wanted = static_cast<int32_t>(Int64Min(input.BufferSize, input.Remaining));
  int32_t got = input.Source->Read(input.Buffer, wanted);
  input.ReadPtr = input.Buffer;
  input.Available = 0;
  if (got <= 0) return false;
  if (got > wanted) got = wanted;
  input.Available = got - 1;
  input.Remaining -= got;
  b = *input.ReadPtr++;
  return true;
}

bool InflateEntry(bool deflate64, TDeflateInput& input, TBaseStream& dest, int64_t outputLimit) {
  uint8_t* buffer = nullptr;
  if (!TryGetMem(buffer, kOutputBufferSize)) return false;
  const TBufferPtr ownedBuffer(buffer);
  // Distances beyond the output produced so far read zeros.
  std::memset(buffer, 0, kWindowSize);
  const std::unique_ptr<TTables> tables(new (std::nothrow) TTables);
  if (!tables) return false;
  tables->FixedBuilt = false;

  TInflater inflater(deflate64, input, dest, buffer, *tables, outputLimit);
  const bool decoded = inflater.BlockLoop();
  inflater.ReturnInput();
  const bool flushed = inflater.FinalFlush();
  return decoded && flushed;
}
