// A program directory made of the generated content, for the tests of the
// main window, the picture loader and the program: "Base/" and "Games/" hold
// links to the packs the build wrote beside the executable, so each test
// reads the real packs and writes its settings file into its own tree.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/resources/pixel_buffer.h"
#include "tests/support/temp_dir.h"

// The program directory the build generates the content into.
std::string GeneratedProgramDirectory();

class TContentTree {
 public:
  // Links every generated pack; withGames false leaves "Games/" empty.
  explicit TContentTree(bool withGames = true);
  // Frees Resources, the window's globals and the font table, and clears
  // ProgramDirectory.
  ~TContentTree();
  TContentTree(const TContentTree&) = delete;
  TContentTree& operator=(const TContentTree&) = delete;

  // Sets ProgramDirectory to the tree and makes Resources.
  void OpenResources() const;
  // Settings, a string table in the first language and the font table, as
  // the main window's create handler makes them.
  void CreateWindowObjects() const;

  // A language pack of "Base/" holding only "Strings.txt": no flags.
  void AddPlainLanguage(const std::string& fileName, std::string_view name,
                        std::string_view index) const;
  // "Base/OVConfig.cfg", lines ended by CR LF.
  void WriteSettings(const std::vector<std::string>& lines) const;
  std::string ReadSettings() const;
  bool SettingsExist() const { return dir_.Exists("Base/OVConfig.cfg"); }

  const std::string& Path() const { return dir_.Path(); }
  std::string File(std::string_view name) const { return dir_.File(name); }

 private:
  TTempDir dir_;
};

// A picture of width x height in one colour (0x00RRGGBB), bottom-up.
void FillTestPicture(TPixelBuffer& picture, int32_t width, int32_t height, uint32_t colour);
