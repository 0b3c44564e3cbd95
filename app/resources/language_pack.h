// One language: a pack in "Base/" with "Strings.txt" and two flag pictures.
// The base pack is itself a language, the built-in one, and shares its
// archive instead of opening it again.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "core/lists/unicode_string_list.h"
#include "core/streams/memory_stream.h"
#include "core/zip/zip_archive.h"

class TLanguagePack {
 public:
  // With useBase the files come from basePack, which must outlive the
  // language; else fileName is opened as an archive of its own. Fatal error
  // 12 when the archive has no "Strings.txt".
  TLanguagePack(std::u16string_view fileName, bool useBase, TZipArchive* basePack);
  virtual ~TLanguagePack() = default;
  TLanguagePack(const TLanguagePack&) = delete;
  TLanguagePack& operator=(const TLanguagePack&) = delete;

  // True when entryName (upper case, "/" separators) is one of EntryNames.
  bool HasEntry(std::u16string_view entryName) const;

  const bool UseBase;
  // The archive the files come from: the base pack or ownPack_.
  TZipArchive* Pack = nullptr;
  std::u16string Name = u"Unknown";
  int32_t Locale = 0;
  int32_t SortIndex = 1000;
  // Sprite slots of the flags, -1 until the picture loader fills them.
  int32_t FlagSprite1 = -1;
  int32_t FlagSprite2 = -1;
  // Both empty when the pack has no "Flag1.bmp".
  std::u16string FlagFile1;
  std::u16string FlagFile2;
  // The archive's entry names, upper case with "/" separators.
  TUnicodeStringList EntryNames;

 private:
  std::unique_ptr<TZipArchive> ownPack_;
};

// ReadPackFile of a strings file; one beyond kMaxStringsFileSize is fatal
// error 1 with the name and the pack, as a damaged one is.
void ReadStringsFile(TZipArchive& pack, std::u16string_view name, TMemoryDataStream& target);
