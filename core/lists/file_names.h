// Parts of a file name; only "/" separates folders.
#pragma once

#include <string>
#include <string_view>

// From the last dot to the end, dot included, when that dot comes after the
// last slash; else empty.
std::u16string Utf16ExtractFileExt(std::u16string_view name);
// Up to and including the last slash; empty when there is none.
std::u16string Utf16ExtractFilePath(std::u16string_view name);
// After the last slash; all of name when there is none.
std::u16string Utf16ExtractFileName(std::u16string_view name);
