/*
 * Builds new strings from 8-bit text byte by byte, without consulting the locale.
 */
#include "core/lists/ansi_string.h"

std::string SpaceString(int32_t n) {
  return n > 0 ? std::string(static_cast<size_t>(n), ' ') : std::string();
}

std::string TrimSpacesAnsi(std::string_view s) {
  const size_t first = s.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  // A non-space byte exists by now, so this search cannot fail. "  ab " gives first 2, last 3 and
  // a length of 2.
  const size_t last = s.find_last_not_of(' ');
  return std::string(s.substr(first, last - first + 1));
}

std::string UpperCaseAscii(std::string_view s) {
  std::string out(s);
  for (char& c : out) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return out;
}
