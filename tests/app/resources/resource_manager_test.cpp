/*
 * Exercises the resource manager against temporary program trees whose packs are written by the
 * tests themselves. A test fills a tree, creates the manager and then reads the results through
 * the globals Resources, Settings and LanguageStrings. Filling comes first because the manager
 * looks for games and languages while it is constructed. Choosing a language stores its index in
 * Settings and refills LanguageStrings, and the file and picture lookups follow that index.
 * Failures that end the program are run as death tests, so the exit happens in a child process and
 * the test's own globals survive. The last test reads the packs generated by the build and is
 * skipped when they are absent.
 */
#include "app/resources/resource_manager.h"

#include <filesystem>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "app/resources/settings.h"
#include "core/lists/program_directory.h"
#include "core/lists/utf8.h"
#include "core/streams/memory_stream.h"
#include "games/game_description.h"
#include "tests/app/resources/picture_test_support.h"
#include "tests/app/resources/resource_fixtures.h"
#include "tests/support/death_test_text.h"

namespace {

// The default presenter writes the message as one line.
std::string FatalText(const std::string& message) {
  // The anchors tie the pattern to the whole of standard error, so additional output before or
  // after the message fails the death test too.
  return "^Error: " + Escaped(message) + "\n$";
}

// Builds the string from pointer and size, so the stream needs no terminating zero and zero bytes
// inside it are kept.
std::string Text(TMemoryDataStream& stream) {
  return std::string(reinterpret_cast<const char*>(stream.Data()),
                     static_cast<size_t>(stream.Size()));
}

// The built-in language of most tests: English, sorted first.
const char kBaseBody[] =
    "SOn = \"On\"\r\n"
    "SOff = \"Off\"\r\n"
    "SCustom = \"Custom\"\r\n"
    "SInstructionEgg1 = \"Catch the eggs.\"\r\n"
    "SInstructionNotFound = \"No instructions.\"\r\n"
    "SCredits1 = \"~Made by\"\r\n"
    "SCredits2 = \"us\"\r\n"
    "SNeedForHelp1 = \"Help one\"\r\n"
    "SNeedForHelp2 = \"Help two\"\r\n"
    "SModelIM02 = \"IM-02\"\r\n";

// Needs Resources to exist. The loop stays below LanguageCount() because GetLanguage gives null
// past the end, which the body would dereference.
std::vector<std::u16string> LanguageNames() {
  std::vector<std::u16string> names;
  for (int32_t i = 0; i < Resources->LanguageCount(); ++i) {
    names.push_back(Resources->GetLanguage(i)->Name);
  }
  return names;
}

// The tree is a member, so it exists before the test body runs and goes last; its destructor also
// frees the globals that Create() sets.
class ResourceManagerTest : public testing::Test {
 protected:
  // A complete tree: the base pack, two more languages and one game.
  void AddStandardTree() {
    // The three language packs differ in encoding: this one is UTF-8 with a byte-order mark,
    // German is UTF-16 and French is UTF-8 without a mark. Tests that read their names or texts
    // therefore cover the decoding as well.
    tree_.AddPack("Base/Base.ovk",
                  {{"Strings.txt", "\xEF\xBB\xBF" + StringsFile("English", "0409", "1", kBaseBody)},
                   {"Font.inf", "base font"},
                   {"Intro.bmp", "base intro"}});
    // Brings three texts of its own, one of them only the first of the two help lines. The odd
    // case of the font's name is deliberate: lookups for "Font.inf" must still find it.
    tree_.AddPack(
        "Base/German.ovk",
        {{"Strings.txt", Utf16LeWithMark(StringsFile("Deutsch", "0407", "2",
                                                     "SOn = \"An\"\r\n"
                                                     "SInstructionNotFound = \"Keine.\"\r\n"
                                                     "SNeedForHelp1 = \"Hilfe\"\r\n"))},
         {"font.INF", "german font"},
         {"Flag1.bmp", "f"}});
    // One text, no help, no font and no flag, so nearly everything has to fall back. The literal
    // is split after \xA7 because the letter a that follows is a hexadecimal digit and would be
    // read as part of the escape.
    tree_.AddPack("Base/French.ovk",
                  {{"Strings.txt", StringsFile("Fran\xC3\xA7"
                                               "ais",
                                               "040C", "3", "SOn = \"Oui\"\r\n")}});
    tree_.AddGame("Games/Egg.ovk", "Game: EG-26");
  }

