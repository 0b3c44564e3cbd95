// PPMd entries (zip method 98) written by 7zz decode byte-exact, with every
// order, small heaps that fill (restart and cut-off) and large ones; broken
// streams fail cleanly.
#include <sys/wait.h>

#include <cstdint>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/lists/utf8.h"
#include "core/streams/memory_stream.h"
#include "core/streams/window_stream.h"
#include "core/zip/pack_file.h"
#include "core/zip/ppmd.h"
#include "core/zip/ppmd_model.h"
#include "core/zip/zip_archive.h"
#include "core/zip/zip_reader.h"
#include "tests/support/fake_stream.h"
#include "tests/support/temp_dir.h"

namespace {

using TBytes = std::vector<uint8_t>;

// Prose-like text: words drawn with a skewed distribution, in lines.
std::string Text(size_t size, uint32_t seed) {
  static const char* const kWords[] = {
      "the",   "of",     "and",    "segment", "game",   "picture", "to",      "in",
      "a",     "is",     "that",   "for",     "device", "button",  "score",   "alarm",
      "clock", "with",   "on",     "as",      "egg",    "fire",    "cook",    "octopus",
      "time",  "player", "screen", "menu",    "from",   "by",      "at",      "this",
      "lit",   "step",   "key",    "left",    "right",  "down",    "chute",   "wolf"};
  std::mt19937 rng(seed);
  std::geometric_distribution<int> pick(0.1);
  std::string text;
  size_t column = 0;
  while (text.size() < size) {
    const size_t index = std::min<size_t>(static_cast<size_t>(pick(rng)), std::size(kWords) - 1);
    const std::string word = kWords[index];
    text += rng() % 17 == 0 ? word + std::to_string(rng() % 1000) : word;
    column += word.size() + 1;
    if (column > 70) {
      text += '\n';
      column = 0;
    } else {
      text += rng() % 9 == 0 ? ", " : " ";
    }
  }
  text.resize(size);
  return text;
}

// Executable-like bytes: fixed-size records of counters, small fields,
// offsets and short strings, with runs of padding.
std::string Binary(size_t size, uint32_t seed) {
  std::mt19937 rng(seed);
  std::string bytes;
  uint32_t counter = 0x401000;
  while (bytes.size() < size) {
    switch (rng() % 4) {
      case 0:
        for (int i = 0; i < 4; ++i) bytes += static_cast<char>(counter >> (8 * i));
        counter += 4 * (rng() % 16);
        break;
      case 1:
        bytes += static_cast<char>(0x48);
        bytes += static_cast<char>(0x89 + rng() % 3);
        bytes += static_cast<char>(rng() % 64);
        break;
      case 2:
        bytes.append(rng() % 12, '\0');
        break;
      default:
        bytes += "sym_" + std::to_string(rng() % 5000) + '\0';
        break;
    }
  }
  bytes.resize(size);
  return bytes;
}

// Uniform noise over most byte values: barely compressible, but 7zz still
// chooses PPMd for it, and it fills a small heap at every order.
std::string Noise(size_t size, uint32_t seed) {
  std::mt19937 rng(seed);
  std::string bytes(size, '\0');
  for (char& c : bytes) {
    c = static_cast<char>(rng() % 160);
  }
  return bytes;
}

uint32_t Le32(const TBytes& b, size_t at) {
  return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (static_cast<uint32_t>(b[at + 3]) << 24);
}
uint16_t Le16(const TBytes& b, size_t at) { return static_cast<uint16_t>(b[at] | (b[at + 1] << 8)); }

// One entry as its local header describes it.
struct TLocalEntry {
  std::string Name;
  uint16_t Flags = 0;
  uint16_t Method = 0;
  uint32_t Crc = 0;
  uint32_t Size = 0;
  TBytes Data;  // the compressed bytes, parameter word included
};

// The local entries of an archive that 7zz wrote from files (sizes in the
// local headers, no data descriptors).
std::vector<TLocalEntry> LocalEntries(const TBytes& zip) {
  std::vector<TLocalEntry> entries;
  size_t at = 0;
  while (at + 30 <= zip.size() && Le32(zip, at) == 0x04034B50) {
    TLocalEntry e;
    e.Flags = Le16(zip, at + 6);
    e.Method = Le16(zip, at + 8);
    e.Crc = Le32(zip, at + 14);
    const uint32_t packed = Le32(zip, at + 18);
    e.Size = Le32(zip, at + 22);
    const size_t nameLength = Le16(zip, at + 26);
    const size_t data = at + 30 + nameLength + Le16(zip, at + 28);
    if (data + packed > zip.size()) break;
    e.Name.assign(zip.begin() + static_cast<ptrdiff_t>(at + 30),
                  zip.begin() + static_cast<ptrdiff_t>(at + 30 + nameLength));
    e.Data.assign(zip.begin() + static_cast<ptrdiff_t>(data),
                  zip.begin() + static_cast<ptrdiff_t>(data + packed));
    entries.push_back(std::move(e));
    at = data + packed;
  }
  return entries;
}

std::string AsString(const TMemoryDataStream& s) {
  return std::string(reinterpret_cast<const char*>(s.Data()), static_cast<size_t>(s.Size()));
}

TPpmdParameters ParametersOf(const TBytes& data) {
  TPpmdParameters p;
  EXPECT_GE(data.size(), 2u);
  EXPECT_TRUE(DecodePpmdParameterWord(Le16(data, 0), p));
  return p;
}

// Decodes a method-98 entry's data (word included) the way the zip reader
// does, but with the model's record and without the fatal-error path.
bool DecodeData(const TBytes& data, std::string& out, TPpmdStats* stats = nullptr,
                int32_t restore = -1) {
  const TPpmdParameters p = ParametersOf(data);
  TMemoryDataStream source;
  source.Write(data.data(), static_cast<int32_t>(data.size()));
  source.SetPosition(2);
  TWindowStream window(source, 2, static_cast<int64_t>(data.size()) - 2);
  TMemoryDataStream dest;
  const bool ok = PpmdDecodeStream(int64_t{p.MemoryMB} << 20, p.Order,
                                   restore < 0 ? p.Restore : restore, dest, window, stats);
  out = AsString(dest);
  return ok;
}

// Decodes through DecodeZipEntry: window, output limit and CRC included.
uint8_t DecodeThroughZipReader(const TBytes& data, uint32_t size, uint32_t crc, std::string& out) {
  TMemoryDataStream source;
  source.Write(data.data(), static_cast<int32_t>(data.size()));
  source.SetPosition(0);
  TMemoryDataStream dest;
  const uint8_t result = DecodeZipEntry(source, 0, 98, static_cast<int64_t>(data.size()), size,
                                        crc, dest);
  out = AsString(dest);
  return result;
}

bool HaveTool(const std::string& tool) {
  return std::system(("command -v " + tool + " >/dev/null 2>&1").c_str()) == 0;
}

struct TFile {
  std::string Name;
  std::string Bytes;
};

class PpmdArchiveTest : public testing::Test {
 protected:
  void SetUp() override {
    if (!HaveTool("7zz")) {
      FAIL() << "the reference tool '7zz' is missing: install the Debian package '7zip'";
    }
  }

