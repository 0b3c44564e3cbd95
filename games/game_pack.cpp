/*
 * Finds the description entry in a pack's archive, unpacks it into memory and parses it from
 * there. TGamePack runs these steps when constructed and keeps just the information texts.
 */
#include "games/game_pack.h"

#include "core/errors/fatal_error.h"
#include "core/lists/file_names.h"
#include "core/lists/unicode_string_list.h"
#include "core/lists/utf16_string.h"
#include "core/settings/binary_config_reader.h"
#include "core/streams/memory_stream.h"
#include "core/zip/pack_file.h"

std::u16string FindDescriptionEntry(const TZipArchive& archive) {
  TUnicodeStringList names;
  AssignStringList(names, archive.EntryNames);
  for (int32_t i = 0; i < names.Count(); ++i) {
    // Upper-casing lets ".cfg" match too; the first match wins.
    if (Utf16UpperCase(Utf16ExtractFileExt(names.Get(i))) == u".CFG") return names.Get(i);
  }
  ResourceErrorInPack(kCannotFindConfigFile, u"", archive.FileName);
}

void ReadDescriptionEntry(TZipArchive& archive, std::u16string_view entryName,
                          TGameDescription& description) {
  TMemoryDataStream stream;
  ReadPackFile(archive, entryName, stream);
  // Parsing starts at the stream's position, so go back to the first byte.
  stream.SetPosition(0);
  TBinaryConfigReader reader(stream);
  ReadGameDescription(reader, description);
}

TGamePack::TGamePack(std::u16string_view fileName) : Archive(fileName) {
  TGameDescription description;
  ReadDescriptionEntry(Archive, FindDescriptionEntry(Archive), description);
  Info = std::move(description.Info);
}
