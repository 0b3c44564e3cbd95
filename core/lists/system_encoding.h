// The one place where text crosses between UTF-16 and the system's 8-bit
// character set (the locale's codeset; the plain C/POSIX locale counts as
// UTF-8): file names, text files without a byte-order mark, zip names without
// the UTF-8 flag, description strings and the fatal message.
#pragma once

#include <string>
#include <string_view>

// A byte that does not decode becomes U+FFFD, one byte at a time.
std::u16string SystemToUtf16(std::string_view bytes);

// False (and `out` left empty) when a character cannot be encoded, so that a
// file whose name cannot be written is not opened under a mangled name.
bool Utf16ToSystem(std::u16string_view text, std::string& out);