  // Call this after the tree is filled. Packs added later are not in the lists, which are built
  // during construction.
  void Create() {
    CreateWindowGlobals();
    Resources = std::make_unique<TResourceManager>();
  }

  TProgramTree tree_;
};

}  // namespace

TEST(ModelNumberTest, ReadsTheSeriesAndNumberFromCharacterSeven) {
  // "Game: " takes six characters, so the series is read from characters seven and eight and the
  // number from the ninth on. In "Game: EG-26" that leaves "-26", hence -26 even though the series
  // is not IM. "IM-02" has only five characters and gives neither.
  const struct {
    const char16_t* model;
    bool isIM;
    int32_t number;
  } cases[] = {
      {u"Game: IM-50", true, -50},  // the "-" is a minus sign
      {u"Game: IM02", true, 2},
      {u"Game: EG-26", false, -26},
      {u"Game: im12", false, 12},  // case-sensitive
      {u"Game: IM", true, 0},
      {u"Game: IMx", true, 0},
      {u"Game: IM$10", true, 16},  // the program's integer syntax
      {u"Game: IM 7", true, 7},
      {u"Game: I", false, 0},
      {u"IM-02", false, 0},
      {u"", false, 0},
      {u"Game: IM99999999999", true, 0},  // out of range: no number
  };
  // The model is added to the failure message because the table rows share the same two checks.
  for (const auto& c : cases) {
    const TModelNumber number = ParseModelNumber(c.model);
    EXPECT_EQ(number.IsIM, c.isIM) << Utf16ToUtf8(c.model);
    EXPECT_EQ(number.Number, c.number) << Utf16ToUtf8(c.model);
  }
}

TEST_F(ResourceManagerTest, FindsAndSortsGamePacks) {
  AddStandardTree();
  // The standard game would otherwise be a fifth pack in a test that counts four.
  std::filesystem::remove(tree_.File("Games/Egg.ovk"));
  // Directory order a, b, c, d differs from the game order.
  tree_.AddGame("Games/a.ovk", "");
  tree_.AddGame("Games/b.ovk", "Game: EG-26");
  tree_.AddGame("Games/c.ovk", "Game: IM-02");
  tree_.AddGame("Games/d.ovk", "Game: IM-50");
  // Not games: the base pack's name in any case, other extensions, folders.
  tree_.WriteFile("Games/bASE.ovk", "no zip");
  // The extension is matched by case, so this is no pack. Its content is no zip either: had the
  // manager taken it for a game, construction would have ended the program.
  tree_.WriteFile("Games/e.OVK", "no zip");
  tree_.WriteFile("Games/readme.txt", "text");
  // Here the name does fit the pattern, and only the kind of the entry rules it out.
  std::filesystem::create_directory(tree_.File("Games/f.ovk"));
  Create();

  // An assertion rather than an expectation, since the lines below dereference packs by index and
  // a shorter list would give null.
  ASSERT_EQ(Resources->GameCount(), 4);
  std::vector<std::u16string> order;
  for (int32_t i = 0; i < Resources->GameCount(); ++i) {
    order.push_back(Resources->GetGamePack(i)->Archive.FileName);
  }
  // IM models come first and then the lower number: d with -50 stands before c with -2. Of the
  // others, b with -26 stands before a, whose empty model counts as 0.
  EXPECT_EQ(order, (std::vector<std::u16string>{
                       tree_.File16("Games/d.ovk"), tree_.File16("Games/c.ovk"),
                       tree_.File16("Games/b.ovk"), tree_.File16("Games/a.ovk")}));
  // One below and one past the valid range 0 to 3 both give null instead of ending the program.
  EXPECT_EQ(Resources->GetGamePack(-1), nullptr);
  EXPECT_EQ(Resources->GetGamePack(4), nullptr);
  EXPECT_EQ(Resources->GetGamePack(0)->Info[kInfoModel], u"Game: IM-50");
}

