// Our decoder against real encoders: zlib at every level, strategy and window
// size, mutated zlib streams (what zlib decodes, we decode to the same
// bytes), and 7-Zip's Deflate and Deflate64 when the tool is installed.
#include <gtest/gtest.h>

#include <zlib.h>

#include <cstdint>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "core/zip/deflate.h"
#include "tests/core/zip/deflate_test_support.h"
#include "tests/support/temp_dir.h"

namespace {

using namespace deflate_test;

struct TDataSet {
  const char* name;
  TBytes bytes;
};

// Later tests take the mixed set by position, as DataSets()[7], so new sets belong at the end or
// those indices must move too. The 70000 random bytes exceed the 65535 that one stored block can
// hold, so storing them takes at least two blocks.
std::vector<TDataSet> DataSets() {
  std::vector<TDataSet> sets;
  sets.push_back({"empty", {}});
  sets.push_back({"one byte", {0x42}});
  sets.push_back({"random", RandomBytes(70000, 1)});
  sets.push_back({"text", TextBytes(150000, 2)});
  sets.push_back({"picture", PictureBytes(160, 120, 3)});
  sets.push_back({"runs", RunBytes(100000, 4)});
  sets.push_back({"zeros", TBytes(140000, 0)});
  // Text, noise and picture data in one input make the best block type and code tables change
  // along the stream.
  TBytes mixed = TextBytes(40000, 5);
  const TBytes noise = RandomBytes(30000, 6);
  mixed.insert(mixed.end(), noise.begin(), noise.end());
  const TBytes picture = PictureBytes(64, 64, 7);
  mixed.insert(mixed.end(), picture.begin(), picture.end());
  sets.push_back({"mixed", mixed});
  return sets;
}

// An ASSERT here leaves just this helper, so a caller's loop goes on to its next case. The whole
// output is compared inside EXPECT_TRUE, which keeps a mismatch from printing every byte of both
// vectors.
void ExpectDecodes(const TBytes& stream, const TBytes& data, int32_t readChunk = 0) {
  const TInflateRun run = Inflate(stream, false, -1, -1, readChunk);
  ASSERT_TRUE(run.ok);
  ASSERT_EQ(run.output.size(), data.size());
  EXPECT_TRUE(run.output == data);
}

TEST(DeflateZlibTest, DecodesEveryLevelAndStrategy) {
  const int strategies[] = {Z_DEFAULT_STRATEGY, Z_FILTERED, Z_HUFFMAN_ONLY, Z_RLE, Z_FIXED};
  for (const TDataSet& set : DataSets()) {
    for (int level = 0; level <= 9; ++level) {
      for (int strategy : strategies) {
        SCOPED_TRACE(std::string(set.name) + " level " + std::to_string(level) + " strategy " +
                     std::to_string(strategy));
        const TBytes stream = ZlibDeflate(set.bytes, level, strategy);
        // Even empty input encodes to at least one block, so an empty stream means that the
        // encoder failed, not that there was nothing to write.
        ASSERT_FALSE(stream.empty());
        ExpectDecodes(stream, set.bytes);
      }
    }
  }
}

TEST(DeflateZlibTest, DecodesEveryWindowAndMemoryLevel) {
  const TBytes data = DataSets()[7].bytes;
  // Window bits are a power of two: 9 gives a 512-byte window, 15 the full 32 KiB that Deflate
  // distances can reach.
  for (int windowBits = 9; windowBits <= 15; ++windowBits) {
    for (int memLevel : {1, 8, 9}) {
      for (int level : {1, 6, 9}) {
        SCOPED_TRACE(std::to_string(windowBits) + " " + std::to_string(memLevel) + " " + std::to_string(level));
        ExpectDecodes(ZlibDeflate(data, level, Z_DEFAULT_STRATEGY, windowBits, memLevel), data);
      }
    }
  }
}

// Input that arrives a few bytes per read takes the careful path at every
// refill.
TEST(DeflateZlibTest, DecodesWithShortReads) {
  const TBytes data = DataSets()[7].bytes;
  const TBytes stream = ZlibDeflate(data, 9);
  for (int32_t chunk : {1, 3, 17, 4096}) {
    SCOPED_TRACE(chunk);
    ExpectDecodes(stream, data, chunk);
  }
}

// Flushes in the middle give empty stored blocks, byte-aligned block
// boundaries and blocks of every type within one stream.
TEST(DeflateZlibTest, DecodesFlushedAndReparameterisedStreams) {
  const TBytes data = DataSets()[7].bytes;
  // Zeroing the struct sets zalloc, zfree and opaque to null, which makes zlib use its own
  // allocator; deflateInit2 reads them.
  z_stream z{};
  // Negative window bits ask zlib for a raw Deflate stream, with no zlib header or checksum around
  // it.
  ASSERT_EQ(deflateInit2(&z, 6, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY), Z_OK);
  // The output buffer is set once and not refilled, so it must hold the whole stream, including
  // the extra bytes that each flush and each parameter change adds.
  TBytes stream(data.size() * 2 + 4096);
  z.next_out = stream.data();
  z.avail_out = static_cast<uInt>(stream.size());
  std::mt19937 rng(31);
  size_t done = 0;
  const int flushes[] = {Z_NO_FLUSH, Z_SYNC_FLUSH, Z_FULL_FLUSH, Z_PARTIAL_FLUSH, Z_BLOCK};
  while (done < data.size()) {
    const size_t n = std::min<size_t>(1 + rng() % 5000, data.size() - done);
    // About one piece in four starts with a new level (0 to 9) and strategy (0 to 4, the five zlib
    // constants). The input left over is zero at this point, so the change falls between two
    // pieces.
    if (rng() % 4 == 0) {
      ASSERT_EQ(deflateParams(&z, static_cast<int>(rng() % 10), static_cast<int>(rng() % 5)), Z_OK);
    }
    z.next_in = const_cast<Bytef*>(data.data() + done);
    z.avail_in = static_cast<uInt>(n);
    ASSERT_NE(deflate(&z, flushes[rng() % 5]), Z_STREAM_ERROR);
    // All input must be taken before done moves on; otherwise the next piece would overwrite
    // next_in and bytes would be lost from the stream.
    ASSERT_EQ(z.avail_in, 0u);
    done += n;
  }
  // Z_STREAM_END shows that the final block fitted into the buffer; total_out is then the exact
  // length of the stream.
  ASSERT_EQ(deflate(&z, Z_FINISH), Z_STREAM_END);
  stream.resize(z.total_out);
  deflateEnd(&z);
  ExpectDecodes(stream, data);
}

// Damaged streams: where zlib decodes, we decode to the same bytes.
TEST(DeflateZlibTest, MutatedStreamsMatchZlibWhereItDecodes) {
  std::vector<TBytes> bases;
  for (const TDataSet& set : DataSets()) {
    if (set.bytes.size() < 100) continue;
    const TBytes part(set.bytes.begin(), set.bytes.begin() + std::min<size_t>(set.bytes.size(), 20000));
    // Each set gives three bases: level 6 lets zlib choose the block type, Z_FIXED keeps it from
    // using dynamic codes, and level 0 stores.
    bases.push_back(ZlibDeflate(part, 6));
    bases.push_back(ZlibDeflate(part, 9, Z_FIXED));
    bases.push_back(ZlibDeflate(part, 0));
  }
  // The seed is fixed, so the round number in a failure message is enough to reproduce the stream.
  std::mt19937 rng(37);
  int zlibDecoded = 0;
  for (int round = 0; round < 3000; ++round) {
    TBytes stream = bases[rng() % bases.size()];
    // The four kinds of damage are one flipped bit, three flips, a random byte within the first
    // 64, where the first block's header lies, and a cut to between 1 byte and the full length.
    switch (rng() % 4) {
      case 0:
        stream[rng() % stream.size()] ^= static_cast<uint8_t>(1u << (rng() % 8));
        break;
      case 1:
        for (int i = 0; i < 3; ++i) stream[rng() % stream.size()] ^= static_cast<uint8_t>(1u << (rng() % 8));
        break;
      case 2:
        stream[rng() % std::min<size_t>(stream.size(), 64)] = static_cast<uint8_t>(rng());
        break;
      default:
        stream.resize(rng() % stream.size() + 1);
        break;
    }
    TBytes reference;
    const bool zlibOk = ZlibInflate(stream, reference, 1 << 21);
    const TInflateRun ours = Inflate(stream, false, -1, 1 << 21);
    // The check runs one way: where zlib refuses a stream, our result is not looked at.
    if (zlibOk) {
      ++zlibDecoded;
      ASSERT_TRUE(ours.ok) << "round " << round;
      ASSERT_TRUE(ours.output == reference) << "round " << round;
    }
  }
  // The mutations must leave enough streams that zlib still decodes.
  EXPECT_GT(zlibDecoded, 100);
}

// Zip entries by 7-Zip (another encoder with other block layouts), Deflate
// and Deflate64; the repeated random files force distance codes 30 and 31.
struct TZipEntryData {
  uint16_t method = 0;
  TBytes compressed;
  uint32_t size = 0;
};

// The caller must ensure that at + 3 lies inside b. The bytes 50 4B 03 04 give 0x04034B50; each is
// widened first, since shifting a promoted int by 24 could reach the sign bit.
uint32_t Le32(const TBytes& b, size_t at) {
  return static_cast<uint32_t>(b[at]) | (static_cast<uint32_t>(b[at + 1]) << 8) |
         (static_cast<uint32_t>(b[at + 2]) << 16) | (static_cast<uint32_t>(b[at + 3]) << 24);
}
uint16_t Le16(const TBytes& b, size_t at) { return static_cast<uint16_t>(b[at] | (b[at + 1] << 8)); }

// Walks the local headers from the front and stops at the first other signature, normally the
// central directory. On sizes it can't use it returns no entries at all, which the caller's count
// check then reports.
std::vector<TZipEntryData> LocalEntries(const TBytes& zip) {
  std::vector<TZipEntryData> entries;
  size_t at = 0;
  while (at + 30 <= zip.size() && Le32(zip, at) == 0x04034B50) {
    if ((Le16(zip, at + 6) & 0x0008) != 0) return {};  // sizes only in a data descriptor
    TZipEntryData entry;
    entry.method = Le16(zip, at + 8);
    const uint32_t compressed = Le32(zip, at + 18);
    entry.size = Le32(zip, at + 22);
    // Name and extra field follow the 30 fixed bytes and vary in length: with the name "f0.bin"
    // and no extra field the data starts at at + 36.
    const size_t data = at + 30 + Le16(zip, at + 26) + Le16(zip, at + 28);
    if (data + compressed > zip.size()) return {};
    entry.compressed.assign(zip.begin() + static_cast<long>(data),
                            zip.begin() + static_cast<long>(data + compressed));
    entries.push_back(std::move(entry));
    at = data + compressed;
  }
  return entries;
}

TEST(DeflateZlibTest, DecodesSevenZipDeflateAndDeflate64) {
  if (std::system("command -v 7zz >/dev/null 2>&1") != 0) GTEST_SKIP() << "7zz is not installed";
  TTempDir dir;
  std::vector<TBytes> files;
  // Repeated random data matches only at its own period. A distance of 40000 falls under code 30
  // (32769 to 49152) and 60000 under code 31 (49153 to 65536), both out of reach for plain
  // Deflate's 32 KiB.
  const TBytes r40 = RandomBytes(40000, 41);
  const TBytes r60 = RandomBytes(60000, 42);
  TBytes rep40;
  TBytes rep60;
  for (int i = 0; i < 3; ++i) {
    rep40.insert(rep40.end(), r40.begin(), r40.end());
    rep60.insert(rep60.end(), r60.begin(), r60.end());
  }
  files.push_back(rep40);
  files.push_back(rep60);
  files.push_back(TextBytes(300000, 43));
  files.push_back(PictureBytes(256, 256, 44));
  files.push_back(TBytes(300000, 0));
  std::string names;
  for (size_t i = 0; i < files.size(); ++i) {
    const std::string name = "f" + std::to_string(i) + ".bin";
    ASSERT_TRUE(dir.WriteFile(name, files[i]));
    names += " " + name;
  }
  for (const char* method : {"Deflate", "Deflate64"}) {
    for (int level : {1, 5, 9}) {
      SCOPED_TRACE(std::string(method) + " " + std::to_string(level));
      // Each method and level gets its own archive name, because the "a" command adds to an
      // archive that exists already.
      const std::string zipName = std::string(method) + std::to_string(level) + ".zip";
      const std::string command = "cd '" + dir.Path() + "' && 7zz a -tzip -mm=" + method + " -mx=" +
                                  std::to_string(level) + " " + zipName + names + " >/dev/null 2>&1";
      ASSERT_EQ(std::system(command.c_str()), 0);
      const std::vector<TZipEntryData> entries = LocalEntries(dir.ReadFile(zipName));
      // Entry i is compared with file i below, so the count must agree and the archive must keep
      // the order of the names.
      ASSERT_EQ(entries.size(), files.size());
      for (size_t i = 0; i < entries.size(); ++i) {
        const TZipEntryData& entry = entries[i];
        ASSERT_EQ(entry.size, files[i].size());
        if (entry.method == 0) continue;  // stored as incompressible
        const bool deflate64 = entry.method == 9;
        // Zip method 9 is Deflate64 and 8 is Deflate; this catches a tool that silently used the
        // other one.
        ASSERT_EQ(deflate64, std::string(method) == "Deflate64");
        const TInflateRun run = Inflate(entry.compressed, deflate64);
        ASSERT_TRUE(run.ok) << i;
        EXPECT_TRUE(run.output == files[i]) << i;
        if (deflate64 && i < 2 && level == 9) {
          // Read as plain Deflate the far copies must not succeed unnoticed.
          const TInflateRun plain = Inflate(entry.compressed, false, -1, 1 << 21);
          EXPECT_FALSE(plain.ok && plain.output == files[i]) << i;
        }
      }
    }
  }
}

}  // namespace
