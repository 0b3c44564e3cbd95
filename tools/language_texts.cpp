/*
 * Reads "key = text" lines into a header and a list of strings, and writes them back as bytes
 * behind a byte order mark. Reading checks the strings against the font's character set, so a text
 * without glyphs stops the tool instead of reaching a pack. DecodeUtf8 serves both directions.
 */
#include "tools/language_texts.h"

#include <algorithm>
#include <fstream>
#include <set>
#include <sstream>
#include <stdexcept>

#include "tools/font_builder.h"

namespace {

// Cuts spaces only; tabs stay.
std::string Trim(const std::string& text) {
  const size_t first = text.find_first_not_of(' ');
  if (first == std::string::npos) {
    return "";
  }
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

}  // namespace

// Searches in file order and returns null for an unknown key. The pointer leads into Strings, so
// it must not be kept across changes to that vector.
const std::string* TLanguageTexts::Find(const std::string& key) const {
  for (const auto& [name, text] : Strings) {
    if (name == key) {
      return &text;
    }
  }
  return nullptr;
}

std::u32string DecodeUtf8(const std::string& text) {
  std::u32string out;
  for (size_t i = 0; i < text.size();) {
    const auto c = static_cast<unsigned char>(text[i]);
    // The lead byte gives the length, and the mask below keeps its payload bits: C3 A9 has length
    // 2 and mask 0x1F, so 3 shifted by 6 plus 0x29 gives 0xE9. A sequence cut off by the end of
    // the text throws.
    int length = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
    if (i + length > text.size()) {
      throw std::runtime_error("broken UTF-8 in a text file");
    }
    char32_t code = length == 1 ? c : c & (0x3F >> (length - 1));
    for (int k = 1; k < length; ++k) {
      code = (code << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
    }
    out += code;
    i += length;
  }
  return out;
}

TLanguageTexts ReadLanguageTexts(const std::string& fileName, const std::string& section) {
  std::ifstream file(fileName, std::ios::binary);
  if (!file) {
    throw std::runtime_error("cannot read " + fileName);
  }
  const std::vector<char16_t> glyphs = FontCharacterSet();
  const std::set<char32_t> known(glyphs.begin(), glyphs.end());
  TLanguageTexts texts;
  std::set<std::string> keys;
  bool inStrings = false;
  std::string line;
  int lineNumber = 0;
  while (std::getline(file, line)) {
    ++lineNumber;
    const std::string where = fileName + ":" + std::to_string(lineNumber);
    // Binary mode can leave the carriage return of a CRLF line in place, and with it the section
    // line would not match.
    if (!line.empty() && line.back() == '\r') {
      line.pop_back();
    }
    if (line.empty()) {
      continue;
    }
    if (line == section) {
      inStrings = true;
      continue;
    }
    // The first '=' splits, so a text may contain more of them.
    const size_t equals = line.find('=');
    if (equals == std::string::npos) {
      throw std::runtime_error(where + ": no '='");
    }
    const std::string key = Trim(line.substr(0, equals));
    std::string value = Trim(line.substr(equals + 1));
    if (!inStrings) {
      texts.Header.emplace_back(key, value);
      continue;
    }
    if (value.size() < 2 || value.front() != '"' || value.back() != '"') {
      throw std::runtime_error(where + ": the text must stand in double quotes");
    }
    // Trim ran before the quotes come off, so spaces inside them survive.
    value = value.substr(1, value.size() - 2);
    for (const char32_t code : DecodeUtf8(value)) {
      if (known.count(code) == 0) {
        throw std::runtime_error(where + ": a character of " + key + " is not in the font");
      }
    }
    if (!keys.insert(key).second) {
      throw std::runtime_error(where + ": " + key + " appears twice");
    }
    texts.Strings.emplace_back(key, value);
  }
  if (!inStrings) {
    throw std::runtime_error(fileName + " has no " + section + " line");
  }
  return texts;
}

TBytes EncodeStringsFile(const TLanguageTexts& texts, TTextEncoding encoding) {
  std::string utf8;
  for (const auto& [key, value] : texts.Header) {
    utf8 += key + " = " + value + "\r\n";
  }
  utf8 += "[STRINGS]\r\n";
  for (const auto& [key, value] : texts.Strings) {
    utf8 += key + " = \"" + value + "\"\r\n";
  }
  TBytes out;
  if (encoding == TTextEncoding::kUtf8WithMark) {
    const std::string marked = "\xEF\xBB\xBF" + utf8;
    out.assign(marked.begin(), marked.end());
    return out;
  }
  out.push_back(0xFF);
  out.push_back(0xFE);
  // Writes one 16-bit unit per character, low byte first, which suits codes up to 0xFFFF. Strings
  // that passed ReadLanguageTexts keep to that, because the font's set is made of char16_t.
  for (const char32_t code : DecodeUtf8(utf8)) {
    out.push_back(static_cast<uint8_t>(code));
    out.push_back(static_cast<uint8_t>(code >> 8));
  }
  return out;
}