// A FIFO named like a pack would block the start for good in open(), as a
// pack opened by name would: neither is a pack. A link to a pack is one.
TEST_F(ResourceManagerTest, OnlyRegularFilesAndLinksToThemArePacks) {
  AddStandardTree();
  // Both folders get a FIFO because games and languages are searched for separately.
  ASSERT_EQ(mkfifo(tree_.File("Games/fifo.ovk").c_str(), 0644), 0);
  ASSERT_EQ(mkfifo(tree_.File("Base/fifo.ovk").c_str(), 0644), 0);
  // Lies in the program directory itself, outside "Games/", so it can be found only through the
  // link made next.
  tree_.AddGame("Outside.ovk", "Game: IM-02");
  ASSERT_EQ(symlink(tree_.File("Outside.ovk").c_str(), tree_.File("Games/Link.ovk").c_str()), 0);
  // A link whose target is a FIFO: the check has to look at what the link leads to, not just at
  // whether it is a link.
  ASSERT_EQ(symlink(tree_.File("Games/fifo.ovk").c_str(), tree_.File("Games/ToFifo.ovk").c_str()),
            0);
  // A hang ends the test program rather than stalling the whole run.
  alarm(30);
  Create();
  // Cancels the pending signal. Left running, it would kill the test program during some later
  // test.
  alarm(0);
  ASSERT_EQ(Resources->GameCount(), 2);
  // The pack keeps the path of the link, not that of its target. It comes first because IM-02
  // sorts before EG-26.
  EXPECT_EQ(Resources->GetGamePack(0)->Archive.FileName, tree_.File16("Games/Link.ovk"));
  EXPECT_EQ(Resources->GetGamePack(1)->Archive.FileName, tree_.File16("Games/Egg.ovk"));
  // The three languages of the standard tree; the FIFO in "Base/" adds none.
  EXPECT_EQ(Resources->LanguageCount(), 3);
}

TEST_F(ResourceManagerTest, AFifoInPlaceOfTheBasePackIsAMissingBasePack) {
  tree_.AddGame("Games/Egg.ovk", "Game: EG-26");
  tree_.AddPack("Base/German.ovk", {{"Strings.txt", StringsFile("Deutsch", "0407", "2", "")}});
  ASSERT_EQ(mkfifo(tree_.File("Base/Base.ovk").c_str(), 0644), 0);
  alarm(30);
  Create();
  alarm(0);
  // Construction succeeds with a base pack that has no entries, exactly as when the file does not
  // exist.
  EXPECT_EQ(Resources->BasePack().EntryNames.Count(), 0);
  // German alone is listed, so index 0 below means German and not a built-in language.
  ASSERT_EQ(Resources->LanguageCount(), 1);
  EXPECT_EXIT(
      Resources->SetLanguage(0), testing::ExitedWithCode(1),
      FatalText("File not found in zip-archive Strings.txt\n" + tree_.File("Base/Base.ovk")));
}

TEST_F(ResourceManagerTest, SortsLanguagesByIndexWhateverTheDirectoryOrder) {
  AddStandardTree();
  // Found before the others; no INDEX line counts as 1000.
  tree_.AddPack("Base/Aaa.ovk", {{"Strings.txt", StringsFile("NoIndex", "0409", "", "")}});
  // The indexes 999 and 1001 enclose the pack without an INDEX line, so its default must fall
  // exactly between them.
  tree_.AddPack("Base/Abc.ovk", {{"Strings.txt", StringsFile("Late", "", "1001", "")}});
  tree_.AddPack("Base/Abd.ovk", {{"Strings.txt", StringsFile("Early", "", "999", "")}});
  tree_.WriteFile("Base/Readme.txt", "not a pack");
  tree_.WriteFile("Base/Other.OVK", "not found by the pattern");
  Create();

  // By index: 1, 2, 3, 999, 1000, 1001. The names of the files play no part.
  EXPECT_EQ(LanguageNames(), (std::vector<std::u16string>{u"English", u"Deutsch", u"Fran\u00E7ais",
                                                          u"Early", u"NoIndex", u"Late"}));
  const TLanguagePack* builtIn = Resources->GetLanguage(0);
  EXPECT_TRUE(builtIn->UseBase);
  // Compares addresses: the built-in language shares the manager's base pack object rather than
  // holding a second one for the same file.
  EXPECT_EQ(builtIn->Pack, &Resources->BasePack());
  EXPECT_EQ(Resources->BasePack().FileName, tree_.File16("Base/Base.ovk"));
  EXPECT_FALSE(Resources->GetLanguage(1)->UseBase);
  // The LOCALE text is hexadecimal, so "0407" becomes 0x0407.
  EXPECT_EQ(Resources->GetLanguage(1)->Locale, 0x0407);
  EXPECT_EQ(Resources->GetLanguage(1)->FlagFile1, u"Flag1.bmp");
  // A pack without a flag picture is still a valid language; its flag name is just empty.
  EXPECT_EQ(Resources->GetLanguage(2)->FlagFile1, u"");
  EXPECT_EQ(Resources->GetLanguage(6), nullptr);
}

