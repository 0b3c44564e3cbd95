// Game packs zipped at test time: the description entry is found by its
// extension, its texts are read at once, and malformed descriptions are
// refused without sizing anything by their counts.
#include "games/game_pack.h"

#include <sys/resource.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "core/settings/data_error.h"
#include "tests/support/description_builder.h"
#include "tests/support/temp_dir.h"

namespace {

class GamePackTest : public ::testing::Test {
 protected:
  // Zips the entries into a pack and returns its file name.
  std::u16string MakePack(const std::string& name, const TZipEntries& entries) {
    // EXPECT and not ASSERT, because the fatal assertions return without a value and cannot stand
    // in a function that returns one.
    EXPECT_TRUE(WriteTestZip(dir_.File(name), entries)) << name;
    return dir_.File16(name);
  }

  static std::string Named(const std::string& gameName) {
    TSimpleDescription d;
    d.Name = gameName;
    return SimpleDescription(d);
  }

  // Each test runs on a fixture object of its own, so its packs go into its own directory object.
  TTempDir dir_;
};

#if defined(__SANITIZE_ADDRESS__)
// GCC announces the sanitizer with a macro, Clang through __has_feature. That query sits in a
// nested condition because a preprocessor without it could not parse the call.
constexpr bool kAddressSanitizer = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kAddressSanitizer = true;
#else
constexpr bool kAddressSanitizer = false;
#endif
#else
constexpr bool kAddressSanitizer = false;
#endif

// Caps the address space of this process a little above what it uses now.
void LimitAddressSpace(int64_t headroom) {
  // The first number in statm is the total size of the process in pages.
  std::ifstream statm("/proc/self/statm");
  int64_t pages = 0;
  statm >> pages;
  // With 25600 pages in use, which is 100 MiB, and a headroom of 64 MiB, the limit is 164 MiB.
  const rlim_t limit = static_cast<rlim_t>(pages * 4096 + headroom);
  // Sets the soft and the hard limit alike, so an ordinary process cannot raise it again. Call
  // this only in a child process that is about to end.
  const rlimit r = {limit, limit};
  setrlimit(RLIMIT_AS, &r);
}

}  // namespace

TEST_F(GamePackTest, ReadsTheInformationTextsWhenOpened) {
  const std::u16string file = MakePack(
      "Egg.ovk", {{"Preview1.bmp", "BM"}, {"Preview2.bmp", "BM"}, {"Egg.cfg", Named("SNameEgg")}});
  const TGamePack pack(file);
  EXPECT_EQ(pack.Archive.FileName, file);
  EXPECT_EQ(pack.Archive.EntryNames.Count(), 3);
  const TGameInfoTexts expected = {u"SNameEgg", u"Model",   u"Series",       u"Maker",
                                   u"1981",     u"Similar", u"Photographer", u"Programmer"};
  EXPECT_EQ(pack.Info, expected);
  // Opening the pack supplies the preview names but no sprites, so both indexes are still -1.
  EXPECT_EQ(pack.PreviewSprites[0], -1);
  EXPECT_EQ(pack.PreviewSprites[1], -1);
  EXPECT_EQ(pack.PreviewNames[0], u"Preview1.bmp");
  EXPECT_EQ(pack.PreviewNames[1], u"Preview2.bmp");
}

TEST_F(GamePackTest, UsesTheFirstEntryWhoseLastExtensionIsCfg) {
  struct TCase {
    const char* What;
    TZipEntries Entries;
    std::u16string Entry;
  };
  // The expected names are in upper case whatever the case in the zip, as "game.Cfg" shows. In the
  // last case the first three entries fail in turn: another extension at the end, no dot at all,
  // and a dot that belongs to the folder.
  const TCase cases[] = {
      {"first of two", {{"A.CFG", Named("A")}, {"B.CFG", Named("B")}}, u"A.CFG"},
      {"any case", {{"readme.txt", "x"}, {"game.Cfg", Named("G")}}, u"GAME.CFG"},
      {"only the last dot counts",
       {{"X.CFG.BMP", "x"}, {"GAMECFG", "x"}, {"DIR.CFG/FILE", "x"}, {"SUB/REAL.CFG", Named("R")}},
       u"SUB/REAL.CFG"},
  };
  int index = 0;
  for (const TCase& c : cases) {
    const std::u16string file = MakePack("p" + std::to_string(index++) + ".ovk", c.Entries);
    const TZipArchive archive(file);
    EXPECT_EQ(FindDescriptionEntry(archive), c.Entry) << c.What;
  }
  // Opening a pack must settle on the same entry as the search alone, so the text comes from A.CFG
  // and not B.CFG.
  const TGamePack pack(MakePack("two.ovk", cases[0].Entries));
  EXPECT_EQ(pack.Info[kInfoName], u"A");
}

