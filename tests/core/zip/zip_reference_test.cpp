// Archives written at test time by outside tools open and extract byte-exact.
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/lists/utf16_string.h"
#include "core/lists/utf8.h"
#include "core/streams/memory_stream.h"
#include "core/zip/pack_file.h"
#include "core/zip/zip_archive.h"
#include "tests/support/temp_dir.h"

namespace {

// The shell's own `command -v` does the lookup, so the answer matches what RunTool can start. The
// name goes in unquoted and must be one plain word.
bool HaveTool(const std::string& tool) {
  return std::system(("command -v " + tool + " >/dev/null 2>&1").c_str()) == 0;
}

// Runs a shell command in dir; true when it exits with 0.
bool RunTool(const TTempDir& dir, const std::string& command) {
  // The braces make the redirection cover a whole pipeline, and && skips the command when cd
  // fails. A pipeline reports the status of its last command: in "zip ... | cat > piped.zip" that
  // is cat's, so a failing zip shows up only when the archive is checked.
  const std::string line = "cd '" + dir.Path() + "' && { " + command + "; } >/dev/null 2>&1";
  const int status = std::system(line.c_str());
  // WEXITSTATUS has a meaning only after a normal exit, so a failed start (-1) and death by a
  // signal are ruled out first.
  return status != -1 && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Repeatable, compressible text: the same size and seed give the same bytes on each run. The
// unsigned state wraps modulo 2^32, and the word comes from bits 16 and up because the low bits of
// such a generator repeat quickly. Seed 1 gives state 1103527590, whose upper half 16838 leaves 2
// modulo 12, so the text starts with "wolf ".
std::string Text(size_t size, uint32_t seed) {
  static const char* const kWords[] = {"egg",   "chute", "wolf",  "basket", "segment", "lcd",
                                       "score", "miss",  "alarm", "game",   "time",    "\n"};
  std::string text;
  uint32_t state = seed;
  while (text.size() < size) {
    state = state * 1103515245u + 12345u;
    text += kWords[(state >> 16) % 12];
    text += ' ';
  }
  // The loop stops at or past the size, so the last word may be cut to make the length exact.
  text.resize(size);
  return text;
}

// A picture-like file: flat areas and gradients, as segment sheets have.
std::string Picture(int width, int height) {
  std::string bytes = "BM";
  // Nothing past the two signature letters is filled in; the header is just 54 bytes of padding,
  // as the tests compare bytes and decode no picture. 160 by 120 gives 54 + 160 * 120 * 4 = 76854
  // bytes.
  bytes.resize(54, '\0');
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      // Blocks of 8 by 8 pixels whose column and row add up to a multiple of 5 are black, which
      // forms diagonals. At x = 88, y = 0 and width 160 the sum is 11, so the pixel is 255, 88 *
      // 255 / 160 = 140, 0, 0.
      const bool ink = ((x / 8) + (y / 8)) % 5 == 0;
      bytes += static_cast<char>(ink ? 0 : 255);
      bytes += static_cast<char>(ink ? 0 : (x * 255 / width));
      bytes += static_cast<char>(ink ? 0 : (y * 255 / height));
      bytes += '\0';
    }
  }
  return bytes;
}

// Xorshift bytes, which a compressor can hardly shrink. The start value must not be 0, since zero
// would stay zero through all three shifts.
std::string Noise(size_t size) {
  std::string bytes(size, '\0');
  uint32_t state = 12345;
  for (char& c : bytes) {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    c = static_cast<char>(state);
  }
  return bytes;
}

// The source files, by the name they have on disk and in the archives.
class ZipReferenceTest : public testing::Test {
 protected:
  void SetUp() override {
    // The sizes and contents pick out different paths: long runs, matches over a large text, an
    // entry of no bytes, a name with a directory, and 70000 incompressible bytes, more than the
    // 65535 that one stored deflate block can hold.
    files_ = {
        {"text.txt", Text(300000, 1)},
        {"pic.bmp", Picture(160, 120)},
        {"zeros.bin", std::string(300000, '\0')},
        {"noise.bin", Noise(70000)},
        {"empty.txt", ""},
        {"sub/deep.txt", Text(9000, 2)},
    };
    ASSERT_EQ(std::system(("mkdir -p '" + dir_.Path() + "/sub'").c_str()), 0);
    for (const auto& [name, bytes] : files_) {
      ASSERT_TRUE(dir_.WriteFile(name, bytes));
    }
  }

