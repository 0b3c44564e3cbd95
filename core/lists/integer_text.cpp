/*
 * Converts between int32_t and text, with one template in each direction serving both 8-bit and
 * UTF-16 strings. ParseInteger goes once from left to right over blanks, sign, prefix and digits.
 * It reports bad text as an empty optional, which the public functions turn into 0, so their
 * callers cannot tell bad text from a real zero.
 */
#include "core/lists/integer_text.h"

#include <charconv>
#include <optional>
#include <type_traits>

namespace {

int DigitValue(char32_t c) {
  if (c >= '0' && c <= '9') return static_cast<int>(c - '0');
  if (c >= 'a' && c <= 'f') return static_cast<int>(c - 'a' + 10);
  if (c >= 'A' && c <= 'F') return static_cast<int>(c - 'A' + 10);
  // Larger than every base, so the one comparison with base rejects non-digits as well as digits
  // too high for it, such as 9 in octal.
  return 99;
}

// Shared by the 8-bit and the UTF-16 form; every unit is read as a number,
// so bytes above 127 are never mistaken for digits.
template <typename Unit>
std::optional<int32_t> ParseInteger(std::basic_string_view<Unit> s) {
  // An index past the end reads as 0, which matches no sign, prefix or digit, so the lookahead at
  // i + 1 needs no bounds test.
  auto at = [&s](size_t i) -> char32_t {
    using TUnsigned = std::make_unsigned_t<Unit>;
    return i < s.size() ? static_cast<char32_t>(static_cast<TUnsigned>(s[i]))
                        : 0;
  };
  size_t i = 0;
  while (i < s.size() && (at(i) == ' ' || at(i) == '\t')) ++i;
  bool negative = false;
  if (at(i) == '-' || at(i) == '+') {
    negative = at(i) == '-';
    ++i;
  }
  uint32_t base = 10;
  if (at(i) == '$' || at(i) == 'x' || at(i) == 'X') {
    base = 16;
    ++i;
  } else if (at(i) == '0' && (at(i + 1) == 'x' || at(i + 1) == 'X')) {
    base = 16;
    i += 2;
  } else if (at(i) == '%') {
    base = 2;
    ++i;
  } else if (at(i) == '&') {
    base = 8;
    ++i;
  }
  // Empty text is invalid, and so is a sign or prefix with nothing after it, like "-" or "$".
  if (i >= s.size()) return std::nullopt;
  const uint64_t limit =
      base != 10 ? 0xFFFFFFFFu : (negative ? 2147483648u : 2147483647u);
  uint64_t value = 0;
  for (; i < s.size(); ++i) {
    const int digit = DigitValue(at(i));
    if (digit >= static_cast<int>(base)) return std::nullopt;
    value = value * base + static_cast<uint64_t>(digit);
    // Tested after each digit, so value enters the next step at no more than limit and stays below
    // 2^36 even in hexadecimal.
    if (value > limit) return std::nullopt;
  }
  // Work modulo 2^32 so that the most negative value and negated bit
  // patterns come out without signed overflow.
  auto pattern = static_cast<uint32_t>(value);
  if (negative) pattern = 0u - pattern;
  return static_cast<int32_t>(pattern);
}

template <typename Unit>
std::basic_string<Unit> DecimalText(int32_t value) {
  // An int32_t takes at most 11 characters with its sign, so to_chars cannot run out of room.
  char digits[16];
  const auto result = std::to_chars(digits, digits + sizeof digits, value);
  return std::basic_string<Unit>(digits, result.ptr);
}

}  // namespace

int32_t StrToIntOrZero(std::u16string_view s) {
  return ParseInteger(s).value_or(0);
}

int32_t AnsiStrToIntOrZero(std::string_view s) {
  if (s.size() >= 256) return 0;
  return ParseInteger(s).value_or(0);
}

std::u16string IntToUtf16Str(int32_t value) {
  return DecimalText<char16_t>(value);
}

std::string IntToAnsiStr(int32_t value) { return DecimalText<char>(value); }

std::string IntToAnsiStrPadded(int32_t value, int32_t width) {
  std::string text = IntToAnsiStr(value);
  if (width > static_cast<int32_t>(text.size())) {
    // The zeros go in front of the whole text, sign included: -5 with width 4 gives "00-5".
    text.insert(0, static_cast<size_t>(width) - text.size(), '0');
  }
  return text;
}
