/*
 * Checks how entries are found and extracted from a pack, and which fatal error each kind of
 * failure ends in. The fixture writes a fresh pack of good and deliberately damaged entries into a
 * temporary directory before each test and opens it. Tests that expect success go through Extract,
 * while fatal errors run under EXPECT_EXIT, which executes the call in a child process and matches
 * its exit code and error output. A last test, independent of the pack, covers copying string
 * lists.
 */
#include "core/zip/pack_file.h"

#include <memory>
#include <stdexcept>
#include <string>

#include <gtest/gtest.h>

#include "core/streams/memory_stream.h"
#include "tests/support/death_test_text.h"
#include "tests/support/temp_dir.h"
#include "tests/support/zip_builder.h"

namespace {

// Takes the whole buffer whatever the current position, so it also shows bytes that were there
// before an extraction.
std::string Contents(const TMemoryDataStream& stream) {
  return std::string(reinterpret_cast<const char*>(stream.Data()),
                     static_cast<size_t>(stream.Size()));
}

// A pack with the cases of interest, written once per test.
class PackFileTest : public testing::Test {
 protected:
  void SetUp() override {
    TZipBuilder builder;
    builder.AddStored("Data/Pic.bmp", "BM picture");
    builder.AddStored("dir/", "");
    builder.AddStored("README", "read me");
    // The two copies differ in case, method and text, so a lookup that picks the wrong one shows
    // in the result.
    builder.AddStored("dup.txt", "first copy");
    builder.AddDeflated("DUP.TXT", "second copy");
    // The Add calls return the entry, whose fields can be overwritten until Finish builds the
    // bytes.
    builder.AddDeflated("sub/bad.txt", "bad crc").Crc = 1;
    builder.AddStored("badlocal.bin", "unreachable").BadLocalSignature = true;
    builder.AddStored("enc.txt", "secret").Flags = 0x0001;
    builder.AddStored("m6.bin", "implode").Method = 6;
    builder.AddDeflated("text.txt", std::string(50000, 't'));
    ASSERT_TRUE(dir_.WriteFile("pack.ovk", builder.Finish()));
    archive_ = std::make_unique<TZipArchive>(dir_.File16("pack.ovk"));
  }

  // Also checks that each successful extraction leaves the target at position 0.
  std::string Extract(std::u16string_view name) {
    TMemoryDataStream target;
    ExtractPackFile(*archive_, name, target);
    EXPECT_EQ(target.Position(), 0);
    return Contents(target);
  }

  // Declared before archive_, so it is destroyed after it and the directory outlives the archive
  // object.
  TTempDir dir_;
  std::unique_ptr<TZipArchive> archive_;
};

// Refuses every write, the way a broken target stream might.
class TThrowingStream final : public TMemoryDataStream {
 public:
  // Both ways of writing throw, so the test does not depend on which one the extraction uses.
  int32_t Write(const void*, int32_t) override { throw std::runtime_error("target broke"); }
  bool WriteByte(uint8_t) override { throw std::runtime_error("target broke"); }
};

}  // namespace

TEST_F(PackFileTest, FindsEntriesWithoutRegardToCaseOrSeparator) {
  EXPECT_EQ(Extract(u"data/pic.BMP"), "BM picture");
  EXPECT_EQ(Extract(u"data\\pic.bmp"), "BM picture");
  EXPECT_EQ(Extract(u"readme"), "read me");
  EXPECT_EQ(Extract(u"TEXT.TXT"), std::string(50000, 't'));
  // The first of two entries with one name wins.
  EXPECT_EQ(Extract(u"Dup.Txt"), "first copy");
}

TEST_F(PackFileTest, AppendsToTheTargetAndRewindsIt) {
  TMemoryDataStream target;
  ASSERT_EQ(target.Write("0123456789", 10), 10);
  // The target stands at position 10 here, so the entry must land behind the digits rather than
  // replace them.
  ReadPackFile(*archive_, u"README", target);
  EXPECT_EQ(target.Position(), 0);
  EXPECT_EQ(Contents(target), "0123456789read me");
}