  // A missing tool counts as a failure, not a skip. FAIL returns from this helper alone; the test
  // itself ends at its first ASSERT_TRUE on RunTool.
  void RequireTool(const std::string& tool, const std::string& package) {
    if (!HaveTool(tool)) {
      FAIL() << "the reference tool '" << tool << "' is missing: install the Debian package '"
             << package << "'";
    }
  }

  // Each name brings its own leading blank and quotes, so the list can be appended straight to a
  // command.
  std::string FileList() const {
    std::string list;
    for (const auto& [name, bytes] : files_) {
      list += " '" + name + "'";
    }
    return list;
  }

  // Every listed name extracts to the bytes of its source.
  void ExpectArchiveHolds(const std::string& archiveName,
                          const std::map<std::string, std::string>& expected) {
    SCOPED_TRACE(archiveName);
    ASSERT_TRUE(dir_.Exists(archiveName)) << "the tool wrote no archive";
    TZipArchive archive(dir_.File16(archiveName));
    // Counts instead of a plain set, so that a name listed twice is caught.
    std::map<std::u16string, int> listed;
    for (int32_t i = 0; i < archive.EntryNames.Count(); ++i) {
      listed[archive.EntryNames.Get(i)]++;
    }
    // Must come before the loop, because listed[upper] inserts a zero entry for a missing name and
    // would change the size.
    EXPECT_EQ(listed.size(), expected.size());
    for (const auto& [name, bytes] : expected) {
      // The archive is expected to list names in upper case, "SUB/DEEP.TXT" for "sub/deep.txt",
      // while the extraction below asks for the name as written and so also tests that lookup
      // ignores case.
      const std::u16string upper = Utf16UpperCase(Utf8ToUtf16(name));
      EXPECT_EQ(listed[upper], 1) << name;
      if (listed[upper] == 0) {
        continue;  // extracting it would end the test program
      }
      TMemoryDataStream target;
      ReadPackFile(archive, Utf8ToUtf16(name), target);
      EXPECT_EQ(target.Size(), static_cast<int32_t>(bytes.size())) << name;
      // Compared inside EXPECT_TRUE so that a mismatch prints the name and not up to 300000 bytes
      // of content.
      EXPECT_TRUE(std::string(reinterpret_cast<const char*>(target.Data()),
                              static_cast<size_t>(target.Size())) == bytes)
          << name << " differs";
    }
  }

  void ExpectAllFiles(const std::string& archiveName) { ExpectArchiveHolds(archiveName, files_); }

  // The general purpose flags of the first local header.
  uint16_t FirstLocalFlags(const std::string& archiveName) const {
    const std::vector<uint8_t> bytes = dir_.ReadFile(archiveName);
    // The fixed part of a local header is 30 bytes, with the flags little-endian at offset 6:
    // bytes 08 00 read as 0x0008. A shorter file yields 0, which fails the bit 3 checks.
    return bytes.size() < 30 ? 0 : static_cast<uint16_t>(bytes[6] | (bytes[7] << 8));
  }
  // The method in the local header of the named entry; -1 when none is found.
  int LocalMethodOf(const std::string& archiveName, const std::string& entryName) const {
    const std::vector<uint8_t> bytes = dir_.ReadFile(archiveName);
    const std::string text(bytes.begin(), bytes.end());
    for (size_t at = text.find("PK\x03\x04"); at != std::string::npos;
         at = text.find("PK\x03\x04", at + 1)) {
      // The signature can also turn up by chance inside entry data, so a hit counts only if the
      // name follows at offset 30. The length test comes first and keeps the reads at offsets 8
      // and 9 inside the file.
      if (at + 30 + entryName.size() <= text.size() &&
          text.compare(at + 30, entryName.size(), entryName) == 0) {
        return bytes[at + 8] | (bytes[at + 9] << 8);
      }
    }
    return -1;
  }
  bool HasZip64EndRecord(const std::string& archiveName) const {
    const std::vector<uint8_t> bytes = dir_.ReadFile(archiveName);
    const std::string text(bytes.begin(), bytes.end());
    return text.find(std::string("PK\x06\x06", 4)) != std::string::npos;
  }

  TTempDir dir_;
  std::map<std::string, std::string> files_;
};

}  // namespace

TEST_F(ZipReferenceTest, InfoZipArchives) {
  RequireTool("zip", "zip");
  for (const char* level : {"-0", "-1", "-6", "-9"}) {
    const std::string name = std::string("iz") + level + ".zip";
    ASSERT_TRUE(RunTool(dir_, std::string("zip -q ") + level + " " + name + FileList()));
    ExpectAllFiles(name);
  }
  // Recursing adds a directory entry, which the list leaves out.
  ASSERT_TRUE(RunTool(dir_, "zip -q -r -9 tree.zip sub"));
  ExpectArchiveHolds("tree.zip", {{"sub/deep.txt", files_["sub/deep.txt"]}});
}