  // Writes the files and packs them with 7zz; the archive's bytes.
  TBytes Pack(const std::string& options, const std::vector<TFile>& files) {
    std::string list;
    for (const TFile& f : files) {
      EXPECT_TRUE(dir_.WriteFile(f.Name, f.Bytes));
      list += " '" + f.Name + "'";
    }
    const std::string archive = "a" + std::to_string(++archives_) + ".zip";
    archive_ = archive;
    const std::string line = "cd '" + dir_.Path() + "' && 7zz a -tzip -bd " + options + " " +
                             archive + list + " >/dev/null 2>&1";
    const int status = std::system(line.c_str());
    EXPECT_TRUE(status != -1 && WIFEXITED(status) && WEXITSTATUS(status) == 0) << line;
    return dir_.ReadFile(archive);
  }

  // Every file is a method-98 entry (unless allowed to be stored), decodes
  // to its bytes, and then extracts the same through the pack reader. The
  // model's records are summed into stats.
  void ExpectExtracts(const TBytes& zip, const std::vector<TFile>& files, TPpmdStats* stats,
                      bool mayBeStored = false) {
    const std::vector<TLocalEntry> entries = LocalEntries(zip);
    ASSERT_EQ(entries.size(), files.size());
    bool allDecoded = true;
    for (const TLocalEntry& e : entries) {
      SCOPED_TRACE(e.Name);
      // 7zz orders the entries its own way.
      size_t i = 0;
      while (i < files.size() && files[i].Name != e.Name) ++i;
      ASSERT_LT(i, files.size()) << "an entry no file was packed as";
      if (e.Method != 98) {
        EXPECT_TRUE(mayBeStored) << "7zz stored it (method " << e.Method << ")";
        continue;
      }
      std::string out;
      TPpmdStats entryStats;
      const bool ok = DecodeData(e.Data, out, &entryStats);
      EXPECT_TRUE(ok);
      EXPECT_EQ(out.size(), files[i].Bytes.size());
      EXPECT_TRUE(out == files[i].Bytes) << "decoded bytes differ";
      allDecoded = allDecoded && ok && out == files[i].Bytes;
      if (stats != nullptr) {
        stats->Restarts += entryStats.Restarts;
        stats->CutOffs += entryStats.CutOffs;
        stats->Freezes += entryStats.Freezes;
      }
    }
    if (!allDecoded) {
      return;  // the pack reader would end the test program with a fatal error
    }
    TZipArchive archive(dir_.File16(archive_));
    ASSERT_EQ(archive.EntryNames.Count(), static_cast<int32_t>(files.size()));
    for (const TFile& f : files) {
      TMemoryDataStream target;
      ReadPackFile(archive, Utf8ToUtf16(f.Name), target);
      EXPECT_TRUE(AsString(target) == f.Bytes) << f.Name << " extracts differently";
    }
  }