TEST_F(ResourceManagerTest, CompareLanguagesBySortIndex) {
  AddStandardTree();
  Create();
  const TLanguagePack& english = *Resources->GetLanguage(0);
  const TLanguagePack& german = *Resources->GetLanguage(1);
  // The exact values matter here, not only the sign. The indexes compared are 1 and 2.
  EXPECT_EQ(CompareLanguages(english, german), -1);
  EXPECT_EQ(CompareLanguages(german, english), 1);
  EXPECT_EQ(CompareLanguages(german, german), 0);
}

TEST_F(ResourceManagerTest, FailuresAreFatal) {
  // Each row fills a fresh tree. The lambdas capture nothing, which is what lets them convert to
  // the plain function pointer in the table. Some rows with a bad game have no base pack at all
  // and still report the game, so games are dealt with before missing languages.
  const struct {
    const char* label;
    void (*arrange)(const TProgramTree& tree);
    std::string expected;  // the message; "@" stands for the program folder
  } cases[] = {
      {"no Games folder",
       [](const TProgramTree& t) {
         // The section line alone makes an acceptable strings file, which leaves the missing
         // folder as the only fault of this row.
         t.AddPack("Base/Base.ovk", {{"Strings.txt", "[STRINGS]"}});
         std::filesystem::remove(t.File("Games"));
       },
       "Cannot find games-files"},
      {"only the base pack's name in Games",
       [](const TProgramTree& t) {
         t.AddPack("Base/Base.ovk", {{"Strings.txt", "[STRINGS]"}});
         // A complete game pack, passed over purely because of its name, so the search ends with
         // no games.
         t.AddPack("Games/BASE.ovk", {{"G.CFG", GameDescription("Game: IM-02")}});
       },
       "Cannot find games-files"},
      {"a game with a damaged description",
       [](const TProgramTree& t) {
         // Cut before the picture size, which then reads as 0.
         t.AddPack("Games/Bad.ovk", {{"G.CFG", GameDescription("x").substr(0, 40)}});
       },
       "Cannot open game @Games/Bad.ovk"},
      // The text names no pack: the one at fault follows on a second line.
      {"a game pack without description",
       [](const TProgramTree& t) { t.WriteFile("Games/NoZip.ovk", "not a zip"); },
       "Cannot find config file in zip-file\n@Games/NoZip.ovk"},
      {"a truncated game pack",
       [](const TProgramTree& t) {
         // An intact game stands beside the damaged one, which shows that one bad pack is enough
         // to stop the start and that the message names the right one.
         t.AddGame("Games/Egg.ovk", "Game: EG-26");
         t.AddGame("Games/Cut.ovk", "Game: IM-02");
         const std::string whole = t.ReadFile("Games/Cut.ovk");
         // A zip archive keeps its directory of entries at the end, so the first half of the file
         // has lost it and the description cannot be found.
         t.WriteFile("Games/Cut.ovk", whole.substr(0, whole.size() / 2));
       },
       "Cannot find config file in zip-file\n@Games/Cut.ovk"},
      {"no language at all",
       [](const TProgramTree& t) { t.AddGame("Games/Egg.ovk", "Game: EG-26"); },
       "Cannot open base-files"},
      {"a language without strings file",
       [](const TProgramTree& t) {
         // Game and base pack are in order here, so the search gets as far as the language pack
         // that lacks its texts.
         t.AddGame("Games/Egg.ovk", "Game: EG-26");
         t.AddPack("Base/Base.ovk", {{"Strings.txt", "[STRINGS]"}});
         t.AddPack("Base/Other.ovk", {{"Flag1.bmp", "f"}});
       },
       "Cannot find strings file in zip-file @Base/Other.ovk"},
      {"a built-in language without strings file",
       [](const TProgramTree& t) {
         t.AddGame("Games/Egg.ovk", "Game: EG-26");
         // A base pack that is present must hold its strings file. One that is absent is not an
         // error at this point, as MissingBasePackFailsOnlyWhenReadFrom shows.
         t.AddPack("Base/Base.ovk", {{"Font.inf", "f"}});
       },
       "Cannot find strings file in zip-file @Base/Base.ovk"},
  };
  for (const auto& c : cases) {
    // Making this tree points ProgramDirectory at it, so the manager searches here and not in the
    // fixture's own tree_, which stays empty in this test.
    TProgramTree tree;
    c.arrange(tree);
    std::string expected = c.expected;
    // Replacing the first match is enough, since a message holds at most one "@". The folder path
    // has to end with a separator because the text after the mark starts with a folder name.
    if (const size_t at = expected.find('@'); at != std::string::npos) {
      expected.replace(at, 1, tree.File(""));
    }
    // The constructor itself must exit with code 1. It runs in the child process, so the loop goes
    // on with the next row.
    EXPECT_EXIT(TResourceManager(), testing::ExitedWithCode(1), FatalText(expected)) << c.label;
  }
}

