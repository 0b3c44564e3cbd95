// Routines on UTF-16 text. Positions are 1-based and 0 means "not found".
// Case and collation follow the C library's current locale.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// Case-sensitive, unit for unit; an empty prefix always matches.
bool Utf16StartsWith(std::u16string_view prefix, std::u16string_view s);
int32_t Utf16CharPos(char16_t c, std::u16string_view s);
int32_t Utf16LastCharPos(char16_t c, std::u16string_view s);
// Position of the last unit of s that occurs in delimiters; U+0000 never
// counts.
int32_t Utf16LastDelimiter(std::u16string_view delimiters,
                           std::u16string_view s);

// Unit by unit, so the length never changes: surrogates and letters whose
// other case lies above U+FFFF stay as they are.
std::u16string Utf16UpperCase(std::u16string_view s);
std::u16string Utf16LowerCase(std::u16string_view s);

// The locale's collation of the two texts as code points: < 0, 0 or > 0.
int32_t Utf16CompareStr(std::u16string_view a, std::u16string_view b);
// Utf16CompareStr of the upper-case forms.
int32_t Utf16CompareText(std::u16string_view a, std::u16string_view b);

// Removes leading and trailing U+0020 only; tabs stay.
std::u16string TrimSpaces(std::u16string_view s);
std::u16string SlashesToBackslashes(std::u16string_view s);
std::u16string BackslashesToSlashes(std::u16string_view s);
