// The bzip2 decoder against the reference library, hand-written streams and
// damaged input.
#include "core/zip/bzip2.h"

#include <bzlib.h>
#include <sys/wait.h>

#include <algorithm>
#include <bit>
#include <cstdlib>
#include <cstring>
#include <map>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/lists/utf8.h"
#include "core/streams/memory_stream.h"
#include "core/zip/pack_file.h"
#include "core/zip/zip_archive.h"
#include "core/zip/zip_reader.h"
#include "tests/core/zip/bzip2_test_writer.h"
#include "tests/support/fake_stream.h"
#include "tests/support/temp_dir.h"

extern "C" {
// Exported by the reference library.
extern int BZ2_rNums[512];
// bzlib.h declares neither table, so the types and sizes here have to match the library's own
// definitions.
extern unsigned int BZ2_crc32Table[256];
}

namespace {

using Bytes = std::vector<uint8_t>;
using namespace bzip2_test;

// Still a finite limit: 268435456 bytes, far above the 3000000 of the largest input here.
constexpr int64_t kNoLimit = int64_t{256} << 20;

// Takes words by the raw generator output modulo the list size, which is the same on every
// standard library, unlike the standard distributions. The last word may overshoot, so the result
// is cut to the exact size.
Bytes Text(size_t size, uint32_t seed) {
  static const char* const kWords[] = {"the ",   "egg ",   "chute ", "wolf ", "basket ", "segment ",
                                       "lcd ",   "score ", "miss ",  "alarm ", "game ", "time ",
                                       "\n",     "1987 ",  "Octopus ", "a ",   "of ",   "and "};
  Bytes text;
  std::mt19937 random(seed);
  while (text.size() < size) {
    const char* word = kWords[random() % std::size(kWords)];
    text.insert(text.end(), word, word + std::strlen(word));
  }
  text.resize(size);
  return text;
}

// A small alphabet keeps the values in 0 to alphabet - 1, which gives many repeats and few symbols
// in use.
Bytes Noise(size_t size, uint32_t seed, uint32_t alphabet = 256) {
  Bytes bytes(size);
  std::mt19937 random(seed);
  for (uint8_t& b : bytes) {
    b = static_cast<uint8_t>(random() % alphabet);
  }
  return bytes;
}

Bytes Concat(std::initializer_list<Bytes> parts) {
  Bytes all;
  for (const Bytes& part : parts) {
    all.insert(all.end(), part.begin(), part.end());
  }
  return all;
}

// The parentheses choose the count-and-value constructor; braces would ask for a list of elements.
Bytes Repeat(uint8_t value, size_t count) { return Bytes(count, value); }

Bytes RefCompress(const Bytes& data, int level) {
  // bzip2 can make incompressible data slightly longer. The buffer allows 2 percent and 1024 bytes
  // more: 100 bytes of input get 1126.
  auto size = static_cast<unsigned int>(data.size() + data.size() / 50 + 1024);
  Bytes out(size);
  // An empty vector may return a null pointer, which the library rejects even for a length of 0.
  char dummy = 0;
  const int rc = BZ2_bzBuffToBuffCompress(
      reinterpret_cast<char*>(out.data()), &size,
      data.empty() ? &dummy : const_cast<char*>(reinterpret_cast<const char*>(data.data())),
      static_cast<unsigned int>(data.size()), level, 0, 30);
  EXPECT_EQ(rc, BZ_OK);
  // The library has replaced size with the number of bytes it wrote.
  out.resize(size);
  return out;
}

// BZ_OK with the bytes of the first stream, or the library's error.
int RefDecompress(const Bytes& stream, Bytes& out, size_t cap = size_t{64} << 20) {
  // Zeroed allocator fields make the library use its default allocator.
  bz_stream z{};
  if (BZ2_bzDecompressInit(&z, 0, 0) != BZ_OK) {
    return BZ_MEM_ERROR;
  }
  out.clear();
  std::vector<char> buffer(65536);
  char dummy = 0;
  z.next_in = stream.empty() ? &dummy : const_cast<char*>(reinterpret_cast<const char*>(stream.data()));
  z.avail_in = static_cast<unsigned int>(stream.size());
  int rc = BZ_OK;
  for (;;) {
    z.next_out = buffer.data();
    z.avail_out = static_cast<unsigned int>(buffer.size());
    rc = BZ2_bzDecompress(&z);
    // Output is kept before the result code is looked at, so a stream that fails late still yields
    // the bytes decoded up to then. The comparison of damaged streams relies on that.
    out.insert(out.end(), buffer.data(), z.next_out);
    // The loop ends with the first stream; input behind it is left unread.
    if (rc == BZ_STREAM_END) {
      rc = BZ_OK;
      break;
    }
    if (rc != BZ_OK) {
      break;
    }
    // Checked after appending, so the output can exceed the cap by up to one buffer.
    if (out.size() > cap) {
      rc = BZ_OUTBUFF_FULL;
      break;
    }
    // With no input left and room in the output buffer, another call could make no progress.
    // Without this exit a truncated stream would loop forever.
    if (z.avail_in == 0 && z.avail_out > 0) {
      rc = BZ_UNEXPECTED_EOF;
      break;
    }
  }
  BZ2_bzDecompressEnd(&z);
  return rc;
}

struct TDecoded {
  // Starts at a value that differs from the results expected in these tests, so an unset result is
  // noticed.
  uint8_t Result = 255;
  Bytes Output;
};

// Decodes from a memory stream through the entry function. A negative compressedSize stands for
// the whole stream; a smaller value makes the decoder stop early although more bytes follow. The
// output is returned on failure too, so tests can check what was written before the error.
TDecoded DecodeEntry(const Bytes& stream, bool verify = true, int64_t compressedSize = -1,
                     int64_t uncompressedSize = kNoLimit) {
  TMemoryDataStream source;
  EXPECT_EQ(source.Write(stream.data(), static_cast<int32_t>(stream.size())),
            static_cast<int32_t>(stream.size()));
  // Writing left the position at the end, and the decoder starts where the source stands.
  source.SetPosition(0);
  TMemoryDataStream target;
  TDecoded decoded;
  decoded.Result = DecodeBZip2Entry(source, target, verify,
                                    compressedSize < 0 ? static_cast<int64_t>(stream.size()) : compressedSize,
                                    uncompressedSize);
  decoded.Output.assign(target.Data(), target.Data() + target.Size());
  return decoded;
}

Bytes ReadAll(TBZip2Stream& stream, int32_t chunk) {
  Bytes all;
  Bytes buffer(static_cast<size_t>(chunk));
  for (;;) {
    const int32_t n = stream.Read(buffer.data(), chunk);
    // End and failure both arrive as a count of 0 or less, so callers tell them apart with
    // HasError().
    if (n <= 0) {
      return all;
    }
    all.insert(all.end(), buffer.begin(), buffer.begin() + n);
  }
}

// A source that cannot tell its position, and counts what it hands out.
class TUnpositionedSource : public TBaseStream {
 public:
  explicit TUnpositionedSource(Bytes data) : data_(std::move(data)) {}
  int32_t Read(void* buffer, int32_t count) override {
    const auto n = static_cast<int32_t>(std::min<size_t>(static_cast<size_t>(count), data_.size() - pos_));
    if (n > 0) {
      std::memcpy(buffer, data_.data() + pos_, static_cast<size_t>(n));
      pos_ += static_cast<size_t>(n);
    }
    return n;
  }
  int32_t Write(const void*, int32_t) override { return 0; }
  bool Seek(int64_t, uint8_t) override { return false; }
  bool GetPosition(int64_t&) override { return false; }
  bool SetPosition(int64_t) override { return false; }
  bool GetSize(int64_t&) override { return false; }
  bool SetSize(int64_t) override { return false; }
  // Since this source cannot be moved back, anything read beyond the stream's end stays visible in
  // this count.
  size_t Consumed() const { return pos_; }

