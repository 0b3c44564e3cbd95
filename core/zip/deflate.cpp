// Deflate and Deflate64 decoder: canonical Huffman look-up tables with one
// level of sub-tables, a 64-bit bit buffer refilled a word at a time, and
// word-sized match copies. Output goes either to a buffer that keeps the last
// 64 KiB as history ahead of the bytes being produced and is flushed to a
// target stream, or straight into one flat buffer.
#include "core/zip/deflate.h"

#include <cstring>
#include <limits>
#include <memory>
#include <new>

#include "core/streams/stream_utils.h"

// Every check of the compressed data and of the output's room goes through
// this one macro: a failed check leaves the routine with its failure value.
// The fast loop ends with TFastExit::Failed instead, which its caller checks
// here too: one exit from the loop keeps the loop's registers free.
#define DEFLATE_CHECK(condition, failure) \
  do {                                    \
    if (!(condition)) [[unlikely]] {      \
      return failure;                     \
    }                                     \
  } while (false)

// On x86-64 the fast loop is built twice, generic and for BMI2, and the
// processor picks one at run time.
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define ORVANE_DEFLATE_BMI2 1
#else
#define ORVANE_DEFLATE_BMI2 0
#endif

namespace {

constexpr int32_t kWindowSize = 65536;
constexpr int32_t kInputBlockSize = 65536;

// Output goes to chunks of kWindowSize bytes, each written to the target when
// full. The kWindowSize bytes before the current position are always the
// history, so a copy never wraps; only when the last chunk of the buffer is
// full does its content move down to become the history of the first chunk.
constexpr int32_t kChunksPerBuffer = 4;
constexpr int32_t kOutputBufferSize = kWindowSize * (1 + kChunksPerBuffer);

// The longest match that the fast loop copies in place; longer Deflate64
// matches take the careful path.
constexpr int32_t kMaxFastMatch = 258;
// The fast loop's copies move 8 or 16 bytes at a time, up to 31 bytes beyond
// the end of a match.
constexpr int32_t kCopyOverrun = 32;
constexpr int32_t kFastOutputMargin = kMaxFastMatch + kCopyOverrun;
// At most two refills per fast-loop round, each reading 8 bytes and taking
// at most 7 of them.
constexpr int32_t kFastInputMargin = 32;

constexpr int32_t kMaxCodeLength = 15;

// A look-up table slot, packed into 32 bits:
//   bits 0-7   bits this slot consumes: the code length plus the extra bits
//              of a length or distance (a link to a sub-table: the root
//              width)
//   bits 8-11  the code length alone (a link: the sub-table's width)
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

constexpr uint32_t MakeEntry(uint32_t value, uint32_t codeBits, uint32_t flags, uint32_t bits) {
  return (value << 16) | flags | (codeBits << 8) | bits;
}
constexpr uint32_t EntryBits(uint32_t entry) { return entry & 0xFF; }
constexpr uint32_t EntryCodeBits(uint32_t entry) { return (entry >> 8) & 0xF; }
constexpr uint32_t EntryValue(uint32_t entry) { return entry >> 16; }
// The extra bits of a length or distance slot, from the bit buffer as it was
// before the slot's bits were consumed.
inline uint32_t EntryExtra(uint64_t bits, uint32_t entry) {
  return static_cast<uint32_t>((bits & ((uint64_t{1} << EntryBits(entry)) - 1)) >> EntryCodeBits(entry));
}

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

// The slot of one symbol whose code has `bits` bits at its table level.
uint32_t SymbolEntry(TAlphabet alphabet, bool deflate64, int32_t symbol, uint32_t bits) {
  switch (alphabet) {
    case TAlphabet::CodeLength:
      return MakeEntry(static_cast<uint32_t>(symbol), bits, kLiteralFlag, bits);
    case TAlphabet::LitLen:
      if (symbol < 256) return MakeEntry(static_cast<uint32_t>(symbol), bits, kLiteralFlag, bits);
      if (symbol == 256) return MakeEntry(kEndOfBlockValue, bits, kSpecialFlag, bits);
      if (symbol == 285 && deflate64) return MakeEntry(3, bits, 0, bits + 16);
      if (symbol <= 285) {
        return MakeEntry(kLengthBase[symbol - 257], bits, 0, bits + kLengthExtra[symbol - 257]);
      }
      return kInvalidEntry | bits;
    case TAlphabet::Distance:
      if (symbol >= 30 && !deflate64) return kInvalidEntry | bits;
      return MakeEntry(kDistBase[symbol], bits, 0, bits + kDistExtra[symbol]);
  }
  return kInvalidEntry;
}

// The low `length` bits of code in reverse order (length 1 to 16).
uint32_t ReverseBits(uint32_t code, int32_t length) {
  code = ((code & 0x5555) << 1) | ((code >> 1) & 0x5555);
  code = ((code & 0x3333) << 2) | ((code >> 2) & 0x3333);
  code = ((code & 0x0F0F) << 4) | ((code >> 4) & 0x0F0F);
  code = ((code & 0x00FF) << 8) | ((code >> 8) & 0x00FF);
  return code >> (16 - length);
}

// Builds a canonical Huffman look-up table from one code length per symbol.
// Unassigned bit patterns (incomplete codes) hold the invalid entry, in the
// root and in sub-tables; without any code every slot does. Bad lengths
// leave the table unusable.
TBuiltTable BuildHuffmanTable(const uint8_t* lengths, int32_t symbolCount, TAlphabet alphabet,
                              bool deflate64, uint32_t* table, int32_t rootBits, int32_t capacity) {
  TBuiltTable built;
  const int32_t rootSize = 1 << rootBits;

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
    for (int32_t i = 0; i < rootSize; ++i) table[i] = kInvalidEntry;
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
  uint32_t code = 0;
  int32_t index = 0;
  // The root grows by doubling: each code is stored once, at the length
  // where it ends, and the doublings copy it to every slot it owns. Slots no
  // code owns keep the invalid entry of the first slot.
  table[0] = kInvalidEntry;
  for (int32_t len = 1; len <= rootBits; ++len, code <<= 1) {
    std::memcpy(table + (1 << (len - 1)), table, sizeof(uint32_t) << (len - 1));
    for (int32_t k = 0; k < count[len]; ++k, ++code) {
      table[ReverseBits(code, len)] =
          SymbolEntry(alphabet, deflate64, sorted[index++], static_cast<uint32_t>(len));
      --remaining[len];
    }
  }

  // Longer codes go to sub-tables.
  const uint32_t rootMask = static_cast<uint32_t>(rootSize) - 1;
  int32_t nextFree = rootSize;
  uint32_t subPrefix = std::numeric_limits<uint32_t>::max();
  int32_t subOffset = 0;
  int32_t subBits = 0;
  for (int32_t len = rootBits + 1; len <= maxLength; ++len, code <<= 1) {
    for (int32_t k = 0; k < count[len]; ++k, ++code) {
      const int32_t symbol = sorted[index++];
      const uint32_t reversed = ReverseBits(code, len);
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

// How the fast loop ended.
enum class TFastExit { Margin, EndOfBlock, Failed };

class TInflater {
 public:
  // Into a target stream: buffer holds kOutputBufferSize bytes, the first
  // kWindowSize of them zero.
  TInflater(bool deflate64, TDeflateInput& input, TBaseStream& dest, uint8_t* buffer, TTables& tables,
            int64_t outputLimit)
      : deflate64_(deflate64),
        input_(&input),
        dest_(&dest),
        tables_(tables),
        history_(buffer),
        base_(buffer),
        bufferEnd_(buffer + kOutputBufferSize),
        chunkStart_(buffer + kWindowSize),
        chunkEnd_(chunkStart_ + kWindowSize),
        out_(chunkStart_),
        limit_(outputLimit < 0 ? std::numeric_limits<int64_t>::max() : outputLimit) {
    inPtr_ = input.ReadPtr;
    inEnd_ = input.ReadPtr == nullptr ? nullptr : input.ReadPtr + input.Available;
    UpdateStop();
  }
  // Into one flat buffer, from input held in memory.
  TInflater(bool deflate64, const uint8_t* input, int64_t inputSize, uint8_t* output, int64_t capacity,
            TTables& tables)
      : deflate64_(deflate64),
        tables_(tables),
        inPtr_(input),
        inEnd_(input + inputSize),
        history_(output),
        base_(output),
        bufferEnd_(output + capacity),
        chunkStart_(output),
        chunkEnd_(bufferEnd_),
        out_(output),
        limit_(capacity) {
    UpdateStop();
  }

  bool BlockLoop();
  // Writes what was produced since the last flush.
  bool FinalFlush() {
    return dest_ == nullptr || WriteExact(*dest_, chunkStart_, static_cast<int32_t>(out_ - chunkStart_));
  }
  // Hands whole bytes that were fetched but not consumed back to the input.
  void ReturnInput();
  int64_t Produced() const { return out_ - base_; }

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
  template <bool kDeflate64, bool kCheckHistory>
  TFastExit FastLoop(const uint32_t* litLen, const uint32_t* dist);
  template <bool kDeflate64, bool kCheckHistory>
  [[gnu::always_inline]] inline TFastExit FastDecode(const uint32_t* litLen, const uint32_t* dist);
  template <bool kDeflate64, bool kCheckHistory>
  [[gnu::noinline]] TFastExit FastDecodeGeneric(const uint32_t* litLen, const uint32_t* dist);
#if ORVANE_DEFLATE_BMI2
  template <bool kDeflate64, bool kCheckHistory>
  [[gnu::noinline, gnu::target("bmi2")]] TFastExit FastDecodeBmi2(const uint32_t* litLen, const uint32_t* dist);
#endif
  bool DecodeEntry(const uint32_t* table, int32_t rootBits, uint32_t& entry);
  bool SlowSymbol(const uint32_t* litLen, const uint32_t* dist, bool& endOfBlock);

  const bool deflate64_;
#if ORVANE_DEFLATE_BMI2
  const bool bmi2_ = __builtin_cpu_supports("bmi2") != 0;
#endif
  TDeflateInput* const input_ = nullptr;  // none for input held in memory
  TBaseStream* const dest_ = nullptr;     // none for a flat output
  TTables& tables_;

  const uint8_t* inPtr_ = nullptr;
  const uint8_t* inEnd_ = nullptr;
  // Bits above bitCount_ are either zero or the stream's next bits.
  uint64_t bitBuf_ = 0;
  int32_t bitCount_ = 0;

  // Distances that reach before history_ read zeros. With a target stream
  // the zeroed first window lies there, so no distance does.
  const uint8_t* const history_;
  uint8_t* const base_;
  uint8_t* const bufferEnd_;
  uint8_t* chunkStart_;  // first byte not yet written to dest
  uint8_t* chunkEnd_;    // chunkStart_ + kWindowSize, or the end of a flat output
  uint8_t* out_;
  uint8_t* outStop_ = nullptr;  // chunkEnd_, or earlier where the output limit lies
  int64_t flushed_ = 0;
  const int64_t limit_;
};

bool TInflater::ReloadInput() {
  if (input_ == nullptr || input_->Remaining <= 0 || input_->Buffer == nullptr || input_->Source == nullptr) {
    return false;
  }
  const int32_t wanted = static_cast<int32_t>(Int64Min(input_->BufferSize, input_->Remaining));
  int32_t got = input_->Source->Read(input_->Buffer, wanted);
  input_->ReadPtr = input_->Buffer;
  if (got <= 0) {
    input_->Available = 0;
    inPtr_ = inEnd_ = input_->Buffer;
    return false;
  }
  if (got > wanted) got = wanted;
  input_->Available = got;
  input_->Remaining -= got;
  inPtr_ = input_->Buffer;
  inEnd_ = input_->Buffer + got;
  return true;
}

void TInflater::ReturnInput() {
  if (input_ != nullptr && inPtr_ != nullptr && input_->Buffer != nullptr) {
    int64_t back = bitCount_ > 0 ? bitCount_ / 8 : 0;
    back = Int64Min(back, inPtr_ - input_->Buffer);
    inPtr_ -= back;
    input_->ReadPtr = const_cast<uint8_t*>(inPtr_);
    input_->Available = static_cast<int32_t>(inEnd_ - inPtr_);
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
// output limit or the end of a flat output.
bool TInflater::Advance() {
  DEFLATE_CHECK(dest_ != nullptr && out_ == chunkEnd_, false);
  if (!WriteExact(*dest_, chunkStart_, kWindowSize)) {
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
    int32_t n = static_cast<int32_t>(Int64Min(length, outStop_ - out_));
    const int64_t behind = out_ - history_;
    if (distance > behind) {
      // Before the first byte of a flat output.
      n = static_cast<int32_t>(Int64Min(n, distance - behind));
      std::memset(out_, 0, static_cast<size_t>(n));
    } else {
      const uint8_t* src = out_ - distance;
      if (distance >= n) {
        std::memcpy(out_, src, static_cast<size_t>(n));
      } else {
        for (int32_t i = 0; i < n; ++i) out_[i] = src[i];
      }
    }
    out_ += n;
    length -= n;
  }
  return true;
}

bool TInflater::BlockLoop() {
  for (;;) {
    uint32_t header = 0;
    DEFLATE_CHECK(GetBits(3, header), false);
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
    DEFLATE_CHECK(ok, false);
    if ((header & 1) != 0) return true;
  }
}

bool TInflater::StoredBlock() {
  DropBits(bitCount_ & 7);
  uint32_t length = 0;
  uint32_t check = 0;
  DEFLATE_CHECK(GetBits(16, length) && GetBits(16, check), false);
  DEFLATE_CHECK(check == (length ^ 0xFFFF), false);
  while (length > 0 && bitCount_ >= 8) {
    DEFLATE_CHECK(PutByte(static_cast<uint8_t>(bitBuf_)), false);
    DropBits(8);
    --length;
  }
  if (length == 0) return true;
  // The bit buffer is empty now; take whole bytes straight from the input.
  bitBuf_ = 0;
  while (length > 0) {
    DEFLATE_CHECK(inPtr_ != inEnd_ || ReloadInput(), false);
    DEFLATE_CHECK(out_ != outStop_ || Advance(), false);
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
  DEFLATE_CHECK(GetBits(5, hlit) && GetBits(5, hdist) && GetBits(4, hclen), false);
  const int32_t litCount = static_cast<int32_t>(hlit) + 257;
  const int32_t distCount = static_cast<int32_t>(hdist) + 1;
  const int32_t codeLengthCount = static_cast<int32_t>(hclen) + 4;

  uint8_t codeLengthLengths[kCodeLengthSymbols] = {};
  for (int32_t i = 0; i < codeLengthCount; ++i) {
    uint32_t len = 0;
    DEFLATE_CHECK(GetBits(3, len), false);
    codeLengthLengths[kCodeLengthOrder[i]] = static_cast<uint8_t>(len);
  }
  const TBuiltTable clBuilt =
      BuildHuffmanTable(codeLengthLengths, kCodeLengthSymbols, TAlphabet::CodeLength, deflate64_,
                        tables_.CodeLength, kCodeLengthRootBits, kCodeLengthTableSize);
  DEFLATE_CHECK(!clBuilt.Empty && clBuilt.Result == TBuildResult::Complete, false);

  uint8_t lengths[kMaxLitLenSymbols + kMaxDistSymbols];
  const int32_t total = litCount + distCount;
  int32_t filled = 0;
  uint8_t previous = 0;
  while (filled < total) {
    EnsureBits(kCodeLengthRootBits + 7);
    const uint32_t entry = tables_.CodeLength[PeekBits(kCodeLengthRootBits)];
    DEFLATE_CHECK((entry & kLiteralFlag) != 0 && DropBits(static_cast<int32_t>(EntryBits(entry))), false);
    const uint32_t symbol = EntryValue(entry);
    if (symbol < 16) {
      previous = static_cast<uint8_t>(symbol);
      lengths[filled++] = previous;
      continue;
    }
    uint32_t repeat = 0;
    uint8_t value = 0;
    if (symbol == 16) {
      DEFLATE_CHECK(GetBits(2, repeat), false);
      repeat += 3;
      value = previous;
    } else if (symbol == 17) {
      DEFLATE_CHECK(GetBits(3, repeat), false);
      repeat += 3;
    } else {
      DEFLATE_CHECK(GetBits(7, repeat), false);
      repeat += 11;
    }
    DEFLATE_CHECK(static_cast<int32_t>(repeat) <= total - filled, false);
    std::memset(lengths + filled, value, repeat);
    filled += static_cast<int32_t>(repeat);
    previous = value;
  }

  const TBuiltTable litBuilt = BuildHuffmanTable(lengths, litCount, TAlphabet::LitLen, deflate64_,
                                                 tables_.LitLen, kLitLenRootBits, kLitLenTableSize);
  DEFLATE_CHECK(!litBuilt.Empty && litBuilt.Result == TBuildResult::Complete, false);
  // Incomplete distance codes and none at all are accepted; an unassigned or
  // missing code fails when it is met.
  const TBuiltTable distBuilt = BuildHuffmanTable(lengths + litCount, distCount, TAlphabet::Distance,
                                                  deflate64_, tables_.Dist, kDistRootBits, kDistTableSize);
  DEFLATE_CHECK(distBuilt.Result != TBuildResult::BadLengths, false);
  return DecodeHuffmanCodes(tables_.LitLen, tables_.Dist);
}

// Looks up one code with the careful bit reader; false for an invalid code
// or when the code needs more bits than the input holds.
bool TInflater::DecodeEntry(const uint32_t* table, int32_t rootBits, uint32_t& entry) {
  EnsureBits(kMaxCodeLength);
  entry = table[PeekBits(rootBits)];
  if ((entry & kSubTableFlag) != 0) {
    DEFLATE_CHECK(DropBits(rootBits), false);
    entry = table[EntryValue(entry) + PeekBits(static_cast<int32_t>(EntryCodeBits(entry)))];
  }
  DEFLATE_CHECK((entry & kSpecialFlag) == 0 || EntryValue(entry) != kInvalidValue, false);
  return DropBits(static_cast<int32_t>(EntryCodeBits(entry)));
}

// One literal, end of block or match, read with the careful bit reader and
// written with flush and limit checks.
bool TInflater::SlowSymbol(const uint32_t* litLen, const uint32_t* dist, bool& endOfBlock) {
  uint32_t entry = 0;
  DEFLATE_CHECK(DecodeEntry(litLen, kLitLenRootBits, entry), false);
  if ((entry & kLiteralFlag) != 0) return PutByte(static_cast<uint8_t>(EntryValue(entry)));
  if ((entry & kSpecialFlag) != 0) {
    endOfBlock = true;
    return true;
  }
  uint32_t extra = 0;
  DEFLATE_CHECK(GetBits(static_cast<int32_t>(EntryBits(entry) - EntryCodeBits(entry)), extra), false);
  const int32_t length = static_cast<int32_t>(EntryValue(entry) + extra);
  DEFLATE_CHECK(DecodeEntry(dist, kDistRootBits, entry), false);
  DEFLATE_CHECK((entry & kSpecialFlag) == 0, false);
  DEFLATE_CHECK(GetBits(static_cast<int32_t>(EntryBits(entry) - EntryCodeBits(entry)), extra), false);
  return CopyMatch(length, static_cast<int32_t>(EntryValue(entry) + extra));
}

// Hot loop: runs while kFastInputMargin input bytes and kFastOutputMargin
// bytes of output room remain, so that it needs no bounds checks. The bit
// buffer is refilled a whole word at a time, up to three literals are taken
// per refill, the next slot is looked up while a match is being copied, and
// matches are copied 8 or 16 bytes at a time. kCheckHistory: a distance may
// reach before the start of a flat output; the loop then also ends once a
// whole window lies behind.
template <bool kDeflate64, bool kCheckHistory>
inline TFastExit TInflater::FastDecode(const uint32_t* litLen, const uint32_t* dist) {
  constexpr uint64_t kLitLenMask = (1u << kLitLenRootBits) - 1;
  constexpr uint64_t kDistMask = (1u << kDistRootBits) - 1;
  // The rest of a period of 2 to 7 bytes that makes it at least 8 bytes.
  constexpr uint8_t kPeriodHead[8] = {0, 0, 6, 6, 4, 5, 6, 7};
  const uint8_t* in = inPtr_;
  const uint8_t* const inLimit = inEnd_ - kFastInputMargin;
  uint8_t* out = out_;
  uint8_t* outLimit = outStop_ - kFastOutputMargin;
  const uint8_t* const history = history_;
  uint64_t bitBuf = bitBuf_;
  uint32_t bitCount = static_cast<uint32_t>(bitCount_);
  TFastExit exit = TFastExit::Margin;

  // At least 56 bits valid afterwards; the low bits do not change.
  auto refill = [&] {
    uint64_t word;
    std::memcpy(&word, in, sizeof(word));
    bitBuf |= word << bitCount;
    in += (bitCount ^ 63) >> 3;
    bitCount |= 56;
  };
  auto consume = [&](uint32_t bits) {
    bitBuf >>= bits;
    bitCount -= bits;
  };
  refill();
  uint32_t entry = litLen[bitBuf & kLitLenMask];
  do {
    // Here entry is the root slot of the next code and at least 56 bits are
    // valid. A code with its extra bits takes at most 15 + 5 bits (15 + 16
    // in Deflate64), a distance at most 15 + 14.
    if ((entry & kLiteralFlag) != 0) {
      // Root slots take at most kLitLenRootBits bits each: three of them
      // leave enough bits for the next root look-up.
      consume(EntryBits(entry));
      *out++ = static_cast<uint8_t>(EntryValue(entry));
      entry = litLen[bitBuf & kLitLenMask];
      if ((entry & kLiteralFlag) != 0) {
        consume(EntryBits(entry));
        *out++ = static_cast<uint8_t>(EntryValue(entry));
        entry = litLen[bitBuf & kLitLenMask];
        if ((entry & kLiteralFlag) != 0) {
          consume(EntryBits(entry));
          *out++ = static_cast<uint8_t>(EntryValue(entry));
          entry = litLen[bitBuf & kLitLenMask];
        }
      }
      refill();
      continue;
    }
    if ((entry & kSubTableFlag) != 0) {
      consume(kLitLenRootBits);
      entry = litLen[EntryValue(entry) + (bitBuf & ((1u << EntryCodeBits(entry)) - 1))];
      if ((entry & kLiteralFlag) != 0) {
        consume(EntryBits(entry));
        *out++ = static_cast<uint8_t>(EntryValue(entry));
        entry = litLen[bitBuf & kLitLenMask];
        refill();
        continue;
      }
    }
    if ((entry & kSpecialFlag) != 0) {
      if (EntryValue(entry) == kEndOfBlockValue) {
        consume(EntryBits(entry));
        exit = TFastExit::EndOfBlock;
      } else {
        exit = TFastExit::Failed;
      }
      break;
    }
    uint64_t saved = bitBuf;
    consume(EntryBits(entry));
    const uint32_t length = EntryValue(entry) + EntryExtra(saved, entry);
    if constexpr (kDeflate64) refill();

    entry = dist[bitBuf & kDistMask];
    if ((entry & kSubTableFlag) != 0) {
      consume(kDistRootBits);
      entry = dist[EntryValue(entry) + (bitBuf & ((1u << EntryCodeBits(entry)) - 1))];
    }
    if ((entry & kSpecialFlag) != 0) {
      exit = TFastExit::Failed;
      break;
    }
    saved = bitBuf;
    consume(EntryBits(entry));
    const uint32_t distance = EntryValue(entry) + EntryExtra(saved, entry);
    refill();

    if ((kDeflate64 && length > static_cast<uint32_t>(kMaxFastMatch)) ||
        (kCheckHistory && distance > static_cast<uint32_t>(out - history))) [[unlikely]] {
      // A long Deflate64 match, or one that reaches before a flat output.
      inPtr_ = in;
      out_ = out;
      bitBuf_ = bitBuf;
      bitCount_ = static_cast<int32_t>(bitCount);
      if (!CopyMatch(static_cast<int32_t>(length), static_cast<int32_t>(distance))) {
        return TFastExit::Failed;
      }
      out = out_;
      if (outStop_ - out < kFastOutputMargin) break;
      outLimit = outStop_ - kFastOutputMargin;
      entry = litLen[bitBuf & kLitLenMask];
      continue;
    }

    // The next slot is looked up before the copy, which does not need it.
    entry = litLen[bitBuf & kLitLenMask];
    uint8_t* dst = out;
    const uint8_t* src = out - distance;
    out += length;
    if (distance >= 16) {
      do {
        std::memcpy(dst, src, 16);
        std::memcpy(dst + 16, src + 16, 16);
        dst += 32;
        src += 32;
      } while (dst < out);
    } else if (distance >= 8) {
      do {
        std::memcpy(dst, src, 8);
        std::memcpy(dst + 8, src + 8, 8);
        dst += 16;
        src += 16;
      } while (dst < out);
    } else if (distance == 1) {
      const uint64_t run = *src * uint64_t{0x0101010101010101};
      do {
        std::memcpy(dst, &run, 8);
        std::memcpy(dst + 8, &run, 8);
        dst += 16;
      } while (dst < out);
    } else {
      // A short period: copy bytes until a multiple of the period is at
      // least 8, then copy words from that far back.
      const uint32_t head = kPeriodHead[distance] < length ? kPeriodHead[distance] : length;
      for (uint32_t i = 0; i < head; ++i) dst[i] = src[i];
      dst += head;
      src = dst - (head + distance);
      while (dst < out) {
        std::memcpy(dst, src, 8);
        dst += 8;
        src += 8;
      }
    }
  } while (in <= inLimit && out <= outLimit &&
           (!kCheckHistory || out - history < static_cast<ptrdiff_t>(kWindowSize)));

  inPtr_ = in;
  out_ = out;
  bitBuf_ = bitBuf;
  bitCount_ = static_cast<int32_t>(bitCount);
  return exit;
}

template <bool kDeflate64, bool kCheckHistory>
TFastExit TInflater::FastDecodeGeneric(const uint32_t* litLen, const uint32_t* dist) {
  return FastDecode<kDeflate64, kCheckHistory>(litLen, dist);
}

#if ORVANE_DEFLATE_BMI2
// The same loop compiled for processors with BMI2, whose shifts by a
// register count and bit-field extracts take one instruction each.
template <bool kDeflate64, bool kCheckHistory>
TFastExit TInflater::FastDecodeBmi2(const uint32_t* litLen, const uint32_t* dist) {
  return FastDecode<kDeflate64, kCheckHistory>(litLen, dist);
}
#endif

template <bool kDeflate64, bool kCheckHistory>
TFastExit TInflater::FastLoop(const uint32_t* litLen, const uint32_t* dist) {
#if ORVANE_DEFLATE_BMI2
  if (bmi2_) return FastDecodeBmi2<kDeflate64, kCheckHistory>(litLen, dist);
#endif
  return FastDecodeGeneric<kDeflate64, kCheckHistory>(litLen, dist);
}

bool TInflater::DecodeHuffmanCodes(const uint32_t* litLen, const uint32_t* dist) {
  for (;;) {
    if (inEnd_ - inPtr_ >= kFastInputMargin && outStop_ - out_ >= kFastOutputMargin) {
      // Only the first window of a flat output has distances that reach
      // before its start.
      const bool checkHistory = out_ - history_ < kWindowSize;
      TFastExit exit;
      if (deflate64_) {
        exit = checkHistory ? FastLoop<true, true>(litLen, dist) : FastLoop<true, false>(litLen, dist);
      } else {
        exit = checkHistory ? FastLoop<false, true>(litLen, dist) : FastLoop<false, false>(litLen, dist);
      }
      if (exit == TFastExit::EndOfBlock) return true;
      DEFLATE_CHECK(exit == TFastExit::Margin, false);
      if (inEnd_ - inPtr_ >= kFastInputMargin && outStop_ - out_ >= kFastOutputMargin) continue;
    }
    // Near the end of the input buffer or of an output chunk: one symbol at a
    // time with every check.
    bool endOfBlock = false;
    DEFLATE_CHECK(SlowSymbol(litLen, dist, endOfBlock), false);
    if (endOfBlock) return true;
  }
}

std::unique_ptr<TTables> NewTables() {
  std::unique_ptr<TTables> tables(new (std::nothrow) TTables);
  if (tables) tables->FixedBuilt = false;
  return tables;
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
  const std::unique_ptr<TTables> tables = NewTables();
  if (!tables) return false;

  TInflater inflater(deflate64, input, dest, buffer, *tables, outputLimit);
  const bool decoded = inflater.BlockLoop();
  inflater.ReturnInput();
  const bool flushed = inflater.FinalFlush();
  return decoded && flushed;
}

bool InflateBuffer(bool deflate64, const uint8_t* input, int64_t inputSize, uint8_t* output,
                   int64_t outputCapacity, int64_t& outputSize) {
  outputSize = 0;
  if (input == nullptr || inputSize <= 0 || outputCapacity < 0 || (output == nullptr && outputCapacity > 0)) {
    return false;
  }
  const std::unique_ptr<TTables> tables = NewTables();
  if (!tables) return false;
  TInflater inflater(deflate64, input, inputSize, output, outputCapacity, *tables);
  const bool decoded = inflater.BlockLoop();
  outputSize = inflater.Produced();
  return decoded;
}
