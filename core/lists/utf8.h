// UTF-8 <-> UTF-16 conversion. The decoder is deliberately lenient in fixed
// ways (encoded surrogates pass through, a bad sequence becomes U+FFFD), so
// that any byte string gives a predictable result.
#pragma once

#include <string>
#include <string_view>

// Never fails: every byte that cannot be decoded yields U+FFFD.
std::u16string Utf8ToUtf16(std::string_view bytes);

// Surrogate pairs become four-byte sequences; a lone surrogate is written as
// its three-byte form, so that a name decoded by Utf8ToUtf16 encodes back to
// the same bytes.
std::string Utf16ToUtf8(std::u16string_view text);