  TTempDir dir_;
  std::string archive_;
  int archives_ = 0;
};

// --- Archives made by 7zz -------------------------------------------------

// A 1 MiB heap fills with this corpus at every order: the encoder restarts
// its model (default levels) or cuts it down (-mx=9) many times.
TEST_F(PpmdArchiveTest, DecodesEveryOrderWithAFullHeap) {
  const std::vector<TFile> files = {{"text.txt", Text(300000, 1)},
                                    {"noise.bin", Noise(150000, 2)},
                                    {"binary.bin", Binary(150000, 3)}};
  for (int order = 2; order <= 16; ++order) {
    for (const char* level : {"-mx=5", "-mx=9"}) {
      SCOPED_TRACE("order " + std::to_string(order) + " " + level);
      const std::string options =
          std::string(level) + " -mm=PPMd:o=" + std::to_string(order) + ":mem=1m";
      const TBytes zip = Pack(options, files);
      const std::vector<TLocalEntry> entries = LocalEntries(zip);
      ASSERT_FALSE(entries.empty());
      const TPpmdParameters p = ParametersOf(entries[0].Data);
      EXPECT_EQ(p.Order, order);
      EXPECT_EQ(p.MemoryMB, 1);
      const bool cutOff = std::string(level) == "-mx=9";
      EXPECT_EQ(p.Restore, cutOff ? kPpmdRestoreCutOff : kPpmdRestoreRestart);
      TPpmdStats stats;
      ExpectExtracts(zip, files, &stats);
      if (cutOff) {
        EXPECT_GT(stats.CutOffs, 0);
      } else {
        EXPECT_GT(stats.Restarts, 0);
        EXPECT_EQ(stats.CutOffs, 0);
      }
    }
  }
}

// Heaps of a few MiB fill at other points of the sub-allocator's life;
// deep orders in cut-off mode also restart when cutting frees too much.
TEST_F(PpmdArchiveTest, DecodesSmallHeapsThatFill) {
  const std::vector<TFile> files = {{"text.txt", Text(1200000, 4) + Binary(500000, 5)}};
  struct TCase {
    const char* options;
    bool restarts;
    bool cutOffs;
  };
  const TCase cases[] = {
      {"-mm=PPMd:o=4:mem=2m", true, false},
      {"-mm=PPMd:o=8:mem=3m", true, false},
      {"-mm=PPMd:o=16:mem=5m", true, false},
      {"-mx=9 -mm=PPMd:o=5:mem=2m", false, true},
      {"-mx=9 -mm=PPMd:o=8:mem=3m", false, true},
      {"-mx=9 -mm=PPMd:o=10:mem=2m", false, true},
      {"-mx=9 -mm=PPMd:o=16:mem=5m", false, true},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.options);
    TPpmdStats stats;
    ExpectExtracts(Pack(c.options, files), files, &stats);
    EXPECT_EQ(stats.Restarts > 0, c.restarts);
    EXPECT_EQ(stats.CutOffs > 0, c.cutOffs);
  }
}

