// Builds game description bytes field by field for the tests of games and
// of the screens that show them, and zips packs around them with python3's
// zipfile.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class TDescriptionBuilder {
 public:
  // A length byte and the bytes (at most 255).
  TDescriptionBuilder& Str(std::string_view text);
  TDescriptionBuilder& Word(uint16_t value);
  TDescriptionBuilder& Count(int32_t value);

  const std::string& Bytes() const { return bytes_; }

 private:
  std::string bytes_;
};

struct TSimpleDescription {
  std::string Module = "EG26_Egg";
  std::string Name = "SNameEgg";
  uint16_t PictureWidth = 400;
  uint16_t PictureHeight = 300;
  int32_t SoundCount = 0;
  int32_t SegmentCount = 74;  // the egg engine's segments
  int32_t TouchAreaCount = 1;
  std::string Model = "Model";
  std::string Year = "1981";
};

// A description with these values: Info[1..7] Model, "Series", "Maker",
// Year, ...; the segments in a row, segment i at (10 + 5i, 20), 4 x 6; one
// Game A area.
// Counts are written as given, but as many records as the count says, at
// most 100, follow.
std::string SimpleDescription(const TSimpleDescription& d);

using TZipEntries = std::vector<std::pair<std::string, std::string>>;  // name, bytes
// Writes a Deflate zip with these entries in this order; false on failure.
bool WriteTestZip(const std::string& zipPath, const TZipEntries& entries);
