/*
 * Builds a throwaway program directory of links to the generated packs and fills the program's
 * globals from it. The constructor makes the folders and links; OpenResources then has to run
 * before CreateWindowObjects, which works on Resources. The language and settings helpers write
 * real files into the tree, so the generated packs stay as the build left them. The objects live
 * in globals and not in the tree, so two trees in use at once would replace each other's, and the
 * destructor clears them for the next test.
 */
#include "tests/app/content_tree.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "app/menus/menu_manager.h"
#include "app/resources/bitmap_font.h"
#include "app/resources/language_strings.h"
#include "app/resources/resource_manager.h"
#include "app/resources/settings.h"
#include "core/lists/program_directory.h"
#include "core/lists/system_encoding.h"

namespace fs = std::filesystem;

std::string GeneratedProgramDirectory() {
  return std::string(ORVANE_BINARY_DIR) + "/bin";
}

TContentTree::TContentTree(bool withGames) {
  const fs::path generated = GeneratedProgramDirectory();
  for (const char* folder : {"Base", "Games"}) {
    fs::create_directory(dir_.File(folder));
    // The folder is made before this test, so without games "Games/" exists and is empty rather
    // than absent.
    if (!withGames && std::string_view(folder) == "Games") continue;
    for (const fs::directory_entry& entry : fs::directory_iterator(generated / folder)) {
      if (entry.path().extension() != ".ovk") continue;
      fs::create_symlink(entry.path(), fs::path(dir_.File(folder)) / entry.path().filename());
    }
  }
  // A missing "Base" or "Games" folder already throws from the directory iterator; this catches a
  // build folder that is there but lacks the base pack.
  if (!dir_.Exists("Base/Base.ovk"))
    throw std::runtime_error("no generated content in " + generated.string());
}

// Resetting a null pointer does nothing, so a test that opened no resources can use the same path.
// dir_ is destroyed after this body, so the links still exist while the objects that read through
// them go.
TContentTree::~TContentTree() {
  MenuManager.reset();
  Settings.reset();
  LanguageStrings.reset();
  Resources.reset();
  FreeFontInfo();
  ClearProgramDirectory();
}

void TContentTree::OpenResources() const {
  InitResourceManager(dir_.File16("orvane"));
}

// Calling it again replaces both objects, and pointers to the earlier ones are then dangling.
void TContentTree::CreateWindowObjects() const {
  LanguageStrings = std::make_unique<TLanguageStrings>();
  Settings = std::make_unique<TSettings>();
  Resources->SetLanguage(0);
  LoadFontInfo(Resources->FilePack(kFontInfoFileName), kFontInfoFileName, FontInfo);
}

// fileName has to be new in "Base/": the pack is opened for writing, and writing through a link
// would change the generated pack it points to.
void TContentTree::AddPlainLanguage(const std::string& fileName, std::string_view name,
                                    std::string_view index) const {
  const std::string strings = "NAME = \"" + std::string(name) +
                              "\"\r\nLOCALE = 0413\r\nINDEX = " + std::string(index) +
                              "\r\n[STRINGS]\r\nSOn = \"On\"\r\n";
  const std::string source = dir_.File("Strings.txt");
  if (!dir_.WriteFile("Strings.txt", strings)) throw std::runtime_error("cannot write Strings.txt");
  // The script stands in single quotes for the shell, so its own strings use double quotes. Its
  // first argument is the pack and its second the text file, stored under the bare name without
  // the tree's path.
  const std::string command =
      "python3 -c 'import sys, zipfile\n"
      "with zipfile.ZipFile(sys.argv[1], \"w\", zipfile.ZIP_DEFLATED) as z:\n"
      "    z.write(sys.argv[2], \"Strings.txt\")\n' '" +
      dir_.File("Base/" + fileName) + "' '" + source + "'";
  if (std::system(command.c_str()) != 0) throw std::runtime_error("cannot write " + fileName);
  fs::remove(source);
}

void TContentTree::WriteSettings(const std::vector<std::string>& lines) const {
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  if (!dir_.WriteFile("Base/OVConfig.cfg", text))
    throw std::runtime_error("cannot write the settings");
}

std::string TContentTree::ReadSettings() const {
  const std::vector<uint8_t> bytes = dir_.ReadFile("Base/OVConfig.cfg");
  return std::string(bytes.begin(), bytes.end());
}

// The low byte of the colour goes first: 0x112233 is stored as 33 22 11 00. As every row gets the
// same pixels, the bottom-up order doesn't matter here.
void FillTestPicture(TPixelBuffer& picture, int32_t width, int32_t height, uint32_t colour) {
  if (!InitPixelBuffer(width, height, 32, picture, false))
    throw std::runtime_error("no picture memory");
  for (int32_t y = 0; y < height; ++y) {
    uint8_t* row = picture.Row(y);
    for (int32_t x = 0; x < width; ++x) {
      row[4 * x] = static_cast<uint8_t>(colour);
      row[4 * x + 1] = static_cast<uint8_t>(colour >> 8);
      row[4 * x + 2] = static_cast<uint8_t>(colour >> 16);
      row[4 * x + 3] = 0;
    }
  }
}