TEST_F(PpmdArchiveTest, RestartsWhileCuttingOffWhenLittleIsLeft) {
  const std::vector<TFile> files = {
      {"mixed.bin", Text(500000, 1) + Noise(500000, 2) + Text(500000, 3)}};
  TPpmdStats stats;
  ExpectExtracts(Pack("-mx=9 -mm=PPMd:o=16:mem=1m", files), files, &stats);
  EXPECT_GT(stats.CutOffs, 0);
  EXPECT_GT(stats.Restarts, 0);
}

// 7zz sizes the heap to the data (16 times it, rounded up to a power of
// two), so large heaps need megabytes of input.
TEST_F(PpmdArchiveTest, DecodesLargeHeaps) {
  const std::vector<TFile> files = {{"text.txt", Text(3000000, 7) + Binary(1500000, 8)}};
  struct TCase {
    const char* options;
    uint16_t word;
    bool fills;
  };
  const TCase cases[] = {
      {"-mm=PPMd:o=2:mem=256m", 0x07F1, false},         // order 2, 128 MiB
      {"-mx=9 -mm=PPMd:o=16:mem=256m", 0x17FF, false},  // order 16, 128 MiB, cut-off
      {"-mm=PPMd", 0x00F7, true},                       // order 8, 16 MiB
      {"-mx=9 -mm=PPMd", 0x17FB, false},                // order 12, 128 MiB, cut-off
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.options);
    const TBytes zip = Pack(c.options, files);
    const std::vector<TLocalEntry> entries = LocalEntries(zip);
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(Le16(entries[0].Data, 0), c.word);
    TPpmdStats stats;
    ExpectExtracts(zip, files, &stats);
    EXPECT_EQ(stats.Restarts + stats.CutOffs > 0, c.fills);
  }
}

// While the heap does not fill its size changes nothing, so 7zz's stream of
// a 16 MiB heap decodes the same with the largest one (word 0x0FF1 is
// order 2, 256 MiB, restart).
TEST_F(PpmdArchiveTest, DecodesWithTheLargestHeap) {
  const std::vector<TFile> files = {{"text.txt", Text(300000, 23)}};
  const std::vector<TLocalEntry> entries = LocalEntries(Pack("-mm=PPMd:o=2:mem=16m", files));
  ASSERT_EQ(entries.size(), 1u);
  TBytes data = entries[0].Data;
  data[0] = 0xF1;
  data[1] = 0x0F;
  const TPpmdParameters p = ParametersOf(data);
  EXPECT_EQ(p.MemoryMB, 256);
  EXPECT_EQ(p.Order, 2);
  EXPECT_EQ(p.Restore, kPpmdRestoreRestart);
  std::string out;
  EXPECT_EQ(DecodeThroughZipReader(data, entries[0].Size, entries[0].Crc, out), kDecodeOk);
  EXPECT_TRUE(out == files[0].Bytes);
}

