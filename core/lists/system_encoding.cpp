// UTF-8 locales (and the plain C/POSIX locale, which a bare container starts
// in) use our own codec so that the result never depends on the C library;
// every other codeset goes through the locale's multibyte conversion.
#include "core/lists/system_encoding.h"

#include <climits>
#include <cstdint>
#include <cstring>
#include <cwchar>

#include <langinfo.h>

#include "core/lists/utf8.h"

namespace {

bool SystemIsUtf8() {
  const char* codeset = nl_langinfo(CODESET);
  if (codeset == nullptr) return true;
  return std::strcmp(codeset, "UTF-8") == 0 ||
         std::strcmp(codeset, "ANSI_X3.4-1968") == 0;
}

void AppendCodePoint(std::u16string& out, uint32_t value) {
  if (value < 0x10000) {
    out.push_back(static_cast<char16_t>(value));
  } else if (value <= 0x10FFFF) {
    value -= 0x10000;
    out.push_back(static_cast<char16_t>(0xD800 + (value >> 10)));
    out.push_back(static_cast<char16_t>(0xDC00 + (value & 0x3FF)));
  } else {
    out.push_back(0xFFFD);
  }
}

std::u16string MultibyteToUtf16(std::string_view bytes) {
  std::u16string out;
  out.reserve(bytes.size());
  std::mbstate_t state{};
  size_t i = 0;
  while (i < bytes.size()) {
    wchar_t wide = 0;
    const size_t used =
        std::mbrtowc(&wide, bytes.data() + i, bytes.size() - i, &state);
    if (used == static_cast<size_t>(-1) || used == static_cast<size_t>(-2)) {
      // Undecodable or cut off at the end: replace this one byte, restart.
      out.push_back(0xFFFD);
      state = std::mbstate_t{};
      ++i;
      continue;
    }
    AppendCodePoint(out, static_cast<uint32_t>(wide));
    i += used == 0 ? 1 : used;  // 0 means a NUL byte was read
  }
  return out;
}

bool Utf16ToMultibyte(std::u16string_view text, std::string& out) {
  std::mbstate_t state{};
  char buffer[MB_LEN_MAX + 1];
  for (size_t i = 0; i < text.size(); ++i) {
    uint32_t value = text[i];
    if (value >= 0xD800 && value <= 0xDBFF && i + 1 < text.size() &&
        text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
      value = 0x10000 + ((value - 0xD800) << 10) + (text[i + 1] - 0xDC00u);
      ++i;
    }
    const size_t written =
        std::wcrtomb(buffer, static_cast<wchar_t>(value), &state);
    if (written == static_cast<size_t>(-1)) return false;
    out.append(buffer, written);
  }
  // A stateful codeset may need bytes that return to the initial shift state;
  // they come before the terminating NUL that wcrtomb adds.
  const size_t tail = std::wcrtomb(buffer, L'\0', &state);
  if (tail == static_cast<size_t>(-1)) return false;
  out.append(buffer, tail - 1);
  return true;
}

}  // namespace

std::u16string SystemToUtf16(std::string_view bytes) {
  if (SystemIsUtf8()) return Utf8ToUtf16(bytes);
  return MultibyteToUtf16(bytes);
}

bool Utf16ToSystem(std::u16string_view text, std::string& out) {
  out.clear();
  if (SystemIsUtf8()) {
    out = Utf16ToUtf8(text);
    return true;
  }
  if (!Utf16ToMultibyte(text, out)) {
    out.clear();
    return false;
  }
  return true;
}
