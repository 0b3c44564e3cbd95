// The translated texts of the selected language: the "Strings.txt" format,
// the table the menus look their texts up in, and the game texts that fall
// back to translated placeholders.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "core/lists/unicode_string_list.h"
#include "core/streams/base_stream.h"

class TGamePack;

// The largest "Strings.txt" the program reads; a larger one counts as
// damaged.
inline constexpr int64_t kMaxStringsFileSize = 1 << 20;

// Pairs of key and text in file order; duplicates are kept and the first
// one wins.
class TLanguageStrings {
 public:
  TLanguageStrings() = default;
  virtual ~TLanguageStrings() = default;
  TLanguageStrings(const TLanguageStrings&) = delete;
  TLanguageStrings& operator=(const TLanguageStrings&) = delete;

  void Add(std::u16string_view name, std::u16string_view value);
  void Clear();
  // Appends the other table's pairs in their order.
  void AppendStrings(const TLanguageStrings& other);
  // The text of the first pair whose name equals key (case-sensitive), or
  // nullptr.
  const std::u16string* Lookup(std::u16string_view key) const;

  int32_t Count() const { return names_.Count(); }
  // Entry i is (Names()[i], Values()[i]); change them through Add and Clear.
  const TUnicodeStringList& Names() const { return names_; }
  const TUnicodeStringList& Values() const { return values_; }

 private:
  TUnicodeStringList names_;
  TUnicodeStringList values_;
  // Name -> index of its first pair, so that a look-up does not walk the
  // table.
  std::unordered_map<std::u16string, int32_t> firstIndex_;
};

// The values of a "Strings.txt" header.
struct TStringsHeader {
  std::u16string Name = u"Unknown";
  int32_t Locale = 0;
  int32_t SortIndex = 1000;
};

// True for the line that ends the header and starts the texts: "[STRINGS]"
// in any case, with nothing around it.
bool IsStringsSectionLine(std::u16string_view line);
// Reads NAME, LOCALE (hexadecimal) and INDEX from the lines before the
// section line; absent or unreadable values keep their defaults or give 0.
TStringsHeader ParseStringsHeader(const TUnicodeStringList& lines);
// Fills the table (cleared first) from the key = "text" lines after the
// section line; without a section line it stays empty.
void ParseStringsLines(TLanguageStrings& strings, const TUnicodeStringList& lines);
// ParseStringsLines of the text in the stream from its position (UTF-8 or
// UTF-16 by byte-order mark, else the system's 8-bit character set).
void ParseStringsSection(TLanguageStrings& strings, TBaseStream& stream);

// The table of the selected language; made and freed by the main window.
extern std::unique_ptr<TLanguageStrings> LanguageStrings;

// The text of key in LanguageStrings, or key itself when it has none. An
// empty key has the empty text.
std::u16string GetString(std::u16string_view key);
// GetString of "SOn" or "SOff".
std::u16string OnOffText(bool value);

// The game's Model and Year texts; an empty one becomes a placeholder in
// the selected language once LanguageStrings exists.
std::u16string GetModelText(const TGamePack& pack);
std::u16string GetYearText(const TGamePack& pack);