// 7zz stores empty and tiny files; from about ten bytes on it writes PPMd.
TEST_F(PpmdArchiveTest, DecodesTheSmallestEntries) {
  const std::vector<TFile> ppmd = {{"a10.txt", std::string(10, 'a')},
                                   {"a11.txt", std::string(11, 'a')},
                                   {"ab.txt", "abababababababababab"},
                                   {"t48.txt", Text(48, 9)},
                                   {"t200.txt", Text(200, 10)}};
  const TBytes zip = Pack("-mm=PPMd", ppmd);
  for (const TLocalEntry& e : LocalEntries(zip)) {
    EXPECT_EQ(e.Method, 98) << e.Name;
  }
  ExpectExtracts(zip, ppmd, nullptr);

  const std::vector<TFile> tiny = {{"empty.txt", ""}, {"one.txt", "x"}, {"nine.txt", "aaaaaaaaa"}};
  ExpectExtracts(Pack("-mm=PPMd", tiny), tiny, nullptr, true);
}

// Output of exactly two blocks: two full writes, then a final one of 0
// bytes, which writes nothing.
TEST_F(PpmdArchiveTest, EndsOnABlockBoundary) {
  const std::vector<TFile> files = {{"block.txt", Text(131072, 11)}};
  const TBytes zip = Pack("-mm=PPMd:o=6:mem=16m", files);
  ExpectExtracts(zip, files, nullptr);
  const std::vector<TLocalEntry> entries = LocalEntries(zip);
  ASSERT_EQ(entries.size(), 1u);
  const TPpmdParameters p = ParametersOf(entries[0].Data);
  TMemoryDataStream source;
  source.Write(entries[0].Data.data() + 2, static_cast<int32_t>(entries[0].Data.size() - 2));
  source.SetPosition(0);
  TFakeStream dest;
  EXPECT_TRUE(PpmdDecodeStream(int64_t{p.MemoryMB} << 20, p.Order, p.Restore, dest, source));
  EXPECT_EQ(dest.Data().size(), 131072u);
  EXPECT_EQ(dest.Calls(TFakeOp::kWrite), 2);
}

// Nothing makes freeze streams; while the heap does not fill, the restore
// method is never consulted, so such a stream decodes the same with it.
TEST_F(PpmdArchiveTest, FreezeDecodesLikeRestartWhileTheHeapHasRoom) {
  const std::vector<TFile> files = {{"text.txt", Text(20000, 12)}};
  for (const char* options : {"-mm=PPMd:o=6:mem=16m", "-mm=PPMd:o=16:mem=1m"}) {
    SCOPED_TRACE(options);
    const std::vector<TLocalEntry> entries = LocalEntries(Pack(options, files));
    ASSERT_EQ(entries.size(), 1u);
    TBytes frozen = entries[0].Data;
    frozen[1] = static_cast<uint8_t>((frozen[1] & 0x0F) | 0x20);
    EXPECT_EQ(ParametersOf(frozen).Restore, kPpmdRestoreFreeze);
    std::string out;
    TPpmdStats stats;
    EXPECT_TRUE(DecodeData(frozen, out, &stats));
    EXPECT_TRUE(out == files[0].Bytes);
    EXPECT_EQ(stats.Freezes, 0);
    EXPECT_EQ(DecodeThroughZipReader(frozen, entries[0].Size, entries[0].Crc, out), kDecodeOk);
  }
  // Word 0x200F: order 16, 1 MiB, freeze.
  const std::vector<TLocalEntry> entries = LocalEntries(Pack("-mm=PPMd:o=16:mem=1m", files));
  ASSERT_EQ(entries.size(), 1u);
  TBytes frozen = entries[0].Data;
  frozen[0] = 0x0F;
  frozen[1] = 0x20;
  std::string out;
  EXPECT_EQ(DecodeThroughZipReader(frozen, entries[0].Size, entries[0].Crc, out), kDecodeOk);
}