TEST_F(ResourceManagerTest, MissingBasePackFailsOnlyWhenReadFrom) {
  tree_.AddGame("Games/Egg.ovk", "Game: EG-26");
  tree_.AddPack("Base/German.ovk", {{"Strings.txt", StringsFile("Deutsch", "0407", "2", "")}});
  Create();
  // Creation gets through without the base pack, and the empty entry list is the only sign of it
  // so far.
  EXPECT_EQ(Resources->BasePack().EntryNames.Count(), 0);
  ASSERT_EQ(Resources->LanguageCount(), 1);
  // The built-in texts are missing: the first read from the base pack ends
  // the program, naming the pack that should hold them.
  EXPECT_EXIT(
      Resources->SetLanguage(0), testing::ExitedWithCode(1),
      FatalText("File not found in zip-archive Strings.txt\n" + tree_.File("Base/Base.ovk")));
}

TEST_F(ResourceManagerTest, SetLanguageClampsAndChoosesEnglishByDefault) {
  AddStandardTree();
  Create();
  // A negative index asks for the default language and one past the end gives the last, so 7
  // becomes 2. The default is 0 in this tree, which cannot be told apart from clamping to 0; the
  // next test uses trees where it is 1.
  const struct {
    int32_t index;
    int32_t selected;
  } cases[] = {{-1, 0}, {0, 0}, {1, 1}, {2, 2}, {7, 2}, {-5, 0}};
  for (const auto& c : cases) {
    Resources->SetLanguage(c.index);
    EXPECT_EQ(Settings->LanguageIndex, c.selected) << c.index;
    // The current language is the list's own entry, so the pointers are equal.
    EXPECT_EQ(Resources->CurrentLanguage(), Resources->GetLanguage(c.selected));
  }
  EXPECT_EQ(Resources->DefaultLanguageIndex(), 0);
}

TEST_F(ResourceManagerTest, DefaultLanguageIsTheFirstEnglishOne) {
  // The low ten bits of a Windows language identifier name the language and the rest the region.
  // 0x0409, 0x0809 and 0x1009 all leave 0x09, English, while 0x0407 leaves 0x07 and 0x040C leaves
  // 0x0C. The region must therefore not matter.
  const struct {
    const char* baseLocale;
    const char* otherLocale;
    int32_t expected;
  } cases[] = {
      {"0407", "0809", 1},  // English (United Kingdom) second
      {"0409", "0809", 0},
      {"0407", "040C", 0},  // none: the first
      {"", "1009", 1},
  };
  for (const auto& c : cases) {
    TProgramTree tree;
    tree.AddGame("Games/Egg.ovk", "Game: EG-26");
    tree.AddPack("Base/Base.ovk", {{"Strings.txt", StringsFile("Base", c.baseLocale, "1", "")}});
    tree.AddPack("Base/Other.ovk", {{"Strings.txt", StringsFile("Other", c.otherLocale, "2", "")}});
    // Needed on each pass, because the tree of the previous pass freed Settings and
    // LanguageStrings when it went out of scope.
    CreateWindowGlobals();
    Resources = std::make_unique<TResourceManager>();
    EXPECT_EQ(Resources->DefaultLanguageIndex(), c.expected) << c.otherLocale;
    // With the base pack listed first, an expected index of 1 can come only from the search for
    // English, not from clamping.
    Resources->SetLanguage(-1);
    EXPECT_EQ(Settings->LanguageIndex, c.expected);
    // Frees the manager while the directory it was created from still exists.
    Resources.reset();
  }
}

