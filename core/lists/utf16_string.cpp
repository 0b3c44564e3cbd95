/*
 * Searches, case-maps, collates and trims UTF-16 text, leaving its inputs unchanged. Searches add
 * 1 to the library's index, which frees 0 for a miss. Both case functions go through MapUnits,
 * while comparison first widens its texts to code points for the C library. Utf16CompareText
 * upper-cases both sides and then takes the same path as Utf16CompareStr.
 */
#include "core/lists/utf16_string.h"

#include <cwchar>
#include <cwctype>

bool Utf16StartsWith(std::u16string_view prefix, std::u16string_view s) {
  // substr cuts the count to what is there, so an s shorter than prefix simply compares unequal.
  return s.substr(0, prefix.size()) == prefix;
}

int32_t Utf16CharPos(char16_t c, std::u16string_view s) {
  const size_t at = s.find(c);
  return at == std::u16string_view::npos ? 0 : static_cast<int32_t>(at + 1);
}

int32_t Utf16LastCharPos(char16_t c, std::u16string_view s) {
  const size_t at = s.rfind(c);
  return at == std::u16string_view::npos ? 0 : static_cast<int32_t>(at + 1);
}

int32_t Utf16LastDelimiter(std::u16string_view delimiters,
                           std::u16string_view s) {
  // i runs one past the unit under test, so it already is the 1-based result, and the unsigned
  // counter stops at 0 without wrapping.
  for (size_t i = s.size(); i > 0; --i) {
    const char16_t unit = s[i - 1];
    if (unit != u'\0' && delimiters.find(unit) != std::u16string_view::npos) {
      return static_cast<int32_t>(i);
    }
  }
  return 0;
}

namespace {

template <typename MapUnit>
std::u16string MapUnits(std::u16string_view s, MapUnit map) {
  std::u16string out(s);
  for (char16_t& unit : out) {
    if (unit >= 0xD800 && unit <= 0xDFFF) continue;
    const auto mapped = static_cast<uint32_t>(map(static_cast<wint_t>(unit)));
    if (mapped <= 0xFFFF) unit = static_cast<char16_t>(mapped);
  }
  return out;
}

// Joins surrogate pairs; a lone surrogate stays as its own value.
std::wstring ToCodePoints(std::u16string_view s) {
  std::wstring out;
  out.reserve(s.size());
  for (size_t i = 0; i < s.size(); ++i) {
    uint32_t value = s[i];
    if (value >= 0xD800 && value <= 0xDBFF && i + 1 < s.size() &&
        s[i + 1] >= 0xDC00 && s[i + 1] <= 0xDFFF) {
      // Each half carries 10 bits: D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600.
      value = 0x10000 + ((value - 0xD800) << 10) + (s[i + 1] - 0xDC00u);
      ++i;
    }
    out.push_back(static_cast<wchar_t>(value));
  }
  return out;
}

}  // namespace

std::u16string Utf16UpperCase(std::u16string_view s) {
  return MapUnits(s, [](wint_t c) { return std::towupper(c); });
}

std::u16string Utf16LowerCase(std::u16string_view s) {
  return MapUnits(s, [](wint_t c) { return std::towlower(c); });
}

int32_t Utf16CompareStr(std::u16string_view a, std::u16string_view b) {
  // wcscoll stops at the first null, so texts that differ only after a U+0000 compare equal.
  const int result = std::wcscoll(ToCodePoints(a).c_str(),
                                  ToCodePoints(b).c_str());
  return result < 0 ? -1 : (result > 0 ? 1 : 0);
}

int32_t Utf16CompareText(std::u16string_view a, std::u16string_view b) {
  return Utf16CompareStr(Utf16UpperCase(a), Utf16UpperCase(b));
}

std::u16string TrimSpaces(std::u16string_view s) {
  const size_t first = s.find_first_not_of(u' ');
  // Empty and all-space texts leave here, so last below is always found and not before first.
  if (first == std::u16string_view::npos) return {};
  const size_t last = s.find_last_not_of(u' ');
  return std::u16string(s.substr(first, last - first + 1));
}

std::u16string SlashesToBackslashes(std::u16string_view s) {
  std::u16string out(s);
  for (char16_t& unit : out) {
    if (unit == u'/') unit = u'\\';
  }
  return out;
}

std::u16string BackslashesToSlashes(std::u16string_view s) {
  std::u16string out(s);
  for (char16_t& unit : out) {
    if (unit == u'\\') unit = u'/';
  }
  return out;
}
