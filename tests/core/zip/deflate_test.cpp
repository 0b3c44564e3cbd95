// Hand-made Deflate and Deflate64 streams: block types, the Deflate64
// differences, the window flushes, the input bounds and malformed input.
#include "core/zip/deflate.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "core/streams/memory_stream.h"
#include "core/zip/zip_reader.h"
#include "tests/core/zip/deflate_test_support.h"
#include "tests/support/fake_stream.h"

namespace {

using namespace deflate_test;

TBytes Repeat(uint8_t value, size_t count) { return TBytes(count, value); }

// A fixed block: one literal, then a match of length code `lengthCode`
// (with `lengthExtra` of `lengthExtraBits` bits) at distance code 0.
TBytes FixedLiteralAndMatch(uint8_t literal, int lengthCode, uint32_t lengthExtra, int lengthExtraBits) {
  TBitWriter bits;
  bits.Header(true, 1);
  bits.FixedSymbol(literal);
  bits.FixedSymbol(lengthCode);
  bits.Put(lengthExtra, lengthExtraBits);
  bits.FixedDistance(0);
  bits.FixedSymbol(256);
  return bits.Finish();
}

TEST(DeflateTest, DecodesSmallHandMadeStreams) {
  struct TCase {
    const char* name;
    TBytes stream;
    bool deflate64;
    bool ok;
    TBytes output;
  };
  TBytes hello = {'h', 'e', 'l', 'l', 'o'};
  TBitWriter twoStored;
  twoStored.Stored(false, hello);
  twoStored.Stored(true, {'!'});
  TBitWriter fixedText;
  fixedText.Header(true, 1);
  for (uint8_t c : hello) fixedText.FixedSymbol(c);
  fixedText.FixedSymbol(256);

  TBytes helloBang = hello;
  helloBang.push_back('!');
  const TCase cases[] = {
      {"empty stored final block", {0x01, 0x00, 0x00, 0xFF, 0xFF}, false, true, {}},
      {"stored blocks", twoStored.Finish(), false, true, helloBang},
      {"fixed literals", fixedText.Finish(), false, true, hello},
      {"stored NLEN not the complement", {0x01, 0x00, 0x00, 0x00, 0x00}, false, false, {}},
      {"block type 3", {0x07, 0x00}, false, false, {}},
      {"block type 3 after a good block", {0x00, 0x01, 0x00, 0xFE, 0xFF, 'x', 0x07}, false, false, {'x'}},
      {"code 285 in Deflate copies 258", FixedLiteralAndMatch('A', 285, 0, 0), false, true, Repeat('A', 259)},
      {"code 285 in Deflate64, extra 0, copies 3", FixedLiteralAndMatch('A', 285, 0, 16), true, true,
       Repeat('A', 4)},
      {"code 285 in Deflate64, extra 65535, copies 65538", FixedLiteralAndMatch('A', 285, 65535, 16), true,
       true, Repeat('A', 65539)},
      {"code 284 with extra 31 is 258 in both", FixedLiteralAndMatch('B', 284, 31, 5), true, true,
       Repeat('B', 259)},
      {"no final block: input runs out", {0x00, 0x00, 0x00, 0xFF, 0xFF}, false, false, {}},
      {"empty input after a partial header", {0x02}, false, false, {}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    const TInflateRun run = Inflate(c.stream, c.deflate64);
    EXPECT_EQ(run.ok, c.ok);
    EXPECT_EQ(run.output, c.output);
  }
}

TEST(DeflateTest, InvalidLiteralLengthCodesFail) {
  for (int symbol : {286, 287}) {
    for (bool deflate64 : {false, true}) {
      TBitWriter bits;
      bits.Header(true, 1);
      bits.FixedSymbol('a');
      bits.FixedSymbol(symbol);
      bits.FixedDistance(0);
      bits.FixedSymbol(256);
      const TInflateRun run = Inflate(bits.Finish(), deflate64);
      EXPECT_FALSE(run.ok) << symbol;
      EXPECT_EQ(run.output, TBytes{'a'});
    }
  }
}

// Distance codes 30 and 31 exist only in Deflate64.
TEST(DeflateTest, DistanceCodes30And31OnlyInDeflate64) {
  for (int code : {30, 31}) {
    TBytes prefix = RandomBytes(65536, 7);
    TBitWriter bits;
    bits.Stored(false, TBytes(prefix.begin(), prefix.begin() + 65535));
    bits.Stored(false, TBytes(prefix.begin() + 65535, prefix.end()));
    bits.Header(true, 1);
    bits.FixedSymbol(257);  // length 3
    bits.FixedDistance(code);
    bits.Put(16383, 14);
    bits.FixedSymbol(256);
    const TBytes stream = bits.Finish();

    const TInflateRun plain = Inflate(stream, false);
    EXPECT_FALSE(plain.ok);
    EXPECT_EQ(plain.output, prefix);

    const TInflateRun wide = Inflate(stream, true);
    ASSERT_TRUE(wide.ok);
    ASSERT_EQ(wide.output.size(), 65539u);
    const size_t distance = code == 30 ? 32769 + 16383 : 49153 + 16383;
    for (size_t i = 0; i < 3; ++i) EXPECT_EQ(wide.output[65536 + i], wide.output[65536 + i - distance]);
    if (code == 31) {
      // Distance 65536: the byte written 65536 bytes earlier.
      EXPECT_EQ(wide.output[65536], prefix[0]);
    }
  }
}

// Distances reaching before the first output byte read zeros.
TEST(DeflateTest, DistanceBeyondOutputReadsZeros) {
  TBitWriter bits;
  bits.Header(true, 1);
  bits.FixedSymbol('x');
  bits.FixedSymbol(258);  // length 4
  bits.FixedDistance(6);  // distance 9 + extra
  bits.Put(3, 2);         // distance 12
  bits.FixedSymbol('y');
  bits.FixedSymbol(256);
  const TInflateRun run = Inflate(bits.Finish());
  ASSERT_TRUE(run.ok);
  EXPECT_EQ(run.output, (TBytes{'x', 0, 0, 0, 0, 'y'}));
}

// Copies that overlap their own output, at every short period and beyond.
TEST(DeflateTest, OverlappingCopies) {
  for (int distance = 1; distance <= 20; ++distance) {
    TBitWriter bits;
    bits.Header(true, 1);
    TBytes expected;
    for (int i = 0; i < distance; ++i) {
      bits.FixedSymbol('a' + i);
      expected.push_back(static_cast<uint8_t>('a' + i));
    }
    // Length 258, then a distance with the code and extra bits spelled out.
    static const int kBase[] = {1, 2, 3, 4, 5, 7, 9, 13, 17, 25};
    static const int kExtra[] = {0, 0, 0, 0, 1, 1, 2, 2, 3, 3};
    int code = 0;
    while (code + 1 < 10 && kBase[code + 1] <= distance) ++code;
    bits.FixedSymbol(285);
    bits.FixedDistance(code);
    bits.Put(static_cast<uint32_t>(distance - kBase[code]), kExtra[code]);
    for (int i = 0; i < 258; ++i) expected.push_back(expected[expected.size() - static_cast<size_t>(distance)]);
    bits.FixedSymbol(256);
    const TInflateRun run = Inflate(bits.Finish());
    ASSERT_TRUE(run.ok) << distance;
    EXPECT_EQ(run.output, expected) << distance;
  }
}

// The window goes to the target in 65536-byte writes when it fills, and
// what is left at the end in one more write.
TEST(DeflateTest, FlushesFullWindowsAndTheRest) {
  struct TCase {
    size_t size;
    std::vector<int32_t> writes;
  };
  const TCase cases[] = {
      {0, {}},
      {65535, {65535}},
      {65536, {65536}},
      {65537, {65536, 1}},
      {5 * 65536 + 3, {65536, 65536, 65536, 65536, 65536, 3}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.size);
    const TBytes data = RandomBytes(c.size, 3);
    TBitWriter bits;
    size_t done = 0;
    do {
      const size_t n = std::min<size_t>(65535, c.size - done);
      bits.Stored(done + n == c.size, TBytes(data.begin() + static_cast<long>(done),
                                             data.begin() + static_cast<long>(done + n)));
      done += n;
    } while (done < c.size);
    const TInflateRun run = Inflate(bits.Finish());
    ASSERT_TRUE(run.ok);
    EXPECT_EQ(run.output, data);
    EXPECT_EQ(run.writes, c.writes);
  }
}

// A refused write fails the decode; the windows written before it stay.
TEST(DeflateTest, FailedWriteFailsTheDecode) {
  const TBytes data = TextBytes(300000, 5);
  const TBytes stream = ZlibDeflate(data, 6);
  for (int32_t failing : {1, 2, 5}) {
    SCOPED_TRACE(failing);
    TFakeStream source(stream);
    TRecordingSink sink;
    sink.failWrite = failing;
    TDeflateInput input{};
    ASSERT_TRUE(DeflateInputInit(source, input, static_cast<int64_t>(stream.size())));
    EXPECT_FALSE(InflateEntry(false, input, sink));
    DeflateInputFree(input);
    EXPECT_EQ(sink.writes.size(), static_cast<size_t>(failing));
    EXPECT_EQ(sink.data, TBytes(data.begin(), data.begin() + (failing - 1) * 65536));
  }
}

// Output beyond the limit fails at once; the bytes up to the limit are
// written.
TEST(DeflateTest, OutputBeyondTheLimitFails) {
  const TBytes data = RunBytes(200000, 9);
  const TBytes stream = ZlibDeflate(data, 9);
  const TBytes bomb = FixedLiteralAndMatch('A', 285, 65535, 16);
  struct TCase {
    const TBytes* stream;
    bool deflate64;
    int64_t limit;
    bool ok;
    size_t written;
  };
  const TCase cases[] = {
      {&stream, false, 200000, true, 200000},  {&stream, false, 199999, false, 199999},
      {&stream, false, 65536, false, 65536},   {&stream, false, 0, false, 0},
      {&stream, false, 1, false, 1},           {&bomb, true, 65539, true, 65539},
      {&bomb, true, 1000, false, 1000},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.limit);
    const TInflateRun run = Inflate(*c.stream, c.deflate64, -1, c.limit);
    EXPECT_EQ(run.ok, c.ok);
    ASSERT_EQ(run.output.size(), c.written);
    if (c.stream == &stream) {
      EXPECT_TRUE(std::equal(run.output.begin(), run.output.end(), data.begin()));
    }
  }
}

// Decoding into one flat buffer stops at its end: output beyond it fails,
// with the bytes up to it in place.
TEST(DeflateTest, FlatBufferKeepsToItsCapacity) {
  const TBytes data = TextBytes(100000, 29);
  const TBytes stream = ZlibDeflate(data, 6);
  const auto size = static_cast<int64_t>(data.size());
  struct TCase {
    int64_t capacity;
    bool ok;
    int64_t produced;
  };
  const TCase cases[] = {
      {size, true, size}, {size + 1000, true, size}, {size - 1, false, size - 1}, {300, false, 300}, {0, false, 0},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.capacity);
    const TInflateRun run = InflateFlat(stream, false, static_cast<int64_t>(stream.size()), c.capacity);
    EXPECT_EQ(run.ok, c.ok);
    ASSERT_EQ(static_cast<int64_t>(run.output.size()), c.produced);
    EXPECT_TRUE(std::equal(run.output.begin(), run.output.end(), data.begin()));
  }
  uint8_t out[16];
  int64_t produced = -1;
  EXPECT_FALSE(InflateBuffer(false, stream.data(), 0, out, sizeof(out), produced));
  EXPECT_EQ(produced, 0);
  EXPECT_FALSE(InflateBuffer(false, nullptr, 5, out, sizeof(out), produced));
}