// A frozen model keeps decoding after the heap fills; the data comes from a
// restarting encoder, so it goes wrong, but it must end cleanly.
TEST_F(PpmdArchiveTest, FreezeSurvivesAFullHeap) {
  const std::vector<TFile> files = {{"mixed.bin", Text(400000, 13) + Noise(400000, 14)}};
  for (const char* options : {"-mm=PPMd:o=4:mem=1m", "-mm=PPMd:o=16:mem=1m"}) {
    SCOPED_TRACE(options);
    const std::vector<TLocalEntry> entries = LocalEntries(Pack(options, files));
    ASSERT_EQ(entries.size(), 1u);
    std::string out;
    TPpmdStats stats;
    DecodeData(entries[0].Data, out, &stats, kPpmdRestoreFreeze);
    EXPECT_EQ(stats.Freezes, 1);
    EXPECT_LE(out.size(), 64u * files[0].Bytes.size());
  }
}

// Output past the declared size stops the decode with a failure.
TEST_F(PpmdArchiveTest, FailsOnOutputBeyondTheDeclaredSize) {
  const std::vector<TFile> files = {{"text.txt", Text(150000, 15)}};
  const std::vector<TLocalEntry> entries = LocalEntries(Pack("-mm=PPMd", files));
  ASSERT_EQ(entries.size(), 1u);
  std::string out;
  EXPECT_EQ(DecodeThroughZipReader(entries[0].Data, entries[0].Size, entries[0].Crc, out),
            kDecodeOk);
  EXPECT_EQ(DecodeThroughZipReader(entries[0].Data, entries[0].Size - 1, entries[0].Crc, out),
            kDecodeFailed);
  EXPECT_EQ(DecodeThroughZipReader(entries[0].Data, entries[0].Size, entries[0].Crc ^ 1, out),
            kDecodeCrcMismatch);
}

// The dispatch hands the declared size on: the first byte beyond it stops
// the decode, long before the rest of the input is read, also at a block
// boundary; the declared size itself is no failure.
TEST_F(PpmdArchiveTest, StopsAtOnceAtTheDeclaredSize) {
  const std::string text = Text(200000, 24);
  const std::vector<TLocalEntry> entries = LocalEntries(Pack("-mm=PPMd:o=6:mem=16m", {{"t.txt", text}}));
  ASSERT_EQ(entries.size(), 1u);
  const TBytes& data = entries[0].Data;
  for (const int64_t declared : {int64_t{0}, int64_t{1000}, int64_t{65536}, int64_t{131072},
                                 static_cast<int64_t>(text.size())}) {
    SCOPED_TRACE(declared);
    TMemoryDataStream source;
    source.Write(data.data(), static_cast<int32_t>(data.size()));
    source.SetPosition(0);
    TFakeStream dest;
    const bool whole = declared == static_cast<int64_t>(text.size());
    EXPECT_EQ(DecodeByMethod(source, dest, 98, static_cast<int64_t>(data.size()), declared, 0),
              whole ? kDecodeOk : kDecodeFailed);
    EXPECT_TRUE(std::string(dest.Data().begin(), dest.Data().end()) ==
                text.substr(0, static_cast<size_t>(declared)));
    int64_t read = 0;
    ASSERT_TRUE(source.GetPosition(read));
    if (!whole) {
      // The input read is about what the declared bytes take.
      EXPECT_LT(read, 2 + static_cast<int64_t>(data.size()) * (declared + 16384) /
                              static_cast<int64_t>(text.size()));
    }
  }
}

// --- Damaged streams --------------------------------------------------------

class PpmdStreamTest : public PpmdArchiveTest {
 protected:
  // One entry of 7zz's: its data and what it decodes to.
  TLocalEntry Entry(const std::string& options, const std::string& bytes) {
    const std::vector<TLocalEntry> entries = LocalEntries(Pack(options, {{"f.bin", bytes}}));
    EXPECT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries.empty() ? 0 : entries[0].Method, 98);
    return entries.empty() ? TLocalEntry{} : entries[0];
  }
};

