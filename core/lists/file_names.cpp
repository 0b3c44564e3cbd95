/*
 * Cuts a UTF-16 name at its last slash or dot and returns the piece as a new string.
 */
#include "core/lists/file_names.h"

std::u16string Utf16ExtractFileExt(std::u16string_view name) {
  // Searching for both characters at once shows whether the dot belongs to the last part: "a.b/c"
  // stops at the slash and has no extension.
  const size_t at = name.find_last_of(u"./");
  if (at == std::u16string_view::npos || name[at] != u'.') return {};
  return std::u16string(name.substr(at));
}

std::u16string Utf16ExtractFilePath(std::u16string_view name) {
  const size_t at = name.rfind(u'/');
  if (at == std::u16string_view::npos) return {};
  return std::u16string(name.substr(0, at + 1));
}

std::u16string Utf16ExtractFileName(std::u16string_view name) {
  const size_t at = name.rfind(u'/');
  if (at == std::u16string_view::npos) return std::u16string(name);
  return std::u16string(name.substr(at + 1));
}