TEST(DeflateTest, InputInitChecksTheSize) {
  TFakeStream source(TBytes{0x03, 0x00});
  TDeflateInput input{};
  EXPECT_FALSE(DeflateInputInit(source, input, 0));
  EXPECT_EQ(input.Buffer, nullptr);
  EXPECT_FALSE(DeflateInputInit(source, input, -5));
  ASSERT_TRUE(DeflateInputInit(source, input, 2));
  EXPECT_EQ(input.BufferSize, 2);
  EXPECT_EQ(input.Remaining, 2);
  EXPECT_EQ(input.Source, &source);
  DeflateInputFree(input);
  EXPECT_EQ(input.Buffer, nullptr);
  EXPECT_EQ(input.Source, nullptr);
  ASSERT_TRUE(DeflateInputInit(source, input, int64_t{1} << 40));
  EXPECT_EQ(input.BufferSize, 65536);
  DeflateInputFree(input);
}

TEST(DeflateTest, ReadInputByteStopsAtTheCompressedSize) {
  TFakeStream source(TBytes{1, 2, 3, 4, 5});
  source.SetReadChunk(2);
  TDeflateInput input{};
  ASSERT_TRUE(DeflateInputInit(source, input, 3));
  uint8_t b = 0;
  TBytes got;
  while (ReadInputByte(input, b)) got.push_back(b);
  EXPECT_EQ(got, (TBytes{1, 2, 3}));
  EXPECT_EQ(source.Position(), 3);
  DeflateInputFree(input);
}

