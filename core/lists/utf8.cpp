// The decoder looks at the second byte only to refuse overlong forms, and
// turns values of 0x110000 and above (all five- and six-byte forms) into one
// U+FFFD for the whole sequence.
#include "core/lists/utf8.h"

#include <cstdint>

namespace {

constexpr char16_t kReplacement = 0xFFFD;

// Continuation bytes a lead byte announces; 0 for a byte that is no lead.
int ContinuationCount(uint8_t lead) {
  if (lead >= 0xC2 && lead <= 0xDF) return 1;
  if (lead >= 0xE0 && lead <= 0xEF) return 2;
  if (lead >= 0xF0 && lead <= 0xF7) return 3;
  if (lead >= 0xF8 && lead <= 0xFB) return 4;
  if (lead >= 0xFC && lead <= 0xFD) return 5;
  return 0;
}

bool IsOverlong(uint8_t lead, uint8_t next) {
  return (lead == 0xE0 && next < 0xA0) || (lead == 0xF0 && next < 0x90) ||
         (lead == 0xF8 && next < 0x88) || (lead == 0xFC && next < 0x84);
}

}  // namespace

std::u16string Utf8ToUtf16(std::string_view bytes) {
  std::u16string out;
  out.reserve(bytes.size());
  const size_t size = bytes.size();
  size_t i = 0;
  while (i < size) {
    const auto lead = static_cast<uint8_t>(bytes[i]);
    if (lead < 0x80) {
      out.push_back(lead);
      ++i;
      continue;
    }
    const int count = ContinuationCount(lead);
    if (count == 0 || size - i - 1 < static_cast<size_t>(count) ||
        IsOverlong(lead, static_cast<uint8_t>(bytes[i + 1]))) {
      out.push_back(kReplacement);
      ++i;
      continue;
    }
    uint32_t value = lead & (0x7Fu >> (count + 1));
    int good = 0;
    while (good < count) {
      const auto next = static_cast<uint8_t>(bytes[i + 1 + good]);
      if ((next & 0xC0) != 0x80) break;
      value = (value << 6) | (next & 0x3Fu);
      ++good;
    }
    if (good < count) {
      // The lead and its good continuation bytes are used up; decoding goes
      // on at the byte that broke the sequence.
      out.push_back(kReplacement);
      i += 1 + good;
      continue;
    }
    i += 1 + count;
    if (value < 0x10000) {
      out.push_back(static_cast<char16_t>(value));
    } else if (value <= 0x10FFFF) {
      value -= 0x10000;
      out.push_back(static_cast<char16_t>(0xD800 + (value >> 10)));
      out.push_back(static_cast<char16_t>(0xDC00 + (value & 0x3FF)));
    } else {
      out.push_back(kReplacement);
    }
  }
  return out;
}

std::string Utf16ToUtf8(std::u16string_view text) {
  std::string out;
  out.reserve(text.size());
  const size_t size = text.size();
  for (size_t i = 0; i < size; ++i) {
    uint32_t value = text[i];
    if (value >= 0xD800 && value <= 0xDBFF && i + 1 < size &&
        text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
      value = 0x10000 + ((value - 0xD800) << 10) + (text[i + 1] - 0xDC00u);
      ++i;
    }
    if (value < 0x80) {
      out.push_back(static_cast<char>(value));
    } else if (value < 0x800) {
      out.push_back(static_cast<char>(0xC0 | (value >> 6)));
      out.push_back(static_cast<char>(0x80 | (value & 0x3F)));
    } else if (value < 0x10000) {
      out.push_back(static_cast<char>(0xE0 | (value >> 12)));
      out.push_back(static_cast<char>(0x80 | ((value >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (value & 0x3F)));
    } else {
      out.push_back(static_cast<char>(0xF0 | (value >> 18)));
      out.push_back(static_cast<char>(0x80 | ((value >> 12) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | ((value >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (value & 0x3F)));
    }
  }
  return out;
}
