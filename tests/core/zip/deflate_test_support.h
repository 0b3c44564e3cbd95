// Helpers for the Deflate tests: running our decoder on bytes, a sink that
// records its writes, zlib as the reference, a bit writer for hand-made
// streams and deterministic test data.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <zlib.h>

#include "core/streams/base_stream.h"
#include "core/zip/deflate.h"
#include "tests/support/fake_stream.h"

namespace deflate_test {

using TBytes = std::vector<uint8_t>;

// A write-only target that keeps the bytes and the size of every Write, and
// can refuse the n-th Write (counted from 1).
class TRecordingSink : public TBaseStream {
 public:
  int32_t Read(void*, int32_t) override { return 0; }
  int32_t Write(const void* buffer, int32_t count) override {
    writes.push_back(count);
    if (static_cast<int32_t>(writes.size()) == failWrite) return 0;
    const auto* bytes = static_cast<const uint8_t*>(buffer);
    data.insert(data.end(), bytes, bytes + count);
    return count;
  }
  bool Seek(int64_t, uint8_t) override { return false; }
  bool GetPosition(int64_t& position) override {
    position = static_cast<int64_t>(data.size());
    return true;
  }
  bool SetPosition(int64_t) override { return false; }
  bool GetSize(int64_t& size) override {
    size = static_cast<int64_t>(data.size());
    return true;
  }
  bool SetSize(int64_t) override { return false; }

  TBytes data;
  std::vector<int32_t> writes;
  int32_t failWrite = 0;
};

struct TInflateRun {
  bool ok = false;
  TBytes output;
  std::vector<int32_t> writes;
  int64_t sourcePosition = 0;  // bytes taken from the source
};

// Decodes the first `size` bytes of `stream` into one flat buffer of
// `capacity` bytes.
inline TInflateRun InflateFlat(const TBytes& stream, bool deflate64, int64_t size, int64_t capacity) {
  TInflateRun run;
  // Input and output at the very end of their allocations, so that the
  // sanitizer sees any access beyond them.
  const std::unique_ptr<uint8_t[]> input(new uint8_t[static_cast<size_t>(size)]);
  std::copy(stream.begin(), stream.begin() + size, input.get());
  std::vector<uint8_t> output(static_cast<size_t>(capacity));
  int64_t produced = -1;
  run.ok = InflateBuffer(deflate64, input.get(), size, output.data(), capacity, produced);
  output.resize(static_cast<size_t>(produced));
  run.output = std::move(output);
  return run;
}

// Decodes `stream` with a compressed size of `compressedSize` (default: all
// of it) from a source that may hold more bytes than that. The same bytes
// decoded into one flat buffer of the limit's size (default: the size of
// the output) must give the same result and the same bytes.
inline TInflateRun Inflate(const TBytes& stream, bool deflate64 = false, int64_t compressedSize = -1,
                           int64_t outputLimit = -1, int32_t readChunk = 0) {
  TInflateRun run;
  TFakeStream source(stream);
  source.SetReadChunk(readChunk);
  TRecordingSink sink;
  TDeflateInput input{};
  const int64_t size = compressedSize < 0 ? static_cast<int64_t>(stream.size()) : compressedSize;
  if (DeflateInputInit(source, input, size)) {
    run.ok = InflateEntry(deflate64, input, sink, outputLimit);
  }
  DeflateInputFree(input);
  run.output = std::move(sink.data);
  run.writes = std::move(sink.writes);
  run.sourcePosition = source.Position();
  if (size > 0) {
    const int64_t capacity = outputLimit >= 0 ? outputLimit : static_cast<int64_t>(run.output.size());
    const TInflateRun flat = InflateFlat(stream, deflate64, size, capacity);
    EXPECT_EQ(flat.ok, run.ok) << "flat output";
    EXPECT_TRUE(flat.output == run.output) << "flat output";
  }
  return run;
}

// Raw Deflate by zlib.
inline TBytes ZlibDeflate(const TBytes& data, int level, int strategy = Z_DEFAULT_STRATEGY,
                          int windowBits = 15, int memLevel = 8) {
  z_stream z{};
  if (deflateInit2(&z, level, Z_DEFLATED, -windowBits, memLevel, strategy) != Z_OK) return {};
  TBytes out(deflateBound(&z, static_cast<uLong>(data.size())) + 64);
  z.next_in = const_cast<Bytef*>(data.data());
  z.avail_in = static_cast<uInt>(data.size());
  z.next_out = out.data();
  z.avail_out = static_cast<uInt>(out.size());
  const int rc = deflate(&z, Z_FINISH);
  out.resize(z.total_out);
  deflateEnd(&z);
  return rc == Z_STREAM_END ? out : TBytes{};
}

// Raw inflate by zlib; true only when the final block ended. Output beyond
// `cap` bytes counts as a failure.
inline bool ZlibInflate(const TBytes& stream, TBytes& out, size_t cap) {
  z_stream z{};
  if (inflateInit2(&z, -15) != Z_OK) return false;
  out.assign(cap + 1, 0);
  z.next_in = const_cast<Bytef*>(stream.data());
  z.avail_in = static_cast<uInt>(stream.size());
  z.next_out = out.data();
  z.avail_out = static_cast<uInt>(out.size());
  const int rc = inflate(&z, Z_FINISH);
  out.resize(z.total_out);
  inflateEnd(&z);
  return rc == Z_STREAM_END && out.size() <= cap;
}

// LSB-first bit writer for hand-made streams.
class TBitWriter {
 public:
  void Put(uint32_t value, int count) {
    for (int i = 0; i < count; ++i) PutBit((value >> i) & 1);
  }
  // Huffman codes go most significant bit first.
  void PutCode(uint32_t code, int length) {
    for (int i = length - 1; i >= 0; --i) PutBit((code >> i) & 1);
  }
  void Align() {
    while (bitCount_ != 0) PutBit(0);
  }
  void PutBytes(const TBytes& bytes) {
    Align();
    bytes_.insert(bytes_.end(), bytes.begin(), bytes.end());
  }
  void Header(bool final, int type) {
    Put(final ? 1 : 0, 1);
    Put(static_cast<uint32_t>(type), 2);
  }
  void Stored(bool final, const TBytes& bytes) {
    Header(final, 0);
    Align();
    Put(static_cast<uint32_t>(bytes.size()), 16);
    Put(static_cast<uint32_t>(bytes.size()) ^ 0xFFFF, 16);
    PutBytes(bytes);
  }
  // A symbol of the fixed literal/length code.
  void FixedSymbol(int symbol) {
    if (symbol < 144) {
      PutCode(0x30 + static_cast<uint32_t>(symbol), 8);
    } else if (symbol < 256) {
      PutCode(0x190 + static_cast<uint32_t>(symbol - 144), 9);
    } else if (symbol < 280) {
      PutCode(static_cast<uint32_t>(symbol - 256), 7);
    } else {
      PutCode(0xC0 + static_cast<uint32_t>(symbol - 280), 8);
    }
  }
  void FixedDistance(int code) { PutCode(static_cast<uint32_t>(code), 5); }
  TBytes Finish() {
    TBytes out = bytes_;
    if (bitCount_ != 0) out.push_back(current_);
    return out;
  }