 private:
  Bytes data_;
  size_t pos_ = 0;
};

// Data without four equal bytes in a row, so that it is its own block.
Bytes RunFree(size_t size, uint32_t seed, uint32_t alphabet) {
  Bytes data = Noise(size, seed, alphabet);
  // Works from left to right, so a changed byte is already seen by the next checks: with alphabet
  // 8, the bytes 7, 7, 7, 7 become 7, 7, 7, 0. The alphabet needs at least two values, or the new
  // byte would equal the old one.
  for (size_t i = 3; i < data.size(); ++i) {
    if (data[i] == data[i - 1] && data[i] == data[i - 2] && data[i] == data[i - 3]) {
      data[i] = static_cast<uint8_t>((data[i] + 1) % alphabet);
    }
  }
  return data;
}

}  // namespace

TEST(BZip2Tables, MatchTheReferenceLibrary) {
  for (int b = 0; b < 256; ++b) {
    // Starting from a CRC of 0, one byte b selects table entry b and nothing else is mixed in, so
    // this reads the table through the function.
    EXPECT_EQ(Crc32MsbUpdate(0, static_cast<uint8_t>(b)), BZ2_crc32Table[b]) << b;
  }
  for (int i = 0; i < 512; ++i) {
    EXPECT_EQ(kBZip2RandomNumbers[i], BZ2_rNums[i]) << i;
  }
  // The buffer form agrees with the byte form at every length and alignment.
  const Bytes data = Noise(300, 5);
  for (int32_t start = 0; start < 9; ++start) {
    // Steps of 7 give lengths with every remainder modulo 8, and the nine starts shift the
    // alignment. This reaches the odd bytes before and after any wider steps.
    for (int32_t count = 0; count + start <= 300; count += 7) {
      // A start value other than 0 shows that the CRC passed in is carried on.
      uint32_t bytewise = 0x12345678;
      for (int32_t i = 0; i < count; ++i) {
        bytewise = Crc32MsbUpdate(bytewise, data[static_cast<size_t>(start + i)]);
      }
      ASSERT_EQ(Crc32MsbUpdateBuffer(0x12345678, data.data() + start, count), bytewise);
    }
  }
  EXPECT_EQ(Crc32MsbUpdateBuffer(7, data.data(), -1), 7u);
  EXPECT_EQ(RotateLeft32(0x80000001, 1), 3u);
  // Rotating by 0 is a case of its own, because a plain shift by 32 - 0 bits would be undefined.
  EXPECT_EQ(RotateLeft32(0x12345678, 0), 0x12345678u);
}

TEST(BZip2Decode, EveryBlockSizeDecodesLikeTheReference) {
  for (int level = 1; level <= 9; ++level) {
    SCOPED_TRACE(level);
    // More than one block of this level, text and binary mixed.
    const Bytes data = Concat({Text(static_cast<size_t>(level) * 100000 - 20000, static_cast<uint32_t>(level)),
                               Noise(30000, 2), Repeat(0, 5000), Text(30000, 3)});
    const Bytes stream = RefCompress(data, level);
    Bytes reference;
    ASSERT_EQ(RefDecompress(stream, reference), BZ_OK);
    ASSERT_EQ(reference, data);

    const TDecoded decoded = DecodeEntry(stream);
    EXPECT_EQ(decoded.Result, 0);
    EXPECT_TRUE(decoded.Output == data);

    TMemoryDataStream source;
    source.Write(stream.data(), static_cast<int32_t>(stream.size()));
    source.SetPosition(0);
    // The second pass uses the stream class directly, because its State() shows how many blocks
    // were read and which size digit the header held.
    TBZip2Stream bz(source, true);
    EXPECT_TRUE(ReadAll(bz, 65536) == data);
    EXPECT_FALSE(bz.HasError());
    EXPECT_GE(bz.State().BlockCount, 2);
    EXPECT_EQ(bz.State().BlockSizeDigit, level);
  }
}