// The decoder reads at most the compressed size, whatever follows it, and
// leaves input after the final block alone.
TEST(DeflateTest, ReadsNoMoreThanTheCompressedSize) {
  const TBytes data = TextBytes(400000, 11);
  TBytes stream = ZlibDeflate(data, 9);
  const size_t size = stream.size();
  // Trailing bytes inside the compressed size are tolerated.
  TBytes withTrailer = stream;
  withTrailer.insert(withTrailer.end(), 100, 0xAB);
  for (int32_t chunk : {0, 1, 7, 1000}) {
    SCOPED_TRACE(chunk);
    const TInflateRun exact = Inflate(withTrailer, false, static_cast<int64_t>(size), -1, chunk);
    EXPECT_TRUE(exact.ok);
    EXPECT_EQ(exact.output, data);
    EXPECT_LE(exact.sourcePosition, static_cast<int64_t>(size));
    const TInflateRun trailing = Inflate(withTrailer, false, -1, -1, chunk);
    EXPECT_TRUE(trailing.ok);
    EXPECT_EQ(trailing.output, data);
    // A compressed size that ends inside the final block fails although the
    // source holds the rest.
    const TInflateRun cut = Inflate(withTrailer, false, static_cast<int64_t>(size) - 1, -1, chunk);
    EXPECT_FALSE(cut.ok);
    EXPECT_LE(cut.sourcePosition, static_cast<int64_t>(size) - 1);
  }
}