// The word is read by the dispatch, once; bad words fail before the decoder
// takes memory or another byte.
TEST_F(PpmdStreamTest, RefusesBadParameterWords) {
  struct TCase {
    std::vector<uint8_t> data;
  };
  const TCase cases[] = {
      {{0x00, 0x00, 0x12, 0x34}},  // order 1
      {{0xF0, 0x0F, 0x12, 0x34}},  // order 1, 256 MiB
      {{0x05, 0x30, 0x12, 0x34}},  // restore 3
      {{0xFF, 0xFF, 0x12, 0x34}},  // restore 15
      {{0x05}},                    // no whole word
      {{}},
  };
  for (const TCase& c : cases) {
    TFakeStream source(c.data);
    TMemoryDataStream dest;
    EXPECT_EQ(DecodeByMethod(source, dest, 98, static_cast<int64_t>(c.data.size()), 100, 0),
              kDecodeFailed);
    EXPECT_LE(source.Position(), 2);
    EXPECT_EQ(dest.Size(), 0);
  }
  // An entry too short for its word reads nothing of the bytes after it,
  // even when they would make a valid word.
  for (const int64_t compressedSize : {0, 1}) {
    TFakeStream source({0x05, 0x00, 0x12, 0x34, 0x56, 0x78});
    TMemoryDataStream dest;
    EXPECT_EQ(DecodeByMethod(source, dest, 98, compressedSize, 100, 0), kDecodeFailed);
    EXPECT_LE(source.Position(), compressedSize);
  }
  // Out-of-range parameters given directly read nothing.
  struct TDirect {
    int32_t memoryMB, order, restore;
  };
  for (const TDirect& d : {TDirect{0, 6, 0}, TDirect{257, 6, 0}, TDirect{1, 1, 0},
                           TDirect{1, 17, 0}, TDirect{1, 6, 3}, TDirect{1, 6, -1}}) {
    TFakeStream source({1, 2, 3, 4, 5, 6});
    TMemoryDataStream dest;
    EXPECT_FALSE(DecodePpmdEntry(d.memoryMB, d.order, d.restore, source, dest, 8));
    EXPECT_EQ(source.Calls(TFakeOp::kRead), 0);
  }
}

// Every cut of the stream before its last byte fails (the end mark needs
// every byte); the whole stream decodes.
TEST_F(PpmdStreamTest, FailsOnTruncationAtEveryByte) {
  const std::string text = Text(3000, 16);
  const TLocalEntry e = Entry("-mm=PPMd:o=6:mem=1m", text);
  ASSERT_GT(e.Data.size(), 100u);
  const TPpmdParameters p = ParametersOf(e.Data);
  for (size_t length = 2; length <= e.Data.size(); ++length) {
    TMemoryDataStream source;
    source.Write(e.Data.data(), static_cast<int32_t>(e.Data.size()));
    source.SetPosition(2);
    TMemoryDataStream dest;
    const bool ok = DecodePpmdEntry(p.MemoryMB, p.Order, p.Restore, source, dest,
                                    static_cast<int64_t>(length));
    EXPECT_EQ(ok, length == e.Data.size()) << "compressed size " << length;
    // Failures write nothing: the output stays within its first block.
    EXPECT_EQ(dest.Size(), ok ? static_cast<int32_t>(text.size()) : 0);
  }
}

// Whole blocks written before the data ends stay in the destination.
TEST_F(PpmdStreamTest, KeepsTheBlocksWrittenBeforeTheDataEnds) {
  const std::string text = Text(400000, 17);
  const TLocalEntry e = Entry("-mm=PPMd:o=6:mem=8m", text);
  TBytes cut(e.Data.begin(), e.Data.begin() + static_cast<ptrdiff_t>(e.Data.size() / 2));
  std::string out;
  EXPECT_FALSE(DecodeData(cut, out));
  EXPECT_GT(out.size(), 0u);
  EXPECT_EQ(out.size() % 65536, 0u);
  EXPECT_TRUE(text.compare(0, out.size(), out) == 0);
}