TEST(BZip2Decode, EdgeInputsDecodeLikeTheReference) {
  Bytes allValues(256);
  for (int i = 0; i < 256; ++i) {
    allValues[static_cast<size_t>(i)] = static_cast<uint8_t>(i);
  }
  // A run is coded as four equal bytes and a count from 0 to 255, so one code covers 4 to 259
  // bytes. The cases lie on both sides of those limits; a run of exactly 4 still has a count byte,
  // of 0. The case named after 65536 puts 200 equal bytes at 65500, across that offset.
  const struct {
    const char* name;
    Bytes data;
    int level;
  } cases[] = {
      {"empty", {}, 9},
      {"one byte", {'x'}, 9},
      {"all byte values", allValues, 1},
      {"two values", Noise(50000, 4, 2), 1},
      {"run of 3", Concat({{'a'}, Repeat('b', 3), {'c'}}), 9},
      {"run of 4", Concat({{'a'}, Repeat('b', 4), {'c'}}), 9},
      {"run of 5", Concat({{'a'}, Repeat('b', 5), {'c'}}), 9},
      {"run of 259", Concat({{'a'}, Repeat('b', 259), {'c'}}), 9},
      {"run of 260", Concat({{'a'}, Repeat('b', 260), {'c'}}), 9},
      {"run of 263", Concat({{'a'}, Repeat('b', 263), {'c'}}), 9},
      {"four equal at the end", Concat({{'a'}, Repeat('b', 4)}), 9},
      {"runs of every length", [] {
         Bytes data;
         // The value wraps at 256, so run 256 consists of zeros, but neighbouring runs still
         // differ and never merge.
         for (int n = 1; n < 300; ++n) {
           data.insert(data.end(), static_cast<size_t>(n), static_cast<uint8_t>(n));
         }
         return data;
       }(), 1},
      {"run across 65536", Concat({Text(65500, 6), Repeat('z', 200), Text(1000, 7)}), 9},
      {"zeros over several blocks", Repeat(0, 3000000), 1},
      {"noise over blocks", Noise(250000, 8), 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Bytes stream = RefCompress(c.data, c.level);
    Bytes reference;
    ASSERT_EQ(RefDecompress(stream, reference), BZ_OK);
    ASSERT_EQ(reference, c.data);
    // The declared size is exactly the real one, so reaching the limit must not count as exceeding
    // it.
    const TDecoded decoded = DecodeEntry(stream, true, -1, static_cast<int64_t>(c.data.size()));
    EXPECT_EQ(decoded.Result, 0);
    EXPECT_TRUE(decoded.Output == c.data);
  }
}

TEST(BZip2Decode, BlocksThatRepeatThemselves) {
  // Their links form several cycles and are walked in one piece; the same
  // block with one byte changed is one cycle and is walked in pieces.
  for (const bool broken : {false, true}) {
    // One block of 128000 times the same seven bytes.
    Bytes data;
    // 896000 bytes stay below the 900000 of level 9, so everything is one block. Its sorted
    // rotations come in groups of 128000 equal ones, and the links fall into 128000 separate
    // cycles of seven.
    while (data.size() < 7 * 128000) {
      data.insert(data.end(), {'a', 'b', 'c', 'd', 'e', 'f', 'g'});
    }
    if (broken) {
      // One odd byte makes all rotations distinct, which joins the links into a single cycle.
      data[450000] = 'x';
    }
    const Bytes stream = RefCompress(data, 9);
    TMemoryDataStream source;
    source.Write(stream.data(), static_cast<int32_t>(stream.size()));
    source.SetPosition(0);
    TBZip2Stream bz(source, true);
    EXPECT_TRUE(ReadAll(bz, 65536) == data);
    EXPECT_FALSE(bz.HasError());
    EXPECT_EQ(bz.State().BlockCount, 1);
    // The counter tells which of the two walks ran, which the output alone cannot show.
    EXPECT_EQ(bz.State().PlainWalkCount, broken ? 0 : 1);
  }
}

TEST(BZip2Decode, ReadsOfAnySizeGiveTheSameBytes) {
  // Long runs make the count bytes fall across request boundaries.
  const Bytes data = Concat({Repeat('r', 70000), Text(100000, 9), Repeat('s', 131072), Noise(5000, 1)});
  const Bytes stream = RefCompress(data, 2);
  // The data is 306072 bytes long, so the requests range from single bytes to one larger than the
  // whole output.
  for (const int32_t chunk : {1, 3, 7, 255, 4096, 65536, 1 << 20}) {
    SCOPED_TRACE(chunk);
    TMemoryDataStream source;
    source.Write(stream.data(), static_cast<int32_t>(stream.size()));
    source.SetPosition(0);
    TBZip2Stream bz(source, true);
    EXPECT_TRUE(ReadAll(bz, chunk) == data);
    EXPECT_FALSE(bz.HasError());
    uint8_t byte = 0;
    EXPECT_EQ(bz.Read(&byte, 1), 0);  // stays at the end
  }
}

TEST(BZip2Decode, HandWrittenStreamsMatchTheReference) {
  // Fixed-length codes, two tables in turn, several blocks: the reference
  // library reads them as we do.
  const Bytes a = Text(20000, 11);
  const Bytes b = Concat({Repeat('q', 1000), Noise(3000, 12, 40), Repeat('q', 7)});
  const Bytes c = {'z'};
  for (int32_t groups = 2; groups <= 6; ++groups) {
    SCOPED_TRACE(groups);
    std::vector<TBlockPlan> plans = {MakeBlockPlan(a), MakeBlockPlan(b), MakeBlockPlan(c)};
    for (TBlockPlan& plan : plans) {
      plan.GroupCount = groups;
      while (static_cast<int32_t>(plan.Lengths.size()) < groups) {
        // Each group needs its own table of code lengths. Missing ones are copies of the last, so
        // GroupCount and Lengths stay in step.
        plan.Lengths.push_back(plan.Lengths.back());
      }
      for (size_t i = 0; i < plan.Selectors.size(); ++i) {
        // An irregular order, so that tables do not simply alternate: with two groups the
        // selectors begin 0, 1, 0, 0, 1, 0.
        plan.Selectors[i] = static_cast<uint8_t>((i * 5 + i / 3) % static_cast<size_t>(groups));
      }
    }
    const Bytes stream = WriteStream(1, plans);
    const Bytes expected = Concat({a, b, c});
    Bytes reference;
    ASSERT_EQ(RefDecompress(stream, reference), BZ_OK);
    EXPECT_TRUE(reference == expected);
    const TDecoded decoded = DecodeEntry(stream);
    EXPECT_EQ(decoded.Result, 0);
    EXPECT_TRUE(decoded.Output == expected);
  }
}

TEST(BZip2Decode, AcceptsOneAndSevenTables) {
  // The reference library wants 2 to 6; any count from 1 to 7 is usable.
  const Bytes data = Text(5000, 13);
  for (const int32_t groups : {1, 7}) {
    TBlockPlan plan = MakeBlockPlan(data);
    plan.GroupCount = groups;
    // For one group this drops the second table, for seven it adds copies of the first. The
    // selectors are rewritten below, so that none names a table that is gone.
    plan.Lengths.resize(static_cast<size_t>(groups), plan.Lengths[0]);
    for (size_t i = 0; i < plan.Selectors.size(); ++i) {
      plan.Selectors[i] = static_cast<uint8_t>(i % static_cast<size_t>(groups));
    }
    const TDecoded decoded = DecodeEntry(WriteStream(9, {plan}));
    EXPECT_EQ(decoded.Result, 0) << groups;
    EXPECT_TRUE(decoded.Output == data) << groups;
  }
}

TEST(BZip2Decode, RandomisedBlocks) {
  // Without runs, and with runs that only show after the flips are undone.
  Bytes withRuns = RunFree(6000, 14, 8);
  // Each run is at most 5 + 259 = 264 bytes, less than the 300 left free by the loop condition and
  // the 700 between starts. The run at 100 is 105 bytes long, the one at 800 is 25.
  for (size_t at = 100; at + 300 < withRuns.size(); at += 700) {
    std::fill(withRuns.begin() + static_cast<std::ptrdiff_t>(at),
              withRuns.begin() + static_cast<std::ptrdiff_t>(at) + 5 + static_cast<std::ptrdiff_t>(at % 260),
              static_cast<uint8_t>('a' + at % 7));
  }
  const Bytes plain = Text(3000, 15);
  for (const Bytes& data : {RunFree(6000, 1, 8), withRuns}) {
    // The randomised block stands between two plain ones, so a flag or table position carried over
    // to the next block would damage the third.
    const Bytes stream = WriteStream(1, {MakeBlockPlan(plain), MakeBlockPlan(data, true), MakeBlockPlan(plain)});
    const Bytes expected = Concat({plain, data, plain});
    Bytes reference;
    ASSERT_EQ(RefDecompress(stream, reference), BZ_OK);
    EXPECT_TRUE(reference == expected);

    TMemoryDataStream source;
    source.Write(stream.data(), static_cast<int32_t>(stream.size()));
    source.SetPosition(0);
    TBZip2Stream bz(source, true);
    EXPECT_TRUE(ReadAll(bz, 1000) == expected);
    EXPECT_FALSE(bz.HasError());
    EXPECT_EQ(bz.State().RandomisedBlockCount, 1);
    EXPECT_EQ(bz.State().BlockCount, 3);
  }
  // The same bytes without the flag differ exactly where the table says.
  const Bytes data = RunFree(6000, 1, 8);
  TBlockPlan plan = MakeBlockPlan(data, true);
  // The plan was built with flipped bytes; clearing only the flag makes the decoder pass the flips
  // through to the output.
  plan.Randomised = false;
  const TDecoded unflagged = DecodeEntry(WriteStream(1, {plan}));
  EXPECT_EQ(unflagged.Result, 6);  // the block CRC belongs to the flipped bytes
  // Only data without runs can be compared by position, because a flip inside a run code would
  // change the output length.
  ASSERT_EQ(unflagged.Output.size(), data.size());
  const Bytes mask = RandomisationMask(data.size());
  size_t flips = 0;
  for (size_t i = 0; i < data.size(); ++i) {
    EXPECT_EQ(unflagged.Output[i] ^ data[i], mask[i]) << i;
    // The mask holds 1 at a flipped position and 0 elsewhere, so its sum is the number of flips.
    flips += mask[i];
  }
  EXPECT_EQ(flips, 10u);
  EXPECT_EQ(mask[617], 1);
}

TEST(BZip2Decode, FourEqualBytesAndACountExpand) {
  // The raw plan takes these five entries as they are, without run coding: four equal bytes and a
  // count of 3 more.
  TBlockPlan plan = MakeRawBlockPlan({'a', 'a', 'a', 'a', 3});
  // A block CRC covers the expanded bytes, not the run-coded entries, so it is computed over all
  // seven.
  plan.BlockCrc = BlockCrcOf(Repeat('a', 7));
  const TDecoded decoded = DecodeEntry(WriteStream(9, {plan}));
  EXPECT_EQ(decoded.Result, 0);
  EXPECT_TRUE(decoded.Output == Repeat('a', 7));
}

TEST(BZip2Decode, EmptyStreamAndStreamEnd) {
  // Header, end marker and a combined CRC of 0: no bytes, success.
  const Bytes empty = {'B', 'Z', 'h', '9', 0x17, 0x72, 0x45, 0x38, 0x50, 0x90, 0, 0, 0, 0};
  TDecoded decoded = DecodeEntry(empty, true, -1, 0);
  EXPECT_EQ(decoded.Result, 0);
  EXPECT_TRUE(decoded.Output.empty());

  // Nothing after the end marker's CRC is read: not a second stream, not
  // trailing bytes.
  const Bytes data = Text(30000, 16);
  const Bytes stream = RefCompress(data, 1);
  // The second stream is valid by itself, so a decoder that carried on would add its 100 bytes and
  // be noticed.
  const Bytes twice = Concat({stream, RefCompress(Text(100, 1), 1), {1, 2, 3}});
  decoded = DecodeEntry(twice);
  EXPECT_EQ(decoded.Result, 0);
  EXPECT_TRUE(decoded.Output == data);

  TMemoryDataStream source;
  source.Write(twice.data(), static_cast<int32_t>(twice.size()));
  source.SetPosition(0);
  TBZip2Stream positioned(source, true);
  EXPECT_TRUE(ReadAll(positioned, 65536) == data);
  // A source that can be positioned has to end up directly behind the stream, however far the
  // decoder read ahead.
  EXPECT_EQ(source.Position(), static_cast<int64_t>(stream.size()));

  TUnpositionedSource unpositioned(twice);
  TBZip2Stream byByte(unpositioned, true);
  EXPECT_TRUE(ReadAll(byByte, 65536) == data);
  EXPECT_FALSE(byByte.HasError());
  // With this source nothing read too far could be given back, so the number of bytes taken must
  // match the stream exactly.
  EXPECT_EQ(unpositioned.Consumed(), stream.size());
}

TEST(BZip2Decode, StreamInterfaceIsReadOnlyAndForwardOnly) {
  const Bytes stream = RefCompress({'h', 'i'}, 9);
  TMemoryDataStream source;
  source.Write(stream.data(), static_cast<int32_t>(stream.size()));
  source.SetPosition(0);
  TBZip2Stream bz(source, true);
  EXPECT_FALSE(bz.Failed());
  EXPECT_TRUE(bz.HasError());  // not read to its end yet
  int64_t value = 0;
  EXPECT_EQ(bz.Write("x", 1), 0);
  EXPECT_FALSE(bz.Seek(0, kSeekFromStart));
  EXPECT_FALSE(bz.GetPosition(value));
  EXPECT_FALSE(bz.SetPosition(0));
  EXPECT_FALSE(bz.GetSize(value));
  EXPECT_FALSE(bz.SetSize(0));
  // Eof() is true before a single byte was read, while position and size are unavailable. A loop
  // over this stream has to go by the count from Read.
  EXPECT_TRUE(bz.Eof());
  EXPECT_EQ(bz.ReadByte(), 'h');
  EXPECT_EQ(bz.ReadByte(), 'i');
  EXPECT_EQ(bz.ReadByte(), -1);
  // The error state clears only once the end of the stream has been read, so this check belongs
  // after the -1.
  EXPECT_FALSE(bz.HasError());
  uint8_t buffer[4];
  // Counts of 0 and below return 0 and do not disturb a finished stream.
  EXPECT_EQ(bz.Read(buffer, 0), 0);
  EXPECT_EQ(bz.Read(buffer, -5), 0);
}

TEST(BZip2Decode, BadHeadersFailTheStream) {
  const Bytes good = RefCompress(Text(100, 2), 9);
  // Digits '0' and ':' are the characters directly below '1' and above '9'. Apart from the first
  // two cases the rest of each stream is valid, so only the header can cause the failure.
  const struct {
    const char* name;
    Bytes stream;
  } cases[] = {
      {"nothing", {}},
      {"short", {'B', 'Z', 'h'}},
      {"digit 0", Concat({{'B', 'Z', 'h', '0'}, Bytes(good.begin() + 4, good.end())})},
      {"digit ':'", Concat({{'B', 'Z', 'h', ':'}, Bytes(good.begin() + 4, good.end())})},
      {"letter", Concat({{'B', 'Z', '0', '9'}, Bytes(good.begin() + 4, good.end())})},
      {"lower case", Concat({{'b', 'z', 'h', '9'}, Bytes(good.begin() + 4, good.end())})},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TMemoryDataStream source;
    source.Write(c.stream.data(), static_cast<int32_t>(c.stream.size()));
    source.SetPosition(0);
    TBZip2Stream bz(source, true);
    // The header is judged during construction, so Failed() is already true before the first read.
    EXPECT_TRUE(bz.Failed());
    EXPECT_TRUE(bz.HasError());
    uint8_t byte = 0;
    EXPECT_EQ(bz.Read(&byte, 1), 0);
    EXPECT_EQ(DecodeEntry(c.stream).Result, 6);
  }
}

TEST(BZip2Decode, MalformedBlocksAreDataErrors) {
  const Bytes text = Text(3000, 17);
  const auto plan = [&] { return MakeBlockPlan(text); };
  // Raw bits are listed as pairs of a value and its width in bits; this one gives a row of single
  // 1 bits.
  const auto ones = [](int32_t count) {
    return std::vector<std::pair<uint32_t, int32_t>>(static_cast<size_t>(count), {1, 1});
  };
  // One byte value: RUNA, RUNB and the end, coded 00, 01 and 10.
  const auto tiny = [] {
    // The two bytes given here are only placeholders for a plan, as the cases that use it supply
    // their own symbol bits. With one byte value in use the alphabet has three symbols, and codes
    // of 2 bits leave one pattern free.
    TBlockPlan p = MakeRawBlockPlan({'a', 'b'});
    p.InUse.assign(256, false);
    p.InUse['a'] = true;
    p.Lengths = {std::vector<uint8_t>(3, 2), std::vector<uint8_t>(3, 2)};
    return p;
  };
  struct TCase {
    const char* name;
    int32_t digit;
    TBlockPlan plan;
  };
  // Each case starts from a sound block and spoils one property, so the failure can be traced to
  // that property.
  std::vector<TCase> cases;
  const auto add = [&](const char* name, TBlockPlan p, int32_t digit = 9) {
    cases.push_back({name, digit, std::move(p)});
  };
  {
    TBlockPlan p = plan();
    p.GroupCountField = 0;
    add("no tables", p);
  }
  {
    TBlockPlan p = plan();
    p.SelectorCountField = 0;
    add("no selectors", p);
  }
  {
    TBlockPlan p = plan();
    // One selector serves 50 symbols, so even a full block of 900000 entries has no use for this
    // many.
    p.SelectorCountField = 18004;
    add("18004 selectors", p);
  }
  {
    TBlockPlan p = plan();
    // Selectors are stored as move-to-front positions, so a value has to be below the number of
    // tables.
    p.RawSelectorValues = std::vector<uint32_t>(p.Selectors.size(), 0);
    (*p.RawSelectorValues)[3] = 2;  // only tables 0 and 1 exist
    add("selector beyond the tables", p);
  }
  {
    TBlockPlan p = plan();
    p.RawSelectorValues = std::vector<uint32_t>(p.Selectors.size(), 0);
    (*p.RawSelectorValues)[0] = 7;
    // Seven is the largest count the 3-bit field can hold. Even then the positions are 0 to 6, so
    // the 7 written above is out of range.
    p.GroupCount = 7;
    p.Lengths.resize(7, p.Lengths[0]);
    add("selector run of seven", p);
  }
  {
    TBlockPlan p = plan();
    // The last group of symbols is left without a selector, and the decoder has to notice before
    // it looks one up.
    p.Selectors.resize(p.Selectors.size() - 1);
    add("symbols beyond the selectors", p);
  }
  {
    TBlockPlan p = plan();
    p.InUse.assign(256, false);
    add("no byte value in use", p);
  }
  {
    TBlockPlan p = plan();
    // A table begins with a 5-bit starting length. Lengths from 1 to 20 are legal, so this case
    // and the next lie just outside.
    p.RawLengthBits0 = std::vector<std::pair<uint32_t, int32_t>>{{0, 5}};
    add("code length 0", p);
  }
  {
    TBlockPlan p = plan();
    p.RawLengthBits0 = std::vector<std::pair<uint32_t, int32_t>>{{21, 5}};
    add("code length 21", p);
  }
  {
    // 20, up to 21, back down to 20: leaving the range on the way counts.
    TBlockPlan p = plan();
    // After the starting length, the bits 10 raise it by one, 11 lower it and 0 accepts it. The
    // length goes 20, 21, 20 and is then accepted.
    p.RawLengthBits0 = std::vector<std::pair<uint32_t, int32_t>>{{20, 5}, {2, 2}, {3, 2}, {0, 1}};
    add("code length passing 20", p);
  }
  {
    TBlockPlan p = plan();
    // The origin is an index into the run-coded block, so the last legal value is its length minus
    // one.
    p.Origin = static_cast<uint32_t>(RunLengthEncode(text).size());
    add("origin at the block length", p);
  }
  {
    TBlockPlan p = plan();
    p.Origin = 900001;
    add("origin beyond the block size", p);
  }
  {
    TBlockPlan p = tiny();
    // Codes of 2 bits leave "11" unused: reading on passes 20 bits.
    p.RawSymbolBits = ones(24);
    add("code longer than 20 bits", p);
  }
  {
    TBlockPlan p = tiny();
    // RUNB doubles the run: past 100000 entries within 17 symbols.
    p.RawSymbolBits = std::vector<std::pair<uint32_t, int32_t>>(40, {1, 2});
    // A row of k RUNB symbols stands for 2^(k+1) - 2 entries: 15 give 65534 and 16 give 131070.
    // Digit 1 allows 100000.
    add("run beyond the block size", p, 1);
  }
  {
    // Two byte values: RUNA, RUNB, one move-to-front value, the end; a run
    // of exactly the block size, then one more entry.
    TBlockPlan p = MakeRawBlockPlan({'a', 'b'});
    p.Lengths = {std::vector<uint8_t>(4, 2), std::vector<uint8_t>(4, 2)};
    // The loop writes a run length in RUNA and RUNB, which count 1 and 2 times a doubling weight.
    // For 5 it gives RUNA, then RUNB: 1 + 2 * 2.
    uint32_t n = 100000;
    std::vector<std::pair<uint32_t, int32_t>> bits;
    while (n > 0) {
      --n;
      bits.push_back({(n & 1) != 0 ? 1u : 0u, 2});
      n >>= 1;
    }
    // Symbol 2 is the single further entry, number 100001, and symbol 3 ends the block. The run
    // alone would have been legal.
    bits.push_back({2, 2});
    bits.push_back({3, 2});
    p.RawSymbolBits = bits;
    add("single entry beyond the block size", p, 1);
  }

  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    // A good block in front shows that the error is found in the second block and not in the
    // header.
    const Bytes stream = WriteStream(c.digit, {MakeBlockPlan(Text(500, 1)), c.plan});
    const TDecoded decoded = DecodeEntry(stream);
    EXPECT_EQ(decoded.Result, 6);
    // Only the good first block may have come out.
    EXPECT_LE(decoded.Output.size(), 500u);
    TMemoryDataStream source;
    source.Write(stream.data(), static_cast<int32_t>(stream.size()));
    source.SetPosition(0);
    TBZip2Stream bz(source, true);
    ReadAll(bz, 65536);
    EXPECT_TRUE(bz.HasError());
    // Which of the two codes appears depends on the kind of damage, so either is accepted here.
    EXPECT_TRUE(bz.State().ErrorCode == -3 || bz.State().ErrorCode == -2);
    Bytes reference;
    EXPECT_NE(RefDecompress(stream, reference), BZ_OK);
  }
}