// The message names the entry; the pack that lacks it follows on a second
// line.
TEST_F(PackFileTest, MissingEntryIsFatalError13WithTheNameAsGivenAndThePack) {
  // Ends the expected pattern with the pack's path on its own line; the $ rules out any further
  // output.
  const std::string pack = "\n" + Escaped(dir_.File("pack.ovk")) + "\n$";
  TMemoryDataStream target;
  EXPECT_EXIT(ExtractPackFile(*archive_, u"data/None.bmp", target), testing::ExitedWithCode(1),
              "^Error: File not found in zip-archive data/None\\.bmp" + pack);
  // A directory is no file, and ReadPackFile passes error 13 on unchanged.
  EXPECT_EXIT(ReadPackFile(*archive_, u"dir", target), testing::ExitedWithCode(1),
              "^Error: File not found in zip-archive dir" + pack);
  // Even the exact name stored in the pack, slash included, is reported as missing.
  EXPECT_EXIT(ReadPackFile(*archive_, u"dir/", target), testing::ExitedWithCode(1),
              "^Error: File not found in zip-archive dir/" + pack);
  // Built outside EXPECT_EXIT, so opening a pack that does not exist must not fail by itself; the
  // error comes with the first read.
  TZipArchive missing(dir_.File16("missing.ovk"));
  EXPECT_EXIT(
      ReadPackFile(missing, u"README", target), testing::ExitedWithCode(1),
      "^Error: File not found in zip-archive README\n" + Escaped(dir_.File("missing.ovk")) + "\n$");
}

TEST_F(PackFileTest, UndecodableEntryIsFatalError1WithTheUpperCasedNameAndThePack) {
  // shown is a regular expression: four backslashes in the source match one in the message, so the
  // slash in sub/Bad.txt is expected back as a backslash.
  const struct {
    std::u16string name;
    const char* shown;
  } cases[] = {
      {u"sub/Bad.txt", "SUB\\\\BAD\\.TXT"},    // CRC mismatch
      {u"badlocal.bin", "BADLOCAL\\.BIN"},    // local header unusable
      {u"enc.txt", "ENC\\.TXT"},              // encrypted
      {u"m6.bin", "M6\\.BIN"},                // unsupported method
  };
  for (const auto& c : cases) {
    TMemoryDataStream target;
    EXPECT_EXIT(ReadPackFile(*archive_, c.name, target), testing::ExitedWithCode(1),
                std::string("^Error: Cannot unpack file ") + c.shown + "\n" +
                    Escaped(dir_.File("pack.ovk")) + "\n$");
  }
}

TEST_F(PackFileTest, ExceptionsBecomeFatalError1WithTheNameAsGivenAndThePack) {
  TThrowingStream target;
  // ExtractPackFile lets the exception through; ReadPackFile below turns the same one into the
  // fatal error, with the name in the caller's case.
  EXPECT_THROW(ExtractPackFile(*archive_, u"README", target), std::runtime_error);
  EXPECT_EXIT(ReadPackFile(*archive_, u"readme", target), testing::ExitedWithCode(1),
              "^Error: Cannot unpack file readme\n" + Escaped(dir_.File("pack.ovk")) + "\n$");
}

TEST_F(PackFileTest, EveryExtractionOpensThePackAgain) {
  TZipBuilder replaced;
  replaced.AddStored("README", "new text");
  // archive_ was opened on the old pack in SetUp, so the new text can only appear if the file is
  // read again.
  ASSERT_TRUE(dir_.WriteFile("pack.ovk", replaced.Finish()));
  EXPECT_EQ(Extract(u"README"), "new text");
}

TEST(AssignStringListTest, CopiesStringsAndObjects) {
  TUnicodeStringList source;
  int marker = 0;
  source.Add(u"A");
  source.AddObject(u"B", &marker);
  TUnicodeStringList dest;
  // Must be gone afterwards: the copy replaces the list rather than adding to it.
  dest.Add(u"old");
  AssignStringList(dest, source);
  ASSERT_EQ(dest.Count(), 2);
  EXPECT_EQ(dest.Get(0), u"A");
  EXPECT_EQ(dest.Get(1), u"B");
  EXPECT_EQ(dest.GetObject(1), &marker);
  // Zero means that any update begun during the copy was also ended.
  EXPECT_EQ(dest.UpdateCount(), 0);
  // Assigning a list to itself must not clear it before copying.
  AssignStringList(dest, dest);
  EXPECT_EQ(dest.Count(), 2);
}
