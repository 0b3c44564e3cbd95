// File-name patterns: "*" stands for any run of characters (none, and a
// leading dot, included), "?" for exactly one; everything else matches
// itself, case-sensitively.
#pragma once

#include <string_view>

bool WildcardMatch(std::u16string_view mask, std::u16string_view name);