TEST(BZip2Decode, BlockSizeLimitIsExact) {
  // A block of exactly 100000 entries fits a "1" stream; one more does not.
  const Bytes full = RunFree(100000, 18, 200);
  // Confirms that run coding leaves this data unchanged, so bytes and block entries are the same
  // number and the limit can be hit exactly.
  EXPECT_EQ(RunLengthEncode(full).size(), 100000u);
  TDecoded decoded = DecodeEntry(WriteStream(1, {MakeBlockPlan(full)}));
  EXPECT_EQ(decoded.Result, 0);
  EXPECT_TRUE(decoded.Output == full);
  const Bytes over = RunFree(100001, 18, 200);
  decoded = DecodeEntry(WriteStream(1, {MakeBlockPlan(over)}));
  EXPECT_EQ(decoded.Result, 6);
  // The block is refused as a whole: none of its first 100000 entries may come out.
  EXPECT_TRUE(decoded.Output.empty());
  // The same block fits once the header digit allows 200000 entries, so its size was the only
  // objection.
  decoded = DecodeEntry(WriteStream(2, {MakeBlockPlan(over)}));
  EXPECT_EQ(decoded.Result, 0);
}

TEST(BZip2Decode, CrcMismatches) {
  const Bytes a = Text(4000, 19);
  const Bytes b = Text(5000, 20);
  const Bytes c = Text(6000, 21);
  // A wrong combined CRC: all bytes, then 6 when verifying, 0 when not.
  const Bytes badStreamCrc = WriteStream(1, {MakeBlockPlan(a), MakeBlockPlan(b)}, 0x12345678);
  TDecoded decoded = DecodeEntry(badStreamCrc, true);
  EXPECT_EQ(decoded.Result, 6);
  EXPECT_TRUE(decoded.Output == Concat({a, b}));
  decoded = DecodeEntry(badStreamCrc, false);
  EXPECT_EQ(decoded.Result, 0);
  EXPECT_TRUE(decoded.Output == Concat({a, b}));

  // A wrong block CRC: output stops at that block's end, with or without
  // verifying.
  TBlockPlan broken = MakeBlockPlan(b);
  // Flipping one bit of the stored CRC leaves the block decodable, so its bytes are complete
  // before the mismatch shows.
  broken.BlockCrc ^= 1;
  const Bytes badBlockCrc = WriteStream(1, {MakeBlockPlan(a), broken, MakeBlockPlan(c)});
  for (const bool verify : {true, false}) {
    decoded = DecodeEntry(badBlockCrc, verify);
    EXPECT_EQ(decoded.Result, 6);
    // The third block is intact but must not appear, since decoding stops at the second.
    EXPECT_TRUE(decoded.Output == Concat({a, b}));
  }
}

