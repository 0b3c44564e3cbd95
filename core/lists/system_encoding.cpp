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

// Length of the well-formed UTF-8 sequence at the start of bytes (no
// overlong forms, no surrogates, nothing above U+10FFFF), or 0.
size_t WellFormedUtf8Length(std::string_view bytes) {
  const auto at = [&bytes](size_t i) { return static_cast<uint8_t>(bytes[i]); };
  const uint8_t lead = at(0);
  if (lead < 0x80) return 1;
  size_t length = 0;
  uint8_t low = 0x80;   // allowed range of the second byte
  uint8_t high = 0xBF;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  } else {
    return 0;
  }
  if (bytes.size() < length || at(1) < low || at(1) > high) return 0;
  for (size_t i = 2; i < length; ++i) {
    if ((at(i) & 0xC0) != 0x80) return 0;
  }
  return length;
}

// Well-formed sequences decode as usual; every other byte becomes U+FFFD on
// its own, as the locale's own conversion would do.
std::u16string SystemUtf8ToUtf16(std::string_view bytes) {
  std::u16string out;
  out.reserve(bytes.size());
  size_t i = 0;
  while (i < bytes.size()) {
    const size_t length = WellFormedUtf8Length(bytes.substr(i));
    if (length == 0) {
      out.push_back(0xFFFD);
      ++i;
      continue;
    }
    out += Utf8ToUtf16(bytes.substr(i, length));
    i += length;
  }
  return out;
}

bool HasLoneSurrogate(std::u16string_view text) {
  for (size_t i = 0; i < text.size(); ++i) {
    const char16_t unit = text[i];
    if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
        text[i + 1] <= 0xDFFF) {
      ++i;
    } else if (unit >= 0xD800 && unit <= 0xDFFF) {
      return true;
    }
  }
  return false;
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
  if (SystemIsUtf8()) return SystemUtf8ToUtf16(bytes);
  return MultibyteToUtf16(bytes);
}

bool Utf16ToSystem(std::u16string_view text, std::string& out) {
  out.clear();
  if (SystemIsUtf8()) {
    // A surrogate without its partner is no character and has no UTF-8 form.
    if (HasLoneSurrogate(text)) return false;
    out = Utf16ToUtf8(text);
    return true;
  }
  if (!Utf16ToMultibyte(text, out)) {
    out.clear();
    return false;
  }
  return true;
}