// A source that fails a read fails the decode; bytes decoded before it are
// written.
TEST(DeflateTest, FailedSourceReadFails) {
  const TBytes data = RandomBytes(200000, 13);
  const TBytes stream = ZlibDeflate(data, 1);
  for (int failing : {1, 2, 4}) {
    SCOPED_TRACE(failing);
    TFakeStream source(stream);
    source.FailRead(failing);
    TRecordingSink sink;
    TDeflateInput input{};
    ASSERT_TRUE(DeflateInputInit(source, input, static_cast<int64_t>(stream.size())));
    EXPECT_FALSE(InflateEntry(false, input, sink));
    DeflateInputFree(input);
    EXPECT_TRUE(std::equal(sink.data.begin(), sink.data.end(), data.begin()));
    EXPECT_LT(sink.data.size(), data.size());
  }
}

// Every cut of a stream that mixes all block types fails cleanly, and the
// bytes written before the failure are a prefix of the output.
TEST(DeflateTest, TruncationAtEveryByteFails) {
  TBitWriter bits;
  bits.Stored(false, {'s', 't', 'o', 'r', 'e', 'd'});
  bits.Header(false, 1);
  for (uint8_t c : std::string("fixed block")) bits.FixedSymbol(c);
  bits.FixedSymbol(260);  // length 6
  bits.FixedDistance(4);  // distance 5 + 1 extra bit
  bits.Put(1, 1);
  bits.FixedSymbol(256);
  bits.Stored(false, {});  // ends byte-aligned, so that a whole stream can follow
  TBytes mixed = bits.Finish();
  const TBytes tail = ZlibDeflate(TextBytes(3000, 17), 9);
  mixed.insert(mixed.end(), tail.begin(), tail.end());

  const TInflateRun full = Inflate(mixed);
  ASSERT_TRUE(full.ok);
  // Deflate64 reads length code 285 differently: cut it only when both
  // variants agree on the whole stream.
  const TInflateRun full64 = Inflate(mixed, true);
  for (bool deflate64 : {false, true}) {
    if (deflate64 && !(full64.ok && full64.output == full.output)) continue;
    for (size_t cut = 1; cut < mixed.size(); ++cut) {
      const TInflateRun run = Inflate(mixed, deflate64, static_cast<int64_t>(cut));
      EXPECT_FALSE(run.ok) << cut;
      ASSERT_LE(run.output.size(), full.output.size());
      EXPECT_TRUE(std::equal(run.output.begin(), run.output.end(), full.output.begin())) << cut;
    }
  }
}