TEST(BZip2Decode, TruncationAtEveryByteFails) {
  const Bytes data = Concat({Text(4000, 22), Repeat('x', 600), Noise(300, 3)});
  const Bytes stream = WriteStream(1, {MakeBlockPlan(data), MakeBlockPlan(Text(2000, 23))});
  // The whole stream has to pass first; otherwise the failures below would prove nothing about the
  // cuts.
  ASSERT_EQ(DecodeEntry(stream).Result, 0);
  // Every proper prefix is tried in three ways: as the end of the data, as a smaller compressed
  // size, and through a source without positions. The last bytes are the combined CRC, so even a
  // cut after the complete output counts as an error.
  for (size_t n = 0; n < stream.size(); ++n) {
    const Bytes cut(stream.begin(), stream.begin() + static_cast<std::ptrdiff_t>(n));
    const TDecoded decoded = DecodeEntry(cut);
    ASSERT_EQ(decoded.Result, 6) << n;
    // The compressed size bounds the reading just as the end of the data.
    ASSERT_EQ(DecodeEntry(stream, true, static_cast<int64_t>(n)).Result, 6) << n;
    TUnpositionedSource unpositioned(cut);
    // Verification is off here: a CRC that is missing is an error even where a wrong one would be
    // ignored.
    TBZip2Stream bz(unpositioned, false);
    ReadAll(bz, 65536);
    ASSERT_TRUE(bz.HasError()) << n;
  }
}