TEST_F(ResourceManagerTest, BuiltInLanguageIsItsOwnFileOnly) {
  AddStandardTree();
  Create();
  Resources->SetLanguage(0);
  // Ten is the number of lines in kBaseBody. A fallback copy added for the built-in language too
  // would make it twenty.
  EXPECT_EQ(LanguageStrings->Count(), 10);
  EXPECT_EQ(GetString(u"SOn"), u"On");
  EXPECT_EQ(GetString(u"SInstructionEgg1"), u"Catch the eggs.");
  EXPECT_EQ(GetString(u"SCredits2"), u"us");
}

TEST_F(ResourceManagerTest, OtherLanguagesFallBackToTheBuiltInTexts) {
  AddStandardTree();
  Create();
  // GetString gives back the key itself when it finds no text, so a row whose text equals its key
  // says that the text must be missing. Help is taken as a whole: German has one line and gets
  // none of the built-in ones, French has none and gets both.
  const struct {
    int32_t language;
    const char16_t* key;
    const char16_t* text;
  } cases[] = {
      {1, u"SOn", u"An"},    // its own text wins
      {1, u"SOff", u"Off"},  // a missing key falls back
      {1, u"SCustom", u"Custom"},
      {1, u"SInstructionEgg1", u"SInstructionEgg1"},  // instructions never do
      {1, u"SInstructionNotFound", u"Keine."},
      {1, u"SCredits1", u"SCredits1"},  // nor credits
      {1, u"SNeedForHelp1", u"Hilfe"},
      {1, u"SNeedForHelp2", u"SNeedForHelp2"},  // help is not mixed
      {2, u"SOn", u"Oui"},
      {2, u"SInstructionNotFound", u"No instructions."},
      {2, u"SNeedForHelp1", u"Help one"},  // no help of its own
      {2, u"SNeedForHelp2", u"Help two"},
      {2, u"SCredits2", u"SCredits2"},
      {2, u"SMissing", u"SMissing"},
  };
  // Selecting again on each row also checks that a new choice replaces the table instead of adding
  // to it.
  for (const auto& c : cases) {
    Resources->SetLanguage(c.language);
    EXPECT_EQ(GetString(c.key), c.text) << c.language << " " << Utf16ToUtf8(c.key);
  }
  // The table holds the language's own lines, then every built-in line.
  Resources->SetLanguage(1);
  // The German lines take places 0 to 2 and the built-in ones 3 to 12. SOn thus occurs twice, and
  // lookup finds the German text because it stands first.
  EXPECT_EQ(LanguageStrings->Count(), 3 + 10);
  EXPECT_EQ(LanguageStrings->Names().Get(3), u"SOn");
  // Place 6 is 3 + 3, the fourth built-in line. Withheld lines keep their place with an empty name
  // and value, so the count stays 13.
  EXPECT_EQ(LanguageStrings->Names().Get(6), u"");  // SInstructionEgg1, blanked
  EXPECT_EQ(LanguageStrings->Values().Get(6), u"");
}

TEST_F(ResourceManagerTest, LoadLanguageStringsRefillsTheTarget) {
  AddStandardTree();
  Create();
  Resources->SetLanguage(2);
  TLanguageStrings target;
  // A leftover entry that has to be gone after loading, since the target is refilled and not added
  // to.
  target.Add(u"SOld", u"old");
  Resources->LoadLanguageStrings(u"Strings.txt", target);
  EXPECT_EQ(target.Lookup(u"SOld"), nullptr);
  ASSERT_NE(target.Lookup(u"SOn"), nullptr);
  EXPECT_EQ(*target.Lookup(u"SOn"), u"Oui");
  // Without a selected language nothing is loaded.
  Settings->LanguageIndex = -1;
  // The index is set directly because SetLanguage(-1) would choose the default language. The
  // target is emptied even though nothing is loaded into it.
  Resources->LoadLanguageStrings(u"Strings.txt", target);
  EXPECT_EQ(target.Count(), 0);
}