// The last code may be shorter than the look-up width: the stream ends
// exactly after it and still decodes.
TEST(DeflateTest, LastCodeEndsTheInputExactly) {
  for (size_t size : {1u, 2u, 3u, 10u, 100u}) {
    const TBytes data = TextBytes(size, 19);
    for (int level : {1, 9}) {
      for (int strategy : {Z_DEFAULT_STRATEGY, Z_FIXED, Z_HUFFMAN_ONLY}) {
        const TBytes stream = ZlibDeflate(data, level, strategy);
        const TInflateRun run = Inflate(stream);
        EXPECT_TRUE(run.ok) << size;
        EXPECT_EQ(run.output, data);
      }
    }
  }
  // A fixed block holding only the end-of-block code: 10 bits in 2 bytes.
  const TInflateRun empty = Inflate({0x03, 0x00});
  EXPECT_TRUE(empty.ok);
  EXPECT_TRUE(empty.output.empty());
  EXPECT_FALSE(Inflate({0x03}).ok);
}

// Dynamic headers: the Part's leniencies and its failures.
TEST(DeflateTest, DynamicBlockHeaders) {
  // A literal/length code over 'a', 'b', end of block and length code 257.
  std::vector<int> lit(257, 0);
  lit['a'] = 1;
  lit['b'] = 2;
  lit[256] = 3;
  lit.push_back(3);  // 257: length 3

  struct TCase {
    const char* name;
    TBytes stream;
    bool ok;
    TBytes output;
  };
  std::vector<TCase> cases;
  {
    // No distance codes (HDIST 1, length 0): literals only decode.
    TBitWriter bits;
    const TDynamicCodes codes = PutDynamicCodes(bits, true, lit, {0});
    for (int s : {'a', 'b', 'b', 'a'}) PutLit(bits, codes, s);
    PutLit(bits, codes, 256);
    cases.push_back({"literals only without distance codes", bits.Finish(), true, {'a', 'b', 'b', 'a'}});
  }
  {
    TBitWriter bits;
    const TDynamicCodes codes = PutDynamicCodes(bits, true, lit, {0});
    PutLit(bits, codes, 'a');
    PutLit(bits, codes, 257);
    PutLit(bits, codes, 256);
    cases.push_back({"a length code without distance codes", bits.Finish(), false, {'a'}});
  }
  {
    // One distance code of length 1: complete; the other pattern unused.
    TBitWriter bits;
    const TDynamicCodes codes = PutDynamicCodes(bits, true, lit, {0, 1});
    PutLit(bits, codes, 'a');
    PutLit(bits, codes, 'b');
    PutLit(bits, codes, 257);
    PutDist(bits, codes, 1);  // distance 2
    PutLit(bits, codes, 256);
    cases.push_back({"a single distance code", bits.Finish(), true, {'a', 'b', 'a', 'b', 'a'}});
  }
  {
    // An incomplete distance code (two codes of length 2) is accepted; its
    // unassigned patterns fail when met.
    TBitWriter bits;
    const TDynamicCodes codes = PutDynamicCodes(bits, true, lit, {2, 2});
    PutLit(bits, codes, 'a');
    PutLit(bits, codes, 257);
    PutDist(bits, codes, 0);
    PutLit(bits, codes, 256);
    cases.push_back({"an incomplete distance code", bits.Finish(), true, {'a', 'a', 'a', 'a'}});
    TBitWriter bad;
    const TDynamicCodes badCodes = PutDynamicCodes(bad, true, lit, {2, 2});
    PutLit(bad, badCodes, 'a');
    PutLit(bad, badCodes, 257);
    bad.PutCode(3, 2);  // unassigned
    PutLit(bad, badCodes, 256);
    cases.push_back({"an unassigned distance code", bad.Finish(), false, {'a'}});
  }
  {
    // HLIT 288 and HDIST 32: the whole 5-bit range; codes 286 and 287 may
    // have lengths but fail when decoded.
    std::vector<int> wide(288, 0);
    wide['a'] = 2;
    wide[256] = 2;
    wide[286] = 2;
    wide[287] = 2;
    std::vector<int> dist(32, 0);
    dist[0] = 1;
    dist[31] = 1;
    TBitWriter bits;
    const TDynamicCodes codes = PutDynamicCodes(bits, true, wide, dist);
    PutLit(bits, codes, 'a');
    PutLit(bits, codes, 256);
    cases.push_back({"HLIT 288 and HDIST 32", bits.Finish(), true, {'a'}});
    TBitWriter bad;
    const TDynamicCodes badCodes = PutDynamicCodes(bad, true, wide, dist);
    PutLit(bad, badCodes, 'a');
    PutLit(bad, badCodes, 286);
    PutDist(bad, badCodes, 0);
    PutLit(bad, badCodes, 256);
    cases.push_back({"literal/length code 286 decoded", bad.Finish(), false, {'a'}});
  }
  {
    // Repeat code 16 first repeats length 0.
    std::vector<TLengthSymbol> symbols = {{16, 0}};  // three zeros
    std::vector<int> lengths(257 + 1, 0);
    lengths['b'] = 1;
    lengths[256] = 1;
    for (int s = 3; s < 257; ++s) symbols.push_back({lengths[static_cast<size_t>(s)]});
    symbols.push_back({0});  // the one distance length
    std::vector<int> cl(19, 0);
    for (int s = 0; s < 15; ++s) cl[static_cast<size_t>(s)] = 4;
    cl[16] = 4;
    TBitWriter bits;
    PutDynamicHeader(bits, true, 257, 1, symbols, cl);
    const std::vector<int> lit2(lengths.begin(), lengths.begin() + 257);
    const std::vector<uint32_t> litCodes = CanonicalCodes(lit2);
    bits.PutCode(litCodes['b'], 1);
    bits.PutCode(litCodes[256], 1);
    cases.push_back({"repeat code 16 at the start", bits.Finish(), true, {'b'}});
  }
  {
    // A repeat that passes HLIT + HDIST entries.
    std::vector<TLengthSymbol> symbols = {{18, 127}, {18, 127}, {18, 127}};  // 3 x 138 > 258
    std::vector<int> cl(19, 0);
    for (int s = 0; s < 15; ++s) cl[static_cast<size_t>(s)] = 4;
    cl[18] = 4;
    TBitWriter bits;
    PutDynamicHeader(bits, true, 257, 1, symbols, cl);
    cases.push_back({"a repeat beyond the lengths", bits.Finish(), false, {}});
  }
  {
    // Over-subscribed and incomplete literal/length codes.
    std::vector<int> over(257, 0);
    over['a'] = 1;
    over['b'] = 1;
    over[256] = 1;
    TBitWriter bits;
    PutDynamicCodes(bits, true, over, {1});
    bits.Put(0, 8);
    cases.push_back({"an over-subscribed literal/length code", bits.Finish(), false, {}});
    std::vector<int> incomplete(257, 0);
    incomplete['a'] = 1;
    incomplete[256] = 2;
    TBitWriter bits2;
    PutDynamicCodes(bits2, true, incomplete, {1});
    bits2.Put(0, 8);
    cases.push_back({"an incomplete literal/length code", bits2.Finish(), false, {}});
    std::vector<int> none(257, 0);
    TBitWriter bits3;
    PutDynamicCodes(bits3, true, none, {1});
    bits3.Put(0, 8);
    cases.push_back({"no literal/length code", bits3.Finish(), false, {}});
  }
  {
    // An over-subscribed distance code fails even when unused.
    TBitWriter bits;
    const TDynamicCodes codes = PutDynamicCodes(bits, true, lit, {1, 1, 1});
    PutLit(bits, codes, 'a');
    PutLit(bits, codes, 256);
    cases.push_back({"an over-subscribed distance code", bits.Finish(), false, {}});
  }
  {
    // Bad code-length codes: incomplete, over-subscribed, empty.
    std::vector<int> incomplete(19, 0);
    for (int s = 0; s < 8; ++s) incomplete[static_cast<size_t>(s)] = 4;
    std::vector<int> over(19, 3);
    std::vector<int> empty(19, 0);
    for (const auto& cl : {incomplete, over, empty}) {
      TBitWriter bits;
      PutDynamicHeader(bits, true, 257, 1, {}, cl);
      bits.Put(0, 32);
      cases.push_back({"a bad code-length code", bits.Finish(), false, {}});
    }
  }
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    for (bool deflate64 : {false, true}) {
      const TInflateRun run = Inflate(c.stream, deflate64);
      EXPECT_EQ(run.ok, c.ok);
      EXPECT_EQ(run.output, c.output);
    }
  }
}