TEST(BZip2Decode, ReadFailuresOfTheSource) {
  const Bytes stream = RefCompress(Concat({Text(100000, 24), Noise(40000, 5)}), 1);
  // The stream has to be long enough for a tenth read to take place, or that case would test
  // nothing.
  ASSERT_GT(stream.size(), 10u * 4096);
  for (const int failing : {1, 2, 3, 10}) {
    TFakeStream source(stream);
    source.FailCall(TFakeOp::kRead, failing, true);
    TMemoryDataStream target;
    EXPECT_EQ(DecodeBZip2Entry(source, target, true, static_cast<int64_t>(stream.size()), kNoLimit), 6)
        << failing;
  }
}

TEST(BZip2Decode, OutputLimitsAndWriteFailures) {
  const Bytes data = Text(200000, 25);
  const Bytes stream = RefCompress(data, 1);
  const auto size = static_cast<int64_t>(data.size());
  TDecoded decoded = DecodeEntry(stream, true, -1, size);
  EXPECT_EQ(decoded.Result, 0);
  // Less output than declared still gives 0, so a caller that needs the exact size has to compare
  // it itself.
  decoded = DecodeEntry(stream, true, -1, size + 1000);
  EXPECT_EQ(decoded.Result, 0);
  // One byte more than declared is a failure, with the declared bytes kept.
  for (const int64_t declared : {size - 1, int64_t{65536}, int64_t{0}}) {
    decoded = DecodeEntry(stream, true, -1, declared);
    EXPECT_EQ(decoded.Result, 1) << declared;
    EXPECT_TRUE(decoded.Output == Bytes(data.begin(), data.begin() + declared)) << declared;
  }

  // Writes of 65536 bytes, the last one shorter; a failed write is 5.
  TFakeStream target;
  TMemoryDataStream source;
  source.Write(stream.data(), static_cast<int32_t>(stream.size()));
  source.SetPosition(0);
  EXPECT_EQ(DecodeBZip2Entry(source, target, true, static_cast<int64_t>(stream.size()), size), 0);
  // 200000 bytes are three writes of 65536 and one of 3392.
  EXPECT_EQ(target.Calls(TFakeOp::kWrite), 4);
  EXPECT_TRUE(target.Data() == data);
  // Write 1 is a full buffer and write 4 the short remainder.
  for (const int failing : {1, 4}) {
    TFakeStream failingTarget;
    failingTarget.FailWrite(failing);
    // Earlier runs moved the source, so each one has to begin at the stream's start again.
    source.SetPosition(0);
    EXPECT_EQ(DecodeBZip2Entry(source, failingTarget, true, static_cast<int64_t>(stream.size()), size), 5)
        << failing;
  }
}