// The message names no file, so the pack follows on a second line.
TEST_F(GamePackTest, WithoutADescriptionEntryIsFatalError10NamingThePack) {
  // All three entries hold valid descriptions, so only their names can be the reason for the
  // failure.
  const std::u16string file =
      MakePack("none.ovk",
               {{"X.CFG.BMP", Named("X")}, {"GAMECFG", Named("Y")}, {"DIR.CFG/FILE", Named("Z")}});
  EXPECT_EXIT(TGamePack{file}, testing::ExitedWithCode(1),
              "^Error: Cannot find config file in zip-file\n" + dir_.File("none.ovk") + "\n$");
  // A pack that is not there has no entries either.
  EXPECT_EXIT(TGamePack{dir_.File16("missing.ovk")}, testing::ExitedWithCode(1),
              "^Error: Cannot find config file in zip-file\n" + dir_.File("missing.ovk") + "\n$");
}

TEST_F(GamePackTest, UnknownModuleIsNotCheckedWhenThePackIsRead) {
  TSimpleDescription d;
  d.Module = "NoSuchModule";
  // Opening takes in the texts without looking the module up; that error comes when a session is
  // created for the pack.
  const TGamePack pack(MakePack("unknown.ovk", {{"G.CFG", SimpleDescription(d)}}));
  EXPECT_EQ(pack.Info[kInfoName], u"SNameEgg");
}

TEST_F(GamePackTest, MalformedDescriptionRaisesDataError) {
  struct TCase {
    const char* What;
    TSimpleDescription Description;
  };
  // Each case starts from the default description and spoils one field, so the exception can have
  // only one cause.
  std::vector<TCase> cases(5);
  cases[0] = {"negative sound count", {}};
  cases[0].Description.SoundCount = -5;
  cases[1] = {"huge segment count", {}};
  cases[1].Description.SegmentCount = 2147483647;
  cases[2] = {"negative touch-area count", {}};
  cases[2].Description.TouchAreaCount = -1;
  cases[3] = {"zero width", {}};
  cases[3].Description.PictureWidth = 0;
  cases[4] = {"zero height", {}};
  cases[4].Description.PictureHeight = 0;
  int index = 0;
  for (const TCase& c : cases) {
    const std::u16string file = MakePack("bad" + std::to_string(index++) + ".ovk",
                                         {{"G.CFG", SimpleDescription(c.Description)}});
    // The braces matter: with parentheses this statement would declare a variable called file. The
    // exception reaches the caller here, whereas a session turns it into a fatal error.
    EXPECT_THROW(TGamePack{file}, EDataError) << c.What;
  }
}

TEST_F(GamePackTest, HugeCountIsRefusedBeforeItSizesAnything) {
  if (kAddressSanitizer) GTEST_SKIP() << "the address sanitizer needs the whole address space";
  // Ten million segments would need hundreds of megabytes; with 64 MiB to
  // spare the refusal must come before any of it is asked for.
  TSimpleDescription d;
  // At eleven bytes or more per segment, this count calls for at least 110 MB of data.
  d.SegmentCount = 10000000;
  const std::u16string file = MakePack("huge.ovk", {{"G.CFG", SimpleDescription(d)}});
  // The block runs in a child process, so the lowered limit never touches the other tests.
  EXPECT_EXIT(
      {
        LimitAddressSpace(64 << 20);
        try {
          const TGamePack pack(file);
          std::fprintf(stderr, "accepted");
        } catch (const EDataError&) {
          // The word on the error stream tells the outcomes apart. A failed allocation would land
          // in the last handler and, like an accepted pack, end with code 2.
          std::fprintf(stderr, "refused");
          std::_Exit(0);
        } catch (...) {
          std::fprintf(stderr, "other exception");
        }
        std::_Exit(2);
      },
      testing::ExitedWithCode(0), "^refused$");
}
