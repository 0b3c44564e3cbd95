/*
 * Builds what the resource tests run on: description and string files as text, a temporary program
 * directory with packs, and a plain table of shortcut names. TProgramTree points the program
 * directory at its own folder and, when destroyed, clears the global objects tests may have
 * created. The shortcut half translates both ways through the same two tables, so text and code
 * agree.
 */
#include "tests/app/resources/resource_fixtures.h"

#include <filesystem>
#include <iterator>
#include <stdexcept>

#include "app/resources/language_strings.h"
#include "app/resources/resource_manager.h"
#include "app/resources/settings.h"
#include "core/lists/integer_text.h"
#include "core/lists/program_directory.h"
#include "core/lists/utf8.h"
#include "tests/support/description_builder.h"

namespace {

// Writes the byte order mark and then each 16-bit unit in the matching order: 'A' becomes 41 00,
// or 00 41 when big-endian. Characters beyond 16 bits come out as two units.
std::string Utf16WithMark(std::string_view utf8, bool bigEndian) {
  std::string out = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
  for (const char16_t unit : Utf8ToUtf16(utf8)) {
    const char low = static_cast<char>(unit & 0xFF);
    const char high = static_cast<char>(unit >> 8);
    out += bigEndian ? high : low;
    out += bigEndian ? low : high;
  }
  return out;
}

}  // namespace

std::string GameDescription(std::string_view model, std::string_view year) {
  TSimpleDescription d;
  d.Name = "SNameTest";
  d.Model = model;
  d.Year = year;
  d.SegmentCount = 0;
  d.TouchAreaCount = 0;
  return SimpleDescription(d);
}

// An empty argument leaves its header line out altogether, so tests can try files that lack it.
// Only the name is quoted.
std::string StringsFile(std::string_view name, std::string_view locale, std::string_view index,
                        std::string_view body) {
  std::string text;
  if (!name.empty()) text += "NAME = \"" + std::string(name) + "\"\r\n";
  if (!locale.empty()) text += "LOCALE = " + std::string(locale) + "\r\n";
  if (!index.empty()) text += "INDEX = " + std::string(index) + "\r\n";
  text += "[STRINGS]\r\n";
  text += body;
  return text;
}

std::string Utf16LeWithMark(std::string_view utf8) {
  return Utf16WithMark(utf8, false);
}
std::string Utf16BeWithMark(std::string_view utf8) {
  return Utf16WithMark(utf8, true);
}

TProgramTree::TProgramTree() {
  std::filesystem::create_directory(dir_.File("Base"));
  std::filesystem::create_directory(dir_.File("Games"));
  SetProgramDirectory(dir_.File16("x"));
}

// Drops the globals while the directory still exists, since dir_ is destroyed after this body.
// Settings goes before LanguageStrings, the reverse of CreateWindowGlobals.
TProgramTree::~TProgramTree() {
  Resources.reset();
  Settings.reset();
  LanguageStrings.reset();
  ClearProgramDirectory();
}

// Throws because a fixture that was not written would make later checks fail misleadingly.
void TProgramTree::AddPack(const std::string& path, const TZipEntries& entries) const {
  if (!WriteTestZip(dir_.File(path), entries)) throw std::runtime_error("cannot write " + path);
}

void TProgramTree::AddGame(const std::string& path, std::string_view model) const {
  AddPack(path, {{"Game.CFG", GameDescription(model)}});
}

void TProgramTree::WriteFile(const std::string& path, std::string_view bytes) const {
  if (!dir_.WriteFile(path, bytes)) throw std::runtime_error("cannot write " + path);
}

std::string TProgramTree::ReadFile(const std::string& path) const {
  const std::vector<uint8_t> bytes = dir_.ReadFile(path);
  return std::string(bytes.begin(), bytes.end());
}

void CreateWindowGlobals() {
  LanguageStrings = std::make_unique<TLanguageStrings>();
  Settings = std::make_unique<TSettings>();
}

namespace {

struct TKeyName {
  uint8_t Key;
  const char16_t* Name;
};

constexpr TKeyName kKeyNames[] = {
    {0x0D, u"Enter"}, {0x20, u"Space"}, {0x21, u"PgUp"}, {0x22, u"PgDn"},  {0x23, u"End"},
    {0x24, u"Home"},  {0x25, u"Left"},  {0x26, u"Up"},   {0x27, u"Right"}, {0x28, u"Down"},
};

constexpr struct {
  TShortCut Bit;
  const char16_t* Prefix;
} kModifiers[] = {{scShift, u"Shift+"}, {scCtrl, u"Ctrl+"}, {scAlt, u"Alt+"}, {scMeta, u"Meta+"}};

// Digits and letters are their own key codes. 0x70 to 0x7B give F1 to F12, as 0x7B - 0x6F = 12.
// Other codes outside the table give an empty name.
std::u16string KeyName(uint8_t key) {
  if ((key >= '0' && key <= '9') || (key >= 'A' && key <= 'Z')) return std::u16string(1, key);
  if (key >= 0x70 && key <= 0x7B) return u"F" + IntToUtf16Str(key - 0x6F);
  for (const TKeyName& name : kKeyNames) {
    if (name.Key == key) return name.Name;
  }
  return {};
}

}  // namespace

// The low byte is the key and the bits above it are modifiers. Prefixes follow the table's order,
// so Ctrl with Shift and A always reads "Shift+Ctrl+A". Modifiers without a known key give an
// empty text.
std::u16string TTestShortCutTexts::ShortCutToText(TShortCut shortCut) const {
  const std::u16string key = KeyName(static_cast<uint8_t>(shortCut & 0xFF));
  if (key.empty()) return {};
  std::u16string text;
  for (const auto& modifier : kModifiers) {
    if ((shortCut & modifier.Bit) != 0) text += modifier.Prefix;
  }
  return text + key;
}

TShortCut TTestShortCutTexts::TextToShortCut(std::u16string_view text) const {
  TShortCut modifiers = 0;
  // Repeats until a pass strips nothing, so prefixes may come in any order: "Ctrl+Shift+A" loses
  // Ctrl+ in the first pass and Shift+ in the second.
  for (bool found = true; found;) {
    found = false;
    for (const auto& modifier : kModifiers) {
      const std::u16string_view prefix = modifier.Prefix;
      if (text.substr(0, prefix.size()) == prefix) {
        modifiers |= modifier.Bit;
        text.remove_prefix(prefix.size());
        found = true;
      }
    }
  }
  for (int key = 1; key < 256; ++key) {
    // Codes without a name yield an empty string, so without the check for empty text "Ctrl+"
    // alone would match key 1.
    if (!text.empty() && KeyName(static_cast<uint8_t>(key)) == text) {
      return static_cast<TShortCut>(modifiers | key);
    }
  }
  return 0;
}