// Lengths and distances at their limits through dynamic codes with long
// (15-bit) codes, so that the sub-tables are used.
TEST(DeflateTest, LongCodesAndLimits) {
  // A literal/length code with lengths 1..15 and a complete tail.
  std::vector<int> lit(286, 0);
  const int symbolsByLength[] = {'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h', 'i', 'j', 'k', 'l', 'm', 'n'};
  for (int i = 0; i < 14; ++i) lit[static_cast<size_t>(symbolsByLength[i])] = i + 1;
  lit[256] = 15;
  lit[285] = 15;  // length 258
  std::vector<int> dist(30, 0);
  for (int i = 0; i < 14; ++i) dist[static_cast<size_t>(i)] = i + 1;
  dist[29] = 15;  // distance 24577 + 13 extra bits
  dist[28] = 15;
  TBitWriter bits;
  const TDynamicCodes codes = PutDynamicCodes(bits, true, lit, dist);
  TBytes expected;
  std::mt19937 rng(23);
  for (int i = 0; i < 40000; ++i) {
    const int s = symbolsByLength[rng() % 14];
    PutLit(bits, codes, s);
    expected.push_back(static_cast<uint8_t>(s));
  }
  // Length 258 at distance 32768.
  PutLit(bits, codes, 285);
  PutDist(bits, codes, 29);
  bits.Put(8191, 13);
  for (int i = 0; i < 258; ++i) expected.push_back(expected[expected.size() - 32768]);
  PutLit(bits, codes, 'n');
  expected.push_back('n');
  PutLit(bits, codes, 256);
  const TBytes stream = bits.Finish();

  const TInflateRun ours = Inflate(stream);
  ASSERT_TRUE(ours.ok);
  EXPECT_EQ(ours.output, expected);
  TBytes reference;
  ASSERT_TRUE(ZlibInflate(stream, reference, 1 << 20));
  EXPECT_EQ(reference, expected);
}

}  // namespace