 private:
  void PutBit(uint32_t bit) {
    current_ = static_cast<uint8_t>(current_ | (bit << bitCount_));
    if (++bitCount_ == 8) {
      bytes_.push_back(current_);
      current_ = 0;
      bitCount_ = 0;
    }
  }
  TBytes bytes_;
  uint8_t current_ = 0;
  int bitCount_ = 0;
};

// Canonical codes for a list of code lengths (0 = unused).
inline std::vector<uint32_t> CanonicalCodes(const std::vector<int>& lengths) {
  int count[17] = {};
  for (int len : lengths) ++count[len];
  count[0] = 0;
  uint32_t next[17] = {};
  uint32_t code = 0;
  for (int len = 1; len <= 16; ++len) {
    code = (code + static_cast<uint32_t>(count[len - 1])) << 1;
    next[len] = code;
  }
  std::vector<uint32_t> codes(lengths.size(), 0);
  for (size_t s = 0; s < lengths.size(); ++s) {
    if (lengths[s] != 0) codes[s] = next[lengths[s]]++;
  }
  return codes;
}

// One symbol of the code-length code with its extra bits.
struct TLengthSymbol {
  int symbol;
  uint32_t extra = 0;
};

inline constexpr int kCodeLengthOrder[19] = {16, 17, 18, 0, 8, 7, 9, 6, 10, 5, 11, 4, 12, 3, 13, 2, 14, 1, 15};

// A dynamic block header: HLIT = litCount - 257, HDIST = distCount - 1, all 19
// code-length code lengths (default: symbols 0-15 of 4 bits, which is
// complete, and no repeat codes), then the given code-length symbols.
// Returns the literal/length and distance codes for the block's body, derived
// from the lengths the symbols spell out.
struct TDynamicCodes {
  std::vector<int> litLengths;
  std::vector<int> distLengths;
  std::vector<uint32_t> litCodes;
  std::vector<uint32_t> distCodes;
};

inline void PutDynamicHeader(TBitWriter& bits, bool final, int litCount, int distCount,
                             const std::vector<TLengthSymbol>& symbols, std::vector<int> clLengths = {}) {
  if (clLengths.empty()) {
    clLengths.assign(19, 0);
    for (int s = 0; s < 16; ++s) clLengths[static_cast<size_t>(s)] = 4;
    clLengths[16] = 0;
  }
  bits.Header(final, 2);
  bits.Put(static_cast<uint32_t>(litCount - 257), 5);
  bits.Put(static_cast<uint32_t>(distCount - 1), 5);
  bits.Put(15, 4);  // all 19 code-length code lengths follow
  for (int i = 0; i < 19; ++i) bits.Put(static_cast<uint32_t>(clLengths[static_cast<size_t>(kCodeLengthOrder[i])]), 3);
  const std::vector<uint32_t> clCodes = CanonicalCodes(clLengths);
  for (const TLengthSymbol& s : symbols) {
    bits.PutCode(clCodes[static_cast<size_t>(s.symbol)], clLengths[static_cast<size_t>(s.symbol)]);
    if (s.symbol == 16) bits.Put(s.extra, 2);
    if (s.symbol == 17) bits.Put(s.extra, 3);
    if (s.symbol == 18) bits.Put(s.extra, 7);
  }
}

// A dynamic block header that spells out the given lengths one symbol each.
inline TDynamicCodes PutDynamicCodes(TBitWriter& bits, bool final, const std::vector<int>& litLengths,
                                     const std::vector<int>& distLengths) {
  std::vector<TLengthSymbol> symbols;
  for (int len : litLengths) symbols.push_back({len});
  for (int len : distLengths) symbols.push_back({len});
  PutDynamicHeader(bits, final, static_cast<int>(litLengths.size()), static_cast<int>(distLengths.size()),
                   symbols);
  TDynamicCodes codes;
  codes.litLengths = litLengths;
  codes.distLengths = distLengths;
  codes.litCodes = CanonicalCodes(litLengths);
  codes.distCodes = CanonicalCodes(distLengths);
  return codes;
}

inline void PutLit(TBitWriter& bits, const TDynamicCodes& codes, int symbol) {
  bits.PutCode(codes.litCodes[static_cast<size_t>(symbol)], codes.litLengths[static_cast<size_t>(symbol)]);
}
inline void PutDist(TBitWriter& bits, const TDynamicCodes& codes, int symbol) {
  bits.PutCode(codes.distCodes[static_cast<size_t>(symbol)], codes.distLengths[static_cast<size_t>(symbol)]);
}

// Deterministic test data of several kinds.
inline TBytes RandomBytes(size_t size, uint32_t seed) {
  std::mt19937 rng(seed);
  TBytes out(size);
  for (auto& b : out) b = static_cast<uint8_t>(rng());
  return out;
}

inline TBytes TextBytes(size_t size, uint32_t seed) {
  static const char* const kWords[] = {"the",   "egg",   "chicken", "wolf",  "basket", "score", "game",
                                       "alarm", "clock", "octopus", "diver", "treasure", "fire", "cook",
                                       "\n",    ", ",    "miss",    "turn",  "level",  "speed"};
  std::mt19937 rng(seed);
  TBytes out;
  out.reserve(size + 16);
  while (out.size() < size) {
    const char* word = kWords[rng() % (sizeof(kWords) / sizeof(kWords[0]))];
    out.insert(out.end(), word, word + std::strlen(word));
    out.push_back(' ');
  }
  out.resize(size);
  return out;
}

// A 24-bit picture: flat areas, gradients and a little noise.
inline TBytes PictureBytes(size_t width, size_t height, uint32_t seed) {
  std::mt19937 rng(seed);
  TBytes out;
  out.reserve(width * height * 3);
  for (size_t y = 0; y < height; ++y) {
    for (size_t x = 0; x < width; ++x) {
      const bool flat = ((x / 37) + (y / 23)) % 3 == 0;
      const uint8_t noise = static_cast<uint8_t>(rng() % 4);
      out.push_back(flat ? 0xFF : static_cast<uint8_t>(x + noise));
      out.push_back(flat ? 0xFF : static_cast<uint8_t>(y * 2));
      out.push_back(flat ? 0xFF : static_cast<uint8_t>((x ^ y) & 0xF0));
    }
  }
  return out;
}

// Runs of a few byte values: short distances and long matches.
inline TBytes RunBytes(size_t size, uint32_t seed) {
  std::mt19937 rng(seed);
  TBytes out;
  out.reserve(size);
  while (out.size() < size) {
    const uint8_t value = static_cast<uint8_t>("abcd"[rng() % 4]);
    const size_t run = 1 + rng() % 300;
    for (size_t i = 0; i < run && out.size() < size; ++i) out.push_back(value);
  }
  return out;
}

}  // namespace deflate_test