// The method dispatch bounds the stream by the entry: nothing past its
// compressed bytes is read, and output beyond its declared size fails at
// once with the declared bytes written.
TEST(BZip2Decode, DispatchKeepsToTheEntrysSizes) {
  const Bytes data = Text(250000, 31);
  const Bytes stream = RefCompress(data, 1);
  Bytes pack = stream;
  // These bytes lie directly behind the stream, so reading too far would succeed and go unnoticed
  // without the position check below.
  pack.insert(pack.end(), 4096, 0x5A);  // the next record of the pack
  const auto packedSize = static_cast<int64_t>(stream.size());
  const auto size = static_cast<int64_t>(data.size());
  // A declared size that is too large is accepted and one too small fails. Cutting the compressed
  // size gives kDecodeCrcMismatch instead, even if just the last byte is missing.
  const struct {
    int64_t compressed;
    int64_t declared;
    uint8_t result;
  } cases[] = {
      {packedSize, size, kDecodeOk},         {packedSize, size + 1, kDecodeOk},
      {packedSize, size - 1, kDecodeFailed}, {packedSize, 1000, kDecodeFailed},
      {packedSize, 0, kDecodeFailed},        {packedSize / 2, size, kDecodeCrcMismatch},
      {packedSize - 1, size, kDecodeCrcMismatch},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "compressed " << c.compressed << ", declared " << c.declared);
    TFakeStream source(pack);
    TMemoryDataStream dest;
    // 12 is the zip method number of bzip2.
    EXPECT_EQ(DecodeByMethod(source, dest, 12, c.compressed, c.declared, 0), c.result);
    EXPECT_LE(source.Position(), c.compressed);
    const Bytes out(dest.Data(), dest.Data() + dest.Size());
    EXPECT_LE(static_cast<int64_t>(out.size()), std::min(size, c.declared));
    // Whatever the result, the bytes written must be a prefix of the real data.
    EXPECT_TRUE(std::equal(out.begin(), out.end(), data.begin()));
    if (c.compressed == packedSize) {
      // Only a complete stream fixes the exact length; after a cut, the output depends on how many
      // blocks could be finished.
      EXPECT_EQ(static_cast<int64_t>(out.size()), std::min(size, c.declared));
    }
  }
}

TEST(BZip2Decode, MutatedStreamsFollowTheReference) {
  // Where the reference library decodes a damaged stream, ours gives the
  // same bytes; where ours succeeds, so does the reference.
  // A block damaged in its symbols still comes out before its CRC fails,
  // and then the bytes agree too.
  const struct {
    Bytes stream;
    int rounds;
  } bases[] = {
      {RefCompress(Concat({Text(3000, 26), Repeat('y', 300)}), 1), 1500},
      {WriteStream(1, {MakeBlockPlan(Text(1500, 27)), MakeBlockPlan(Noise(400, 28, 30), true)}), 1500},
      {RefCompress(Text(600000, 30), 9), 100},  // walked in pieces
  };
  // The seed is fixed, so the round number printed by a failing check leads back to the same
  // damaged stream.
  std::mt19937 random(29);
  int referenceOk = 0;
  int sameFailure = 0;
  for (const auto& [base, rounds] : bases) {
    for (int round = 0; round < rounds; ++round) {
      Bytes stream = base;
      const int edits = 1 + static_cast<int>(random() % 3);
      for (int e = 0; e < edits; ++e) {
        // The first four bytes, signature and size digit, are left alone. An edit there would
        // mostly end in the header check and never reach a block.
        const size_t at = 4 + random() % (stream.size() - 4);
        if (random() % 2 == 0) {
          stream[at] ^= static_cast<uint8_t>(1u << (random() % 8));
        } else {
          stream[at] = static_cast<uint8_t>(random());
        }
      }
      Bytes reference;
      const int rc = RefDecompress(stream, reference);
      const TDecoded decoded = DecodeEntry(stream, true);
      if (rc == BZ_OK) {
        ++referenceOk;
        ASSERT_EQ(decoded.Result, 0) << round;
        ASSERT_TRUE(decoded.Output == reference) << round;
      } else {
        ASSERT_NE(decoded.Result, 0) << round;
        // The two decoders may stop at different points of a damaged stream, so the bytes are
        // compared only when both gave the same number of them.
        if (!reference.empty() && reference.size() == decoded.Output.size()) {
          ++sameFailure;
          ASSERT_TRUE(decoded.Output == reference) << round;
        }
      }
    }
  }
  // Some edits hit bytes that do not matter (padding, unused codes).
  EXPECT_GT(referenceOk, 0);
  EXPECT_GT(sameFailure, 0);
}

namespace {

// Every entry of a pack, decoded through the walker: the result per name.
struct TWalkRecord {
  std::map<std::u16string, uint8_t> Results;
  TMemoryDataStream Target;
};

uint8_t ExtractEveryEntry(void* userData, const TZipEntryInfo& /*entry*/, TBaseStream*& target) {
  auto* record = static_cast<TWalkRecord*>(userData);
  // One target serves all entries and is emptied for each, so only the results outlast the walk.
  // The contents are checked separately through ReadPackFile.
  record->Target.Clear();
  target = &record->Target;
  return kFilterExtract;
}

uint8_t RecordResult(void* userData, const TZipEntryInfo& entry, TBaseStream* /*target*/,
                     uint8_t decodeResult) {
  static_cast<TWalkRecord*>(userData)->Results[entry.Name] = decodeResult;
  // The walk goes on after a failed entry too, so that the map ends up with a result for each one.
  return kDoneContinue;
}

class BZip2Archives : public testing::Test {
 protected:
  void SetUp() override {
    // The files differ in kind: long text, a small alphabet with a long run, one long run, a short
    // file, and files of 0 and 1 byte.
    files_ = {
        {"text.txt", Text(330000, 30)},
        {"binary.bin", Concat({Noise(20000, 31, 16), Repeat(0xFF, 40000), Text(5000, 32)})},
        {"zeros.bin", Repeat(0, 300000)},
        {"small.txt", Text(1000, 33)},
        {"empty.txt", {}},
        {"one.txt", {'1'}},
    };
    for (const auto& [name, bytes] : files_) {
      ASSERT_TRUE(dir_.WriteFile(name, bytes));
    }
  }