// The method dispatch bounds both variants by the entry: nothing past its
// compressed bytes is read, and output beyond its declared size fails with
// the declared bytes written.
TEST(DeflateTest, DispatchKeepsToTheEntrysSizes) {
  const TBytes data = TextBytes(150000, 31);
  const TBytes packed = ZlibDeflate(data, 6);
  TBytes pack = packed;
  pack.insert(pack.end(), 4096, 0x5A);  // the next record of the pack
  const auto packedSize = static_cast<int64_t>(packed.size());
  const auto size = static_cast<int64_t>(data.size());
  struct TCase {
    int64_t compressed;
    int64_t declared;
    uint8_t result;
  };
  const TCase cases[] = {
      {packedSize, size, kDecodeOk},           {packedSize, size + 1, kDecodeOk},
      {packedSize, size - 1, kDecodeFailed},   {packedSize, 1000, kDecodeFailed},
      {packedSize, 0, kDecodeFailed},          {packedSize / 2, size, kDecodeFailed},
      {packedSize - 1, size, kDecodeFailed},
  };
  for (const int32_t method : {8, 9}) {
    for (const TCase& c : cases) {
      SCOPED_TRACE(testing::Message() << "method " << method << ", compressed " << c.compressed
                                      << ", declared " << c.declared);
      TFakeStream source(pack);
      TMemoryDataStream dest;
      EXPECT_EQ(DecodeByMethod(source, dest, method, c.compressed, c.declared, 0), c.result);
      EXPECT_LE(source.Position(), c.compressed);
      const TBytes out(dest.Data(), dest.Data() + dest.Size());
      EXPECT_LE(static_cast<int64_t>(out.size()), std::min(size, c.declared));
      EXPECT_TRUE(std::equal(out.begin(), out.end(), data.begin()));
      if (c.compressed == packedSize) {
        EXPECT_EQ(static_cast<int64_t>(out.size()), std::min(size, c.declared));
      }
    }
  }
}
