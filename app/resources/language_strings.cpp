/*
 * Keeps translated texts as two parallel lists, with an index from a name to its first pair, and
 * fills them from the lines of a strings file. ParseStringsSection loads a stream into lines and
 * hands them to ParseStringsLines, which skips the header that ParseStringsHeader reads
 * separately. GetString looks a key up in the shared LanguageStrings table and falls back to the
 * key, so it also works before the table is made. The model and year texts use placeholders only
 * when the pack's own text is empty and the table exists.
 */
#include "app/resources/language_strings.h"

#include "core/lists/integer_text.h"
#include "core/lists/utf16_string.h"
#include "games/game_description.h"
#include "games/game_pack.h"

std::unique_ptr<TLanguageStrings> LanguageStrings;

namespace {

// Values are written between double quotes; whatever the first and last
// characters are, they go.
std::u16string WithoutEnds(std::u16string_view text) {
  // The length test also keeps size() - 2 from wrapping below zero.
  if (text.size() < 2) return {};
  return std::u16string(text.substr(1, text.size() - 2));
}

}  // namespace

void TLanguageStrings::Add(std::u16string_view name, std::u16string_view value) {
  const int32_t index = names_.Add(name);
  values_.Add(value);
  // try_emplace leaves an existing name alone, so of two pairs named SOn the first keeps answering
  // look-ups.
  firstIndex_.try_emplace(std::u16string(name), index);
}

void TLanguageStrings::Clear() {
  names_.Clear();
  values_.Clear();
  firstIndex_.clear();
}

void TLanguageStrings::AppendStrings(const TLanguageStrings& other) {
  // Appending a table to itself would never end, as each Add raises the Count the loop runs to.
  if (&other == this) return;
  for (int32_t i = 0; i < other.Count(); ++i) Add(other.names_.Get(i), other.values_.Get(i));
}

const std::u16string* TLanguageStrings::Lookup(std::u16string_view key) const {
  const auto found = firstIndex_.find(std::u16string(key));
  if (found == firstIndex_.end()) return nullptr;
  return &values_.Get(found->second);
}

bool IsStringsSectionLine(std::u16string_view line) {
  return Utf16UpperCase(line) == u"[STRINGS]";
}

TStringsHeader ParseStringsHeader(const TUnicodeStringList& lines) {
  enum class TField { kNone, kName, kLocale, kIndex };
  TStringsHeader header;
  for (int32_t i = 0; i < lines.Count(); ++i) {
    const std::u16string& line = lines.Get(i);
    // Stopping here keeps a text key such as NameHint from being taken for the header's NAME,
    // which is matched by prefix only.
    if (IsStringsSectionLine(line)) break;
    const std::u16string upper = Utf16UpperCase(line);
    TField field = TField::kNone;
    if (Utf16StartsWith(u"NAME", upper)) {
      field = TField::kName;
    } else if (Utf16StartsWith(u"LOCALE", upper)) {
      field = TField::kLocale;
    } else if (Utf16StartsWith(u"INDEX", upper)) {
      field = TField::kIndex;
    }
    // A header line without "=" holds no value and sets nothing.
    const int32_t equals = Utf16CharPos(u'=', line);
    if (field == TField::kNone || equals == 0) continue;
    // Positions count from 1, with 0 for none, so substr(equals) starts just after the sign: in
    // INDEX=5 equals is 6 and "5" is left.
    const std::u16string value = TrimSpaces(std::u16string_view(line).substr(equals));
    switch (field) {
      case TField::kName:
        header.Name = WithoutEnds(value);
        break;
      case TField::kLocale:
        // The $ prefix makes the digits hexadecimal: 0409 gives 1033.
        header.Locale = StrToIntOrZero(u"$" + value);
        break;
      case TField::kIndex:
        header.SortIndex = StrToIntOrZero(value);
        break;
      case TField::kNone:
        break;
    }
  }
  return header;
}

void ParseStringsLines(TLanguageStrings& strings, const TUnicodeStringList& lines) {
  strings.Clear();
  int32_t i = 0;
  while (i < lines.Count() && !IsStringsSectionLine(lines.Get(i))) ++i;
  // Steps over the section line; without one, i is already Count() and the loop does not run.
  for (++i; i < lines.Count(); ++i) {
    const std::u16string_view line = lines.Get(i);
    if (line.empty()) continue;
    const int32_t equals = Utf16CharPos(u'=', line);
    if (equals == 0) {
      strings.Add(u"", WithoutEnds(TrimSpaces(line)));
      continue;
    }
    const std::u16string key = TrimSpaces(line.substr(0, static_cast<size_t>(equals - 1)));
    strings.Add(key, WithoutEnds(TrimSpaces(line.substr(static_cast<size_t>(equals)))));
  }
}

void ParseStringsSection(TLanguageStrings& strings, TBaseStream& stream) {
  TUnicodeStringList lines;
  if (!lines.LoadFromStream(stream)) lines.Clear();
  ParseStringsLines(strings, lines);
}

std::u16string GetString(std::u16string_view key) {
  // A stray line without "=" files its text under the empty key; an empty
  // key (a blank credits row, say) must still show nothing.
  if (key.empty()) return {};
  if (LanguageStrings) {
    if (const std::u16string* text = LanguageStrings->Lookup(key)) return *text;
  }
  return std::u16string(key);
}

std::u16string OnOffText(bool value) {
  return GetString(value ? u"SOn" : u"SOff");
}

std::u16string GetModelText(const TGamePack& pack) {
  const std::u16string& model = pack.Info[kInfoModel];
  if (!model.empty() || !LanguageStrings) return model;
  // The translated "IM-02" pattern, its number replaced.
  const std::u16string pattern = GetString(u"SModelIM02");
  // Drops the last three characters, so IM-02 becomes IM and then IM-..; a pattern of three or
  // fewer leaves only the ending.
  const size_t kept = pattern.size() > 3 ? pattern.size() - 3 : 0;
  return pattern.substr(0, kept) + u"-..";
}

std::u16string GetYearText(const TGamePack& pack) {
  const std::u16string& year = pack.Info[kInfoYear];
  if (!year.empty() || !LanguageStrings) return year;
  return u"19..";
}
