// Checks the generated program directory (build/bin): every pack opens with
// our zip reader and with outside archive tools, every game description
// binds its module and fits its pictures, and the pictures, the font and
// the texts pass outside tools (tests/tools/check_content_tree.py).
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <sys/wait.h>

#include "core/settings/binary_config_reader.h"
#include "core/streams/memory_stream.h"
#include "core/zip/pack_file.h"
#include "core/zip/zip_archive.h"
#include "games/game_description.h"
#include "games/game_module.h"
#include "games/game_types.h"

namespace {

std::filesystem::path ProgramDir() { return std::filesystem::path(ORVANE_BINARY_DIR) / "bin"; }

// Copies one char to one char16_t without decoding, so it suits ASCII text; Narrow is its
// counterpart.
std::u16string Wide(const std::string& text) { return std::u16string(text.begin(), text.end()); }

std::string Narrow(const std::u16string& text) { return std::string(text.begin(), text.end()); }

std::vector<std::filesystem::path> Packs(const std::string& folder) {
  std::vector<std::filesystem::path> packs;
  // A directory is listed in no fixed order, so the result is sorted to make every run visit the
  // packs alike. A missing folder throws, which fails the test.
  for (const auto& entry : std::filesystem::directory_iterator(ProgramDir() / folder)) {
    if (entry.path().extension() == ".ovk") {
      packs.push_back(entry.path());
    }
  }
  std::sort(packs.begin(), packs.end());
  return packs;
}

// Returns the command's exit status, or -1 when no pipe could be opened or the command did not
// exit normally. The shell gives 127 for a program that is not installed, so a missing tool fails
// the test too. Error output is merged in, so a failure message can show it.
int RunCommand(const std::string& command, std::string* output = nullptr) {
  FILE* pipe = popen((command + " 2>&1").c_str(), "r");
  if (pipe == nullptr) {
    return -1;
  }
  std::string text;
  char buffer[4096];
  size_t n = 0;
  // Reads to the end before pclose, as a command with much to say would otherwise block on a full
  // pipe or be cut off.
  while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) {
    text.append(buffer, n);
  }
  const int status = pclose(pipe);
  if (output != nullptr) {
    *output = text;
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Entry names are kept upper-cased.
bool HasEntry(const TZipArchive& archive, const std::string& name) {
  // Upper-cases a to z and leaves other characters alone, so "Strings.txt" is looked up as
  // "STRINGS.TXT".
  std::u16string upper = Wide(name);
  for (char16_t& c : upper) {
    if (c >= u'a' && c <= u'z') {
      c = static_cast<char16_t>(c - u'a' + u'A');
    }
  }
  for (int32_t i = 0; i < archive.EntryNames.Count(); ++i) {
    if (archive.EntryNames.Get(i) == upper) {
      return true;
    }
  }
  return false;
}

// What each module hands out and which buttons its engine reads.
struct TModuleFacts {
  // Serves both as the pack's file name without extension and as the module name its description
  // must carry.
  const char* Name;
  // The exact number of segments the description must list.
  int32_t Segments;
  std::vector<std::vector<TGameKeys>> Buttons;  // each inner list: any one of them will do
};

std::vector<TModuleFacts> ModuleFacts() {
  // One-element lists demand that very key. The autoslalom table is the one with alternatives.
  const std::vector<std::vector<TGameKeys>> diagonal = {
      {kKeyGameA}, {kKeyGameB}, {kKeyTime}, {kKeyAlarm}, {kKeyReset},
      {kKeyUpLeft}, {kKeyUpRight}, {kKeyDownLeft}, {kKeyDownRight}};
  const std::vector<std::vector<TGameKeys>> leftRight = {
      {kKeyGameA}, {kKeyGameB}, {kKeyTime}, {kKeyAlarm}, {kKeyReset}, {kKeyLeft}, {kKeyRight}};
  // Left and Right also answer to Down-Left and Down-Right.
  const std::vector<std::vector<TGameKeys>> autoslalom = {
      {kKeyGameA}, {kKeyGameB}, {kKeyTime}, {kKeyAlarm}, {kKeyReset}, {kKeyUpLeft},
      {kKeyUpRight}, {kKeyLeft, kKeyDownLeft}, {kKeyRight, kKeyDownRight}};
  const std::vector<std::vector<TGameKeys>> clockOnly = {
      {kKeyTime}, {kKeyAlarm}, {kKeyReset}, {kKeyLeft}, {kKeyRight}};
  return {
      {"EG26_Egg", 74, diagonal},
      {"FR27_Fire", 67, leftRight},
      {"OC22_Octopus", 69, leftRight},
      {"IM50_SpaceFlight", 71, diagonal},
      {"IM50_MerryArithmetics", 149, diagonal},
      {"IM23_Autoslalom", 70, autoslalom},
      {"IM04_MerryCook", 73, leftRight},
      {"IM03_MysteriesOfTheOcean", 69, leftRight},
      {"IM02_JustYouWait", 74, diagonal},
      {"CE01_Rhythm", 26, clockOnly},
  };
}

TGameDescription ReadDescription(TZipArchive& archive) {
  std::u16string cfg;
  for (int32_t i = 0; i < archive.EntryNames.Count() && cfg.empty(); ++i) {
    const std::u16string& name = archive.EntryNames.Get(i);
    // Takes the first entry that ends in .CFG; the length test asks for at least one character
    // before the extension. Upper case is enough because of how the archive keeps its names.
    if (name.size() > 4 && name.substr(name.size() - 4) == u".CFG") {
      cfg = name;
    }
  }
  TGameDescription description;
  if (cfg.empty()) {
    // gtest's ASSERT macros cannot be used in a function that returns a value, so the failure is
    // recorded and an empty description goes back to the caller.
    ADD_FAILURE() << "no .CFG entry in " << Narrow(archive.FileName);
    return description;
  }
  TMemoryDataStream stream;
  ExtractPackFile(archive, cfg, stream);
  // The reader has to start at the first byte, whatever position the extraction left.
  stream.SetPosition(0);
  TBinaryConfigReader reader(stream);
  ReadGameDescription(reader, description);
  int64_t position = 0;
  stream.GetPosition(position);
  // The reader must have used up the entry exactly. Bytes left over would mean that the writer of
  // the file and ReadGameDescription disagree about the format, even if the fields read look
  // right.
  EXPECT_EQ(position, stream.Size()) << "bytes after the description";
  return description;
}

// Whether a rectangle lies wholly within a picture and is not empty. Touching the far edge is
// allowed: in a width of 100, x 90 with w 10 passes and x 91 with w 10 fails.
bool Inside(int32_t x, int32_t y, int32_t w, int32_t h, int32_t width, int32_t height) {
  return x >= 0 && y >= 0 && w > 0 && h > 0 && x + w <= width && y + h <= height;
}

}  // namespace

TEST(ContentTreeTest, EveryPackOpensWithOurReaderAndTheArchiveTools) {
  std::vector<std::filesystem::path> packs = Packs("Base");
  const std::vector<std::filesystem::path> games = Packs("Games");
  packs.insert(packs.end(), games.begin(), games.end());
  // The ten modules of ModuleFacts and the three packs named further down make 13, so adding or
  // dropping a pack means changing this number. It also keeps the loop from passing on empty
  // folders.
  ASSERT_EQ(packs.size(), 13u);
  for (const auto& pack : packs) {
    SCOPED_TRACE(pack.string());
    const TZipArchive archive(Wide(pack.string()));
    EXPECT_GT(archive.EntryNames.Count(), 2);
    std::string output;
    // Both tools unpack every entry in memory and check its CRC, and exit with 0 when all is well.
    // The single quotes keep a path with spaces in one piece.
    EXPECT_EQ(RunCommand("unzip -tqq '" + pack.string() + "'", &output), 0) << output;
    EXPECT_EQ(RunCommand("7zz t '" + pack.string() + "'", &output), 0) << output;
  }
  for (const char* name : {"Base.ovk", "German.ovk", "French.ovk"}) {
    const TZipArchive archive(Wide((ProgramDir() / "Base" / name).string()));
    EXPECT_TRUE(HasEntry(archive, "Strings.txt")) << name;
    EXPECT_TRUE(HasEntry(archive, "Flag1.bmp")) << name;
    EXPECT_TRUE(HasEntry(archive, "Flag2.bmp")) << name;
    // The glyph table is read once, so no language may bring its own font.
    const bool isBase = std::string(name) == "Base.ovk";
    for (const char* font : {"Font.inf", "Font_0.bmp", "Font_1.bmp"}) {
      // Compares in both directions: the fonts must be in Base.ovk and must be absent from the
      // other two.
      EXPECT_EQ(HasEntry(archive, font), isBase) << name << " " << font;
    }
  }
}

TEST(ContentTreeTest, GameDescriptionsBindTheirModulesAndFitTheirPictures) {
  for (const TModuleFacts& module : ModuleFacts()) {
    SCOPED_TRACE(module.Name);
    const std::filesystem::path file = ProgramDir() / "Games" / (std::string(module.Name) + ".ovk");
    // An ASSERT leaves the whole test, so the modules after a missing pack are not looked at in
    // that run.
    ASSERT_TRUE(std::filesystem::exists(file));
    TZipArchive archive(Wide(file.string()));
    const TGameDescription description = ReadDescription(archive);

    EXPECT_EQ(Narrow(description.ModuleName), module.Name);
    TGameModuleProcs procs;
    // The name in the description must also be one the program can find, not just match the table.
    EXPECT_TRUE(FindGameModule(description.ModuleName, procs));
    ASSERT_EQ(static_cast<int32_t>(description.Segments.size()), module.Segments);

    const TGameArtwork& art = description.Artwork;
    EXPECT_TRUE(HasEntry(archive, Narrow(art.BackgroundPicture)));
    EXPECT_TRUE(HasEntry(archive, Narrow(art.PressedPicture)));
    EXPECT_TRUE(HasEntry(archive, "Preview1.bmp"));
    EXPECT_TRUE(HasEntry(archive, "Preview2.bmp"));
    for (size_t i = 0; i < description.Segments.size(); ++i) {
      const TLcdSegmentInfo& s = description.Segments[i];
      EXPECT_TRUE(HasEntry(archive, Narrow(s.BitmapName))) << "segment " << i;
      // Segment positions are relative to the artwork's segment offset, so that is added before
      // comparing with the picture; touch areas below are compared as they are.
      EXPECT_TRUE(Inside(s.X + art.SegmentOffsetX, s.Y + art.SegmentOffsetY, s.Width, s.Height,
                         art.PictureWidth, art.PictureHeight))
          << "segment " << i;
    }
    // Collects one bit for each key that some touch area can press.
    TGameKeys pressable = 0;
    for (const TTouchAreaInfo& area : description.TouchAreas) {
      EXPECT_TRUE(Inside(area.X, area.Y, area.Width, area.Height, art.PictureWidth,
                         art.PictureHeight))
          << "touch area " << area.Id;
      // Checked before the shift below, because an Id of 0 would shift by -1, which is undefined.
      ASSERT_GE(area.Id, 1);
      ASSERT_LE(area.Id, 13);
      // Id 1 stands for bit 0, so an Id of 3 sets 1 << 2 = 4, in the same mask form as the kKey
      // values.
      pressable |= TGameKeys{1} << (area.Id - 1);
    }
    // Each button needs at least one of its alternatives among the touch areas: for autoslalom, an
    // area for either kKeyLeft or kKeyDownLeft will do. The message names just the first
    // alternative.
    for (const std::vector<TGameKeys>& button : module.Buttons) {
      bool found = false;
      for (const TGameKeys key : button) {
        found = found || (pressable & key) != 0;
      }
      EXPECT_TRUE(found) << "no touch area for key mask " << button.front();
    }
  }
}

TEST(ContentTreeTest, PicturesFontAndTextsPassTheOutsideTools) {
  std::string output;
  // The checks themselves live in the script, which is given the program directory. Its exit
  // status decides, and what it printed becomes the failure message.
  const int status = RunCommand("python3 '" ORVANE_SOURCE_DIR "/tests/tools/check_content_tree.py' '" +
                             ProgramDir().string() + "'",
                         &output);
  EXPECT_EQ(status, 0) << output;
}
