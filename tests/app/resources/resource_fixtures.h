// Program trees for the resource tests: a temporary program directory with
// "Base/" and "Games/", packs zipped with python3's zipfile, minimal game
// descriptions, and the globals the resource code reads.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/resources/shortcut_texts.h"
#include "tests/support/description_builder.h"
#include "tests/support/temp_dir.h"

// A game description with these Model and Year texts; everything else
// minimal.
std::string GameDescription(std::string_view model, std::string_view year = "1981");

// A "Strings.txt" with NAME, LOCALE and INDEX lines (each left out when
// empty), the section line and body, lines ended by CR LF.
std::string StringsFile(std::string_view name, std::string_view locale, std::string_view index,
                        std::string_view body);

// UTF-16 with a byte-order mark, from ASCII or UTF-8 text.
std::string Utf16LeWithMark(std::string_view utf8);
std::string Utf16BeWithMark(std::string_view utf8);

// A program directory with empty "Base/" and "Games/" folders. While it
// lives, ProgramDirectory points at it; the destructor frees Resources,
// Settings and LanguageStrings and clears ProgramDirectory.
class TProgramTree {
 public:
  TProgramTree();
  ~TProgramTree();
  TProgramTree(const TProgramTree&) = delete;
  TProgramTree& operator=(const TProgramTree&) = delete;

  // Paths are relative to the program directory ("Base/Base.ovk").
  void AddPack(const std::string& path, const TZipEntries& entries) const;
  // A game pack holding only its description.
  void AddGame(const std::string& path, std::string_view model) const;
  void WriteFile(const std::string& path, std::string_view bytes) const;
  std::string ReadFile(const std::string& path) const;
  bool Exists(const std::string& path) const { return dir_.Exists(path); }
  // Full path in the system encoding, and as UTF-16.
  std::string File(const std::string& path) const { return dir_.File(path); }
  std::u16string File16(const std::string& path) const { return dir_.File16(path); }

 private:
  TTempDir dir_;
};

// Creates Settings and LanguageStrings as the main window does.
void CreateWindowGlobals();

// Shortcut texts as the GUI writes them, for the key names the tests use:
// letters, digits, arrows, Home, End, PgUp, PgDn, Space, F1..F12, Enter,
// with "Shift+", "Ctrl+", "Alt+" and "Meta+" prefixes.
class TTestShortCutTexts final : public TShortCutTexts {
 public:
  std::u16string ShortCutToText(TShortCut shortCut) const override;
  TShortCut TextToShortCut(std::u16string_view text) const override;
};
