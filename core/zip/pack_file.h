// Reading one named entry of a pack. Every failure here is fatal: the calls
// return only when the entry was found and decoded.
#pragma once

#include <string_view>

#include "core/lists/unicode_string_list.h"
#include "core/streams/base_stream.h"
#include "core/zip/zip_archive.h"

// Appends the entry's bytes to target from its current position, then
// rewinds target to 0. The name is compared without regard to case, with "/"
// or "\" as separators. A missing entry is fatal error 13 with the name as
// given; an entry that cannot be decoded is fatal error 1 with the name
// upper-cased and backslash-separated; both show the pack's file name on a
// second line. Exceptions (from the target stream, say) pass through.
void ExtractPackFile(TZipArchive& archive, std::u16string_view name, TBaseStream& target);

// ExtractPackFile, with any exception turned into fatal error 1 with the
// name as given and the pack on a second line.
void ReadPackFile(TZipArchive& archive, std::u16string_view name, TBaseStream& target);

// Replaces dest's strings and objects with those of source.
void AssignStringList(TUnicodeStringList& dest, const TUnicodeStringList& source);
