// One game pack: its archive and the information texts of its description,
// read when the pack is opened at start-up.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/zip/zip_archive.h"
#include "games/game_description.h"

// The name of the archive's first entry whose extension, upper-cased, is
// ".CFG". Fatal error 10, naming the pack on its second line, when there is
// none.
std::u16string FindDescriptionEntry(const TZipArchive& archive);

class TGamePack {
 public:
  // Reads the entry list and the description. Fatal error 10 without a
  // description entry, fatal error 1 when it cannot be unpacked; a malformed
  // description raises EDataError, which the caller reports for the pack.
  explicit TGamePack(std::u16string_view fileName);
  TGamePack(const TGamePack&) = delete;
  TGamePack& operator=(const TGamePack&) = delete;

  TZipArchive Archive;
  TGameInfoTexts Info;
  // Sprite slots of the two preview pictures, -1 until they are loaded.
  std::array<int32_t, 2> PreviewSprites = {-1, -1};
  const std::array<std::u16string, 2> PreviewNames = {u"Preview1.bmp", u"Preview2.bmp"};
};

// Reads the description held in the named entry of the archive.
void ReadDescriptionEntry(TZipArchive& archive, std::u16string_view entryName,
                          TGameDescription& description);
