/*
 * Opens a language's archive, or borrows the base pack, and reads its name, locale and sort index
 * from the header of its strings file. The entry names are copied first, because the checks for
 * strings and flags search that copy.
 */
#include "app/resources/language_pack.h"

#include "app/resources/language_strings.h"
#include "core/errors/fatal_error.h"
#include "core/zip/pack_file.h"

void ReadStringsFile(TZipArchive& pack, std::u16string_view name, TMemoryDataStream& target) {
  ReadPackFile(pack, name, target);
  if (target.Size() > kMaxStringsFileSize) {
    ResourceErrorInPack(kCannotUnpackFile, name, pack.FileName);
  }
  // Rewound so that the caller reads from the start.
  target.SetPosition(0);
}

TLanguagePack::TLanguagePack(std::u16string_view fileName, bool useBase, TZipArchive* basePack)
    : UseBase(useBase) {
  if (UseBase) {
    Pack = basePack;
  } else {
    ownPack_ = std::make_unique<TZipArchive>(fileName);
    Pack = ownPack_.get();
  }
  if (Pack != nullptr) AssignStringList(EntryNames, Pack->EntryNames);
  // A null base pack is reported like a missing strings file. Lookups use upper case because
  // HasEntry compares exactly.
  if (Pack == nullptr || !HasEntry(u"STRINGS.TXT")) {
    ResourceErrorWithName(kCannotFindStringsFile, fileName);
  }

  TMemoryDataStream file;
  ReadStringsFile(*Pack, u"Strings.txt", file);
  TUnicodeStringList lines;
  lines.LoadFromStream(file);
  TStringsHeader header = ParseStringsHeader(lines);
  Name = std::move(header.Name);
  Locale = header.Locale;
  SortIndex = header.SortIndex;

  // Only the first flag is checked; the second is taken to accompany it.
  if (HasEntry(u"FLAG1.BMP")) {
    FlagFile1 = u"Flag1.bmp";
    FlagFile2 = u"Flag2.bmp";
  }
}

bool TLanguagePack::HasEntry(std::u16string_view entryName) const {
  for (int32_t i = 0; i < EntryNames.Count(); ++i) {
    if (EntryNames.Get(i) == entryName) return true;
  }
  return false;
}