// The decoder stops at the end mark: bytes after it are never read.
TEST_F(PpmdStreamTest, ReadsNothingAfterTheEndMark) {
  const std::string text = Text(20000, 18);
  const TLocalEntry e = Entry("-mm=PPMd:o=8:mem=4m", text);
  const TPpmdParameters p = ParametersOf(e.Data);
  TBytes padded(e.Data.begin() + 2, e.Data.end());
  padded.insert(padded.end(), 100, 0x5A);
  TMemoryDataStream source;
  source.Write(padded.data(), static_cast<int32_t>(padded.size()));
  source.SetPosition(0);
  TMemoryDataStream dest;
  EXPECT_TRUE(PpmdDecodeStream(int64_t{p.MemoryMB} << 20, p.Order, p.Restore, dest, source));
  EXPECT_EQ(source.Position(), static_cast<int64_t>(e.Data.size() - 2));
  EXPECT_TRUE(AsString(dest) == text);
}

// A code at or above the total of its context is damage, not an escape;
// the first symbol of an all-ones stream is such a code.
TEST_F(PpmdStreamTest, FailsOnACountBeyondTheTotal) {
  for (uint8_t fill : {0xFF, 0xFE}) {
    TBytes data = {0x05, 0x00};
    data.insert(data.end(), 64, fill);
    std::string out;
    TPpmdStats stats;
    EXPECT_FALSE(DecodeData(data, out, &stats));
    EXPECT_TRUE(out.empty());
  }
}

TEST_F(PpmdStreamTest, FailsWhenAWriteFails) {
  const std::string text = Text(200000, 19);
  const TLocalEntry e = Entry("-mm=PPMd:o=6:mem=8m", text);
  const TPpmdParameters p = ParametersOf(e.Data);
  for (int failing : {1, 2, 4}) {
    TMemoryDataStream source;
    source.Write(e.Data.data() + 2, static_cast<int32_t>(e.Data.size() - 2));
    source.SetPosition(0);
    TFakeStream dest;
    dest.FailWrite(failing);
    EXPECT_FALSE(PpmdDecodeStream(int64_t{p.MemoryMB} << 20, p.Order, p.Restore, dest, source))
        << "write " << failing;
    EXPECT_EQ(dest.Calls(TFakeOp::kWrite), failing);
  }
}

// Flipped bytes and garbage tails make the decode fail or give other
// bytes, which the CRC-32 catches; it never crashes or runs away.
TEST_F(PpmdStreamTest, SurvivesDamagedBytes) {
  const std::string text = Text(30000, 20) + Binary(10000, 21);
  for (const char* options : {"-mm=PPMd:o=4:mem=1m", "-mx=9 -mm=PPMd:o=16:mem=1m"}) {
    SCOPED_TRACE(options);
    const TLocalEntry e = Entry(options, text);
    std::mt19937 rng(22);
    for (size_t at = 2; at < e.Data.size(); at += 1 + e.Data.size() / 300) {
      TBytes damaged = e.Data;
      damaged[at] ^= static_cast<uint8_t>(1 + rng() % 255);
      std::string out;
      const uint8_t result = DecodeThroughZipReader(damaged, e.Size, e.Crc, out);
      EXPECT_TRUE(result == kDecodeFailed || result == kDecodeCrcMismatch ||
                  (result == kDecodeOk && out == text))
          << "byte " << at << " result " << int(result);
      // Without the size limit the output stays bounded by the input.
      std::string unlimited;
      DecodeData(damaged, unlimited);
      EXPECT_LE(unlimited.size(), 4096 * damaged.size());
    }
    // Garbage after a valid start.
    TBytes tail(e.Data.begin(), e.Data.begin() + static_cast<ptrdiff_t>(e.Data.size() / 3));
    for (int i = 0; i < 2000; ++i) tail.push_back(static_cast<uint8_t>(rng()));
    std::string out;
    const uint8_t result = DecodeThroughZipReader(tail, e.Size, e.Crc, out);
    EXPECT_NE(result, kDecodeOk);
  }
}

}  // namespace
