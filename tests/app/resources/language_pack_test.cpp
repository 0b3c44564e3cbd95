/*
 * Builds small zip packs in a temporary directory, opens them as TLanguagePack and checks the
 * fields taken from the strings file and the entry list. gtest makes a new fixture for each test,
 * so the pack numbering restarts at zero. Packs that cannot be used end the process; those cases
 * run as death tests that match the printed error.
 */
#include "app/resources/language_pack.h"

#include <gtest/gtest.h>

#include "core/errors/fatal_error.h"
#include "core/zip/zip_archive.h"
#include "tests/app/resources/resource_fixtures.h"

namespace {

class LanguagePackTest : public testing::Test {
 protected:
  // Names the files pack0.ovk, pack1.ovk and so on in the order of the calls within one test.
  // Expected messages further down spell these names out, so an added or moved call changes the
  // name they must hold.
  std::u16string Pack(const TZipEntries& entries) {
    const std::string name = "pack" + std::to_string(count_++) + ".ovk";
    EXPECT_TRUE(WriteTestZip(dir_.File(name), entries));
    return dir_.File16(name);
  }

  TTempDir dir_;
  int count_ = 0;
};

}  // namespace

TEST_F(LanguagePackTest, ReadsTheHeaderOfItsStringsFile) {
  const TLanguagePack pack(Pack({{"Strings.txt", Utf16LeWithMark(StringsFile("Deutsch", "0407", "2",
                                                                             "SOn = \"An\"\r\n"))},
                                 {"Flag1.bmp", "1"},
                                 {"Flag2.bmp", "2"},
                                 {"Captions/SelectGame.bmp", "c"}}),
                           false, nullptr);
  EXPECT_FALSE(pack.UseBase);
  ASSERT_NE(pack.Pack, nullptr);
  EXPECT_EQ(pack.Name, u"Deutsch");
  // The locale is read as hexadecimal: "0407" is 4 * 256 + 7 = 1031.
  EXPECT_EQ(pack.Locale, 1031);
  EXPECT_EQ(pack.SortIndex, 2);
  EXPECT_EQ(pack.FlagSprite1, -1);
  EXPECT_EQ(pack.FlagSprite2, -1);
  EXPECT_EQ(pack.FlagFile1, u"Flag1.bmp");
  EXPECT_EQ(pack.FlagFile2, u"Flag2.bmp");
  ASSERT_EQ(pack.EntryNames.Count(), 4);
  // Entry names are listed in upper case and in the order of the archive, so the fourth file is at
  // index 3.
  EXPECT_EQ(pack.EntryNames.Get(3), u"CAPTIONS/SELECTGAME.BMP");
  EXPECT_TRUE(pack.HasEntry(u"FLAG2.BMP"));
}

TEST_F(LanguagePackTest, HeaderDefaultsAndMissingFirstFlag) {
  const TLanguagePack pack(
      Pack({{"STRINGS.TXT", "[STRINGS]\r\n"}, {"Flag2.bmp", "2"}, {"Sub/Flag1.bmp", "1"}}), false,
      nullptr);
  EXPECT_EQ(pack.Name, u"Unknown");
  EXPECT_EQ(pack.Locale, 0);
  EXPECT_EQ(pack.SortIndex, 1000);
  // Only a "Flag1.bmp" at the top gives the language its flags.
  EXPECT_EQ(pack.FlagFile1, u"");
  // Flag2.bmp does lie at the top here, but without a first flag beside it the second is dropped
  // too.
  EXPECT_EQ(pack.FlagFile2, u"");
}

TEST_F(LanguagePackTest, BuiltInLanguageSharesTheBasePack) {
  // base must outlive pack, which holds a pointer to it. The path passed below is not the file of
  // base, so the name and locale show that base was read.
  TZipArchive base(Pack({{"Strings.txt", StringsFile("English", "0409", "1", "")}}));
  const TLanguagePack pack(u"/nowhere/Base.ovk", true, &base);
  EXPECT_TRUE(pack.UseBase);
  EXPECT_EQ(pack.Pack, &base);
  EXPECT_EQ(pack.Name, u"English");
  EXPECT_EQ(pack.Locale, 0x0409);
}

TEST_F(LanguagePackTest, PackWithoutStringsFileIsFatalError12) {
  const std::u16string withoutStrings =
      Pack({{"Sub/Strings.txt", "[STRINGS]"}, {"Flag1.bmp", "1"}});
  EXPECT_EXIT(TLanguagePack(withoutStrings, false, nullptr), testing::ExitedWithCode(1),
              "^Error: Cannot find strings file in zip-file " + dir_.File("pack0.ovk") + "\n$");
  // A file that is no zip lists nothing, so it has no strings file either.
  dir_.WriteFile("broken.ovk", "not a zip");
  EXPECT_EXIT(TLanguagePack(dir_.File16("broken.ovk"), false, nullptr), testing::ExitedWithCode(1),
              "^Error: Cannot find strings file in zip-file .*/broken\\.ovk\n$");
}

TEST_F(LanguagePackTest, StringsFileBeyondOneMebibyteIsFatalError1NamingThePack) {
  std::string big = StringsFile("Big", "0409", "1", "");
  const std::u16string fits =
      Pack({{"Strings.txt", big + std::string((1 << 20) - big.size(), ' ')}});
  EXPECT_EQ(TLanguagePack(fits, false, nullptr).Name, u"Big");
  // One byte more than 1 << 20 = 1048576, the size that the pack above fills exactly and still
  // loads.
  const std::u16string tooBig =
      Pack({{"Strings.txt", big + std::string((1 << 20) - big.size() + 1, ' ')}});
  EXPECT_EXIT(TLanguagePack(tooBig, false, nullptr), testing::ExitedWithCode(1),
              "^Error: Cannot unpack file Strings\\.txt\n" + dir_.File("pack1.ovk") + "\n$");
}