TEST_F(ResourceManagerTest, LanguageFilesWinOverTheBasePack) {
  AddStandardTree();
  Create();
  // No language selected yet: every file comes from the base pack.
  EXPECT_EQ(Settings->LanguageIndex, -1);
  // Flag1.bmp is not in the base pack either. FilePack still names that pack, so its answer tells
  // where a file would be read from, not that it exists.
  for (const char16_t* name : {u"Strings.txt", u"FONT.INF", u"Flag1.bmp"}) {
    EXPECT_FALSE(Resources->LanguageHasFile(name));
    EXPECT_EQ(&Resources->FilePack(name), &Resources->BasePack());
  }
  TMemoryDataStream font;
  Resources->ReadResourceFile(u"Font.inf", font);
  EXPECT_EQ(Text(font), "base font");

  Resources->SetLanguage(1);
  EXPECT_TRUE(Resources->LanguageHasFile(u"Font.inf"));  // any case
  EXPECT_FALSE(Resources->LanguageHasFile(u"Intro.bmp"));
  // The whole name has to match; a name without its extension finds nothing.
  EXPECT_FALSE(Resources->LanguageHasFile(u"Font"));
  TMemoryDataStream germanFont;
  Resources->ReadResourceFile(u"Font.inf", germanFont);
  EXPECT_EQ(Text(germanFont), "german font");
  TMemoryDataStream intro;
  // The German pack has no such picture, so the read goes on to the base pack while German stays
  // selected.
  Resources->ReadResourceFile(u"Intro.bmp", intro);
  EXPECT_EQ(Text(intro), "base intro");

  // A language index beyond the list selects nothing.
  Settings->LanguageIndex = 99;
  // An index out of range behaves like no selection, so lookups do not reach past the list.
  EXPECT_FALSE(Resources->LanguageHasFile(u"Font.inf"));
  EXPECT_EQ(Resources->CurrentLanguage(), nullptr);
}

TEST_F(ResourceManagerTest, LocalizedPictureComesFromTheLanguagePack) {
  // The two pictures differ in width, and the width alone tells later which pack a picture came
  // from: 1 for German, 2 for the base pack.
  TBmpFields oneByOne;
  oneByOne.Pixels = {0, 0, 255, 0};
  TBmpFields twoByOne;
  twoByOne.Width = 2;
  twoByOne.Pixels = {255, 0, 0, 255, 0, 0, 0, 0};
  const TBytes german = MakeBmp(oneByOne);
  const TBytes base = MakeBmp(twoByOne);
  // The strings are built from iterator pairs because picture data holds zero bytes, at which a
  // conversion from a character pointer would stop.
  tree_.AddPack("Base/Base.ovk", {{"Strings.txt", StringsFile("English", "0409", "1", "")},
                                  {"Captions/Title.bmp", std::string(base.begin(), base.end())},
                                  {"Intro.bmp", std::string(base.begin(), base.end())}});
  // Folder and file name are written in another case than the request below, so the match has to
  // ignore case along the whole path.
  tree_.AddPack("Base/German.ovk",
                {{"Strings.txt", StringsFile("Deutsch", "0407", "2", "")},
                 {"CAPTIONS/title.BMP", std::string(german.begin(), german.end())}});
  tree_.AddGame("Games/Egg.ovk", "Game: EG-26");
  Create();

  Resources->SetLanguage(1);
  TPixelBuffer caption;
  LoadLocalizedPicture(u"Captions/Title.bmp", caption);
  EXPECT_EQ(caption.Width, 1);
  TPixelBuffer intro;
  LoadLocalizedPicture(u"Intro.bmp", intro);
  EXPECT_EQ(intro.Width, 2);
  // The same name now has to give the other picture, so the pack is chosen at each load and not
  // remembered from the first.
  Resources->SetLanguage(0);
  TPixelBuffer baseCaption;
  LoadLocalizedPicture(u"Captions/Title.bmp", baseCaption);
  EXPECT_EQ(baseCaption.Width, 2);
}