TEST_F(ZipReferenceTest, InfoZipZip64FieldsPipesAndDataDescriptors) {
  RequireTool("zip", "zip");
  ASSERT_TRUE(RunTool(dir_, "zip -q -0 -fz z64stored.zip" + FileList()));
  // Small files need no zip64 records, so this proves that -fz took effect and the extraction
  // really meets them.
  EXPECT_TRUE(HasZip64EndRecord("z64stored.zip"));
  ExpectAllFiles("z64stored.zip");
  ASSERT_TRUE(RunTool(dir_, "zip -q -9 -fz z64deflate.zip" + FileList()));
  ExpectAllFiles("z64deflate.zip");

  // Input from a pipe: one entry named "-", with zip64 fields in its local header.
  ASSERT_TRUE(RunTool(dir_, "cat text.txt | zip -q stdin.zip -"));
  ExpectArchiveHolds("stdin.zip", {{"-", files_["text.txt"]}});

  // Output to a pipe: sizes and CRC follow the data (flag bit 3).
  ASSERT_TRUE(RunTool(dir_, "zip -q -6 -" + FileList() + " | cat > piped.zip"));
  // zip cannot seek back in a pipe to fill in the header, hence the flag. Without this check the
  // test could pass on an ordinary archive.
  EXPECT_NE(FirstLocalFlags("piped.zip") & 0x0008, 0);
  ExpectAllFiles("piped.zip");
}

TEST_F(ZipReferenceTest, SevenZipArchives) {
  RequireTool("7zz", "7zip");
  const struct {
    const char* name;
    const char* options;
    int method;  // of text.txt
  } cases[] = {
      {"s7copy.zip", "-mm=Copy", 0},          {"s7deflate1.zip", "-mm=Deflate -mx=1", 8},
      {"s7deflate5.zip", "-mm=Deflate -mx=5", 8}, {"s7deflate9.zip", "-mm=Deflate -mx=9", 8},
      {"s7d64_1.zip", "-mm=Deflate64 -mx=1", 9},  {"s7d64_9.zip", "-mm=Deflate64 -mx=9", 9},
  };
  for (const auto& c : cases) {
    ASSERT_TRUE(RunTool(dir_, std::string("7zz a -tzip -bd ") + c.options + " " + c.name + FileList()))
        << c.name;
    // Shows that 7zz used the method asked for; otherwise a Deflate64 case could pass without its
    // decoder ever running.
    EXPECT_EQ(LocalMethodOf(c.name, "text.txt"), c.method) << c.name;
    ExpectAllFiles(c.name);
  }
}

TEST_F(ZipReferenceTest, PythonZipfileArchives) {
  RequireTool("python3", "python3");
  const std::string script = R"PY(
import sys, zipfile, io
files = sys.argv[1:]
def write(target, method, level=None):
    with zipfile.ZipFile(target, 'w', compression=method, compresslevel=level) as z:
        for f in files:
            z.write(f)
        z.writestr('caf\u00e9/\u65e5\u672c.txt', 'utf-8 names ' * 50)
write('py_stored.zip', zipfile.ZIP_STORED)
for level in (0, 1, 9):
    write('py_deflate%d.zip' % level, zipfile.ZIP_DEFLATED, level)
class Unseekable(io.RawIOBase):
    def __init__(self, f): self.f = f
    def writable(self): return True
    def write(self, b): return self.f.write(b)
with open('py_stream.zip', 'wb') as out:
    write(Unseekable(out), zipfile.ZIP_DEFLATED, 6)
)PY";
  ASSERT_TRUE(dir_.WriteFile("make.py", script));
  ASSERT_TRUE(RunTool(dir_, "python3 make.py" + FileList()));
  std::map<std::string, std::string> expected = files_;
  std::string utf8Text;
  for (int i = 0; i < 50; ++i) {
    utf8Text += "utf-8 names ";
  }
  expected["caf\xc3\xa9/\xe6\x97\xa5\xe6\x9c\xac.txt"] = utf8Text;
  for (const char* name :
       {"py_stored.zip", "py_deflate0.zip", "py_deflate1.zip", "py_deflate9.zip", "py_stream.zip"}) {
    ExpectArchiveHolds(name, expected);
  }
  EXPECT_NE(FirstLocalFlags("py_stream.zip") & 0x0008, 0);
}
