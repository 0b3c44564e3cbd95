// One pack by file name with the list of its entry names. No file stays open:
// the list is read once by the constructor, and every extraction opens the
// pack again.
#pragma once

#include <string>
#include <string_view>

#include "core/lists/unicode_string_list.h"

class TZipArchive {
 public:
  // Reads the entry names; a pack that cannot be opened or read leaves the
  // list empty, or holding the names read before the failure.
  explicit TZipArchive(std::u16string_view fileName);
  virtual ~TZipArchive() = default;
  TZipArchive(const TZipArchive&) = delete;
  TZipArchive& operator=(const TZipArchive&) = delete;

  // Clears and refills EntryNames with one walk; nothing is decoded.
  void ReadEntryNames();

  // As given to the constructor.
  const std::u16string FileName;
  // Every entry that is not a directory, in central-directory order,
  // upper-cased with "/" separators; duplicates are kept.
  TUnicodeStringList EntryNames;
};