// The packs the build generates, when they are there.
TEST(GeneratedContentTest, FindsTheBuiltPacks) {
  const std::filesystem::path bin = std::filesystem::path(ORVANE_BINARY_DIR) / "bin";
  // The base pack stands for the whole generated tree. Without it the test is skipped, so a build
  // that has not made the content does not fail.
  if (!std::filesystem::exists(bin / "Base" / "Base.ovk")) {
    GTEST_SKIP() << "the generated content tree is absent: build the target orvane_content_tree";
  }
  TProgramTree tree;
  for (const char* folder : {"Base", "Games"}) {
    for (const auto& entry : std::filesystem::directory_iterator(bin / folder)) {
      if (entry.path().extension() != ".ovk") continue;
      // Links the packs instead of copying them, which works because a link to a regular file
      // counts as a pack. The build directory has to be an absolute path: a relative target would
      // be resolved from the temporary folder that holds the link.
      std::filesystem::create_symlink(
          entry.path(), tree.File(std::string(folder) + "/" + entry.path().filename().string()));
    }
  }
  CreateWindowGlobals();
  Resources = std::make_unique<TResourceManager>();

  ASSERT_EQ(Resources->GameCount(), 10);
  // The list runs in the order of the models printed on the cases, no two
  // alike.
  for (int32_t i = 1; i < Resources->GameCount(); ++i) {
    // Strictly less between neighbours is enough to rule out equal models anywhere in a sorted
    // list.
    EXPECT_LT(CompareGamePacks(*Resources->GetGamePack(i - 1), *Resources->GetGamePack(i)), 0) << i;
  }

  EXPECT_EQ(LanguageNames(),
            (std::vector<std::u16string>{u"English", u"Deutsch", u"Fran\u00E7ais"}));
  EXPECT_EQ(Resources->GetLanguage(0)->Locale, 0x0409);
  EXPECT_EQ(Resources->GetLanguage(1)->Locale, 0x0407);
  EXPECT_EQ(Resources->GetLanguage(2)->Locale, 0x040C);
  EXPECT_EQ(Resources->GetLanguage(1)->SortIndex, 2);
  EXPECT_EQ(Resources->GetLanguage(1)->FlagFile1, u"Flag1.bmp");
  EXPECT_TRUE(Resources->GetLanguage(0)->UseBase);

  // No language is selected yet, so the index passed is -1 and the default is chosen, which is
  // English at 0.
  Resources->SetLanguage(Settings->LanguageIndex);
  EXPECT_EQ(Settings->LanguageIndex, 0);
  const std::u16string englishCustom = GetString(u"SCustom");
  // A missing text would come back as its own key, so any other result proves that the pack has
  // one.
  EXPECT_NE(englishCustom, u"SCustom");
  EXPECT_EQ(GetString(u"SOn"), u"On");
  for (int32_t i = 0; i < Resources->GameCount(); ++i) {
    const TGamePack& pack = *Resources->GetGamePack(i);
    // The models are numbered in list order: place 0 must read OV-11 and place 9 OV-20.
    EXPECT_EQ(GetString(GetModelText(pack)), u"OV-" + Utf8ToUtf16(std::to_string(11 + i))) << i;
    EXPECT_EQ(GetYearText(pack), u"2026") << i;
  }

  // German (UTF-16) and French (UTF-8 with mark) bring their own texts,
  // down to the last instruction paragraph; the models read the same.
  Resources->SetLanguage(1);
  EXPECT_EQ(GetString(u"SOn"), u"An");
  EXPECT_EQ(GetString(u"SCustom"), u"Benutzerdefiniert");
  EXPECT_NE(GetString(u"SInstructionEgg6"), u"SInstructionEgg6");
  // The language has changed but the model must not, whether it comes from the German texts or
  // from the fallback.
  EXPECT_EQ(GetString(GetModelText(*Resources->GetGamePack(0))), u"OV-11");
  Resources->SetLanguage(2);
  EXPECT_EQ(GetString(u"SOn"), u"Oui");
  EXPECT_EQ(GetString(u"SCustom"), u"Personnalis\u00E9e");

  // A picture the German pack replaces comes from it.
  Resources->SetLanguage(1);
  const TLanguagePack& germanPack = *Resources->GetLanguage(1);
  // Goes through the entries the German pack really has, its strings file included, so files added
  // to the pack later are checked without changing the test.
  for (int32_t i = 0; i < germanPack.EntryNames.Count(); ++i) {
    const std::u16string& name = germanPack.EntryNames.Get(i);
    EXPECT_EQ(&Resources->FilePack(name), germanPack.Pack) << Utf16ToUtf8(name);
  }
  TMemoryDataStream font;
  Resources->ReadResourceFile(u"Font.inf", font);
  EXPECT_GT(font.Size(), 12);
}