  // Runs a shell command in the folder; true when it exits with 0.
  bool Run(const std::string& command) const {
    // The braces group the commands, so the redirection covers all of them, and && skips them if
    // the folder cannot be entered.
    const std::string line = "cd '" + dir_.Path() + "' && { " + command + "; } >/dev/null 2>&1";
    const int status = std::system(line.c_str());
    // The value is a wait status and not an exit code: -1 means that no shell was started, and a
    // command ended by a signal has no exit code to look at.
    return status != -1 && WIFEXITED(status) && WEXITSTATUS(status) == 0;
  }

  void RequireTool(const std::string& tool, const std::string& package) const {
    // A missing tool fails the test with a hint instead of skipping it, so a run cannot pass
    // without the comparison.
    ASSERT_TRUE(std::system(("command -v " + tool + " >/dev/null 2>&1").c_str()) == 0)
        << "the reference tool '" << tool << "' is missing: install the Debian package '" << package
        << "'";
  }

  std::string FileList() const {
    std::string list;
    for (const auto& [name, bytes] : files_) {
      // Each name brings its own leading space, so the list can be appended directly to a command.
      list += " '" + name + "'";
    }
    return list;
  }

  // The method in the local header of the named entry; -1 when not found.
  int LocalMethodOf(const std::string& archiveName, const std::string& entryName) const {
    const Bytes bytes = dir_.ReadFile(archiveName);
    const std::string text(bytes.begin(), bytes.end());
    // The signature bytes can also turn up inside compressed data. The search therefore goes on
    // until the name behind the 30-byte fixed header matches as well.
    for (size_t at = text.find("PK\x03\x04"); at != std::string::npos; at = text.find("PK\x03\x04", at + 1)) {
      if (at + 30 + entryName.size() <= text.size() && text.compare(at + 30, entryName.size(), entryName) == 0) {
        // The method is a little-endian 16-bit field at offset 8; for bzip2 its bytes are 12 and
        // 0.
        return bytes[at + 8] | (bytes[at + 9] << 8);
      }
    }
    return -1;
  }

  // Every file decodes with result 0 and extracts byte-exact.
  void ExpectArchiveHoldsEveryFile(const std::string& archiveName) {
    SCOPED_TRACE(archiveName);
    ASSERT_TRUE(dir_.Exists(archiveName)) << "the tool wrote no archive";
    TWalkRecord record;
    // Two passes: the walk collects a result per entry without ending the program, then the
    // archive class extracts those that decoded and compares their bytes.
    ASSERT_TRUE(WalkZipArchive(WalkZipStream, dir_.File16(archiveName), &record, ExtractEveryEntry,
                               RecordResult));
    TZipArchive archive(dir_.File16(archiveName));
    EXPECT_EQ(archive.EntryNames.Count(), static_cast<int32_t>(files_.size()));
    for (const auto& [name, bytes] : files_) {
      const std::u16string name16 = Utf8ToUtf16(name);
      // An entry absent from the walk has to stop here, since the lookup below would insert it
      // with a result of 0.
      ASSERT_EQ(record.Results.count(name16), 1u) << name;
      EXPECT_EQ(record.Results[name16], kDecodeOk) << name;
      if (record.Results[name16] != kDecodeOk) {
        continue;  // extracting it would end the test program
      }
      TMemoryDataStream target;
      ReadPackFile(archive, name16, target);
      EXPECT_TRUE(Bytes(target.Data(), target.Data() + target.Size()) == bytes) << name << " differs";
    }
  }

  TTempDir dir_;
  std::map<std::string, Bytes> files_;
};

}  // namespace

TEST_F(BZip2Archives, SevenZip) {
  RequireTool("7zz", "7zip");
  // The level also sets the block size, so the larger files are split into blocks differently.
  for (const int level : {1, 5, 9}) {
    const std::string name = "s7_bzip2_" + std::to_string(level) + ".zip";
    ASSERT_TRUE(Run("7zz a -tzip -bd -mm=BZip2 -mx=" + std::to_string(level) + " " + name + FileList()));
    EXPECT_EQ(LocalMethodOf(name, "text.txt"), 12);
    ExpectArchiveHoldsEveryFile(name);
  }
  // Several threads still write one stream per entry.
  ASSERT_TRUE(Run("7zz a -tzip -bd -mm=BZip2 -mx=9 -mmt=4 s7_mt.zip" + FileList()));
  ExpectArchiveHoldsEveryFile("s7_mt.zip");
}

TEST_F(BZip2Archives, PythonZipfile) {
  RequireTool("python3", "python3");
  const std::string script = R"PY(
import sys, zipfile
for level in (1, 9):
    with zipfile.ZipFile('py_bzip2_%d.zip' % level, 'w', compression=zipfile.ZIP_BZIP2,
                         compresslevel=level) as z:
        for f in sys.argv[1:]:
            z.write(f)
)PY";
  ASSERT_TRUE(dir_.WriteFile("make.py", script));
  ASSERT_TRUE(Run("python3 make.py" + FileList()));
  for (const char* name : {"py_bzip2_1.zip", "py_bzip2_9.zip"}) {
    // Even the 0-byte and 1-byte files are stored with method 12 here, so this archive also takes
    // an empty bzip2 stream through the reader.
    EXPECT_EQ(LocalMethodOf(name, "empty.txt"), 12);
    EXPECT_EQ(LocalMethodOf(name, "one.txt"), 12);
    ExpectArchiveHoldsEveryFile(name);
  }
}

TEST_F(BZip2Archives, InfoZip) {
  RequireTool("zip", "zip");
  ASSERT_TRUE(Run("zip -q -Z bzip2 iz_bzip2.zip" + FileList()));
  // Checks that the tool really used bzip2 for this entry; with another method the contents could
  // match without running this decoder.
  EXPECT_EQ(LocalMethodOf("iz_bzip2.zip", "text.txt"), 12);
  ExpectArchiveHoldsEveryFile("iz_bzip2.zip");
}
