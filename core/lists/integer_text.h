// Decimal text of integers, and the integer syntax of settings values and
// texts: blanks, a sign, an optional base prefix ($, x, X, 0x, 0X for
// hexadecimal, % for binary, & for octal) and digits to the very end.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// The value of the text, or 0 when it is not valid. Decimal values must fit
// 32 signed bits; other bases fit 32 unsigned bits and give their bit pattern
// ("$FFFFFFFF" is -1), which a minus sign negates ("-$10" is -16).
int32_t StrToIntOrZero(std::u16string_view s);
// The same; 0 also for a text of 256 bytes or more.
int32_t AnsiStrToIntOrZero(std::string_view s);

// Decimal digits without leading zeros, with a minus sign when negative.
std::u16string IntToUtf16Str(int32_t value);
std::string IntToAnsiStr(int32_t value);
// IntToAnsiStr with zeros put in front until the text has `width` bytes.
std::string IntToAnsiStrPadded(int32_t value, int32_t width);
