// The texts of a language: our own "Strings.txt" sources in tools/texts,
// checked against the font and written in the encoding a pack asks for.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "tools/picture_writer.h"

struct TLanguageTexts {
  std::vector<std::pair<std::string, std::string>> Header;   // NAME, LOCALE, INDEX
  std::vector<std::pair<std::string, std::string>> Strings;  // key, text (UTF-8)
  const std::string* Find(const std::string& key) const;
};

// The lines after the section line are the texts, those before it the
// header. Throws when a line is malformed, a key repeats or a character has
// no glyph. The words of the pictures use the same form under "[PICTURES]".
TLanguageTexts ReadLanguageTexts(const std::string& fileName,
                                 const std::string& section = "[STRINGS]");

enum class TTextEncoding { kUtf8WithMark, kUtf16LeWithMark };
TBytes EncodeStringsFile(const TLanguageTexts& texts, TTextEncoding encoding);

std::u32string DecodeUtf8(const std::string& text);
