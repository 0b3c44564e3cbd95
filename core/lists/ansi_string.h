// Routines on 8-bit text (settings keys and values); no encoding implied.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// N spaces; none for N <= 0.
std::string SpaceString(int32_t n);
// Removes leading and trailing bytes 32 only.
std::string TrimSpacesAnsi(std::string_view s);
// Bytes a..z become A..Z; every other byte stays.
std::string UpperCaseAscii(std::string_view s);
