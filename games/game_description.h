// The binary game description of a game pack (its ".CFG" entry): the module
// name, the information texts, the device pictures, the LCD segments and the
// touch areas, read field by field through a settings reader.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "core/lists/rect.h"
#include "core/settings/config_reader.h"

// Indices into TGameDescription::Info (and TGamePack::Info).
enum : int32_t {
  kInfoName = 0,
  kInfoModel = 1,
  kInfoSeries = 2,
  kInfoManufacturer = 3,
  kInfoYear = 4,
  kInfoSimilarTo = 5,
  kInfoPhotographer = 6,
  kInfoProgrammer = 7,
};
inline constexpr int32_t kGameInfoCount = 8;
using TGameInfoTexts = std::array<std::u16string, kGameInfoCount>;

// The words of the file are unsigned; they are kept as 0..65535.
struct TGameArtwork {
  std::u16string BackgroundPicture;
  std::u16string PressedPicture;
  int32_t SegmentOffsetX = 0;  // added to the X of every segment
  int32_t SegmentOffsetY = 0;  // added to the Y of every segment
  int32_t PictureWidth = 0;    // design size of the background picture, > 0
  int32_t PictureHeight = 0;
};

// Read and kept; nothing plays sounds.
struct TGameSoundInfo {
  int32_t Id = 0;
  std::u16string FileName;
};

// One LCD segment: its picture (an entry of the pack) and its rectangle on
// the background picture, before the segment offset. Its index is its
// number in SegmentStates.
struct TLcdSegmentInfo {
  int32_t Id = 0;
  int32_t X = 0;
  int32_t Y = 0;
  int32_t Width = 0;
  int32_t Height = 0;
  std::u16string BitmapName;
  int32_t SpriteIndex = 0;  // set by whoever loads the segment's picture
};

// A clickable button area of the background picture (no segment offset);
// Id is the TGameKeys bit number + 1.
struct TTouchAreaInfo {
  int32_t Id = 0;
  int32_t X = 0;
  int32_t Y = 0;
  int32_t Width = 0;
  int32_t Height = 0;
};

// With no segments the bounds stay at these start values.
inline constexpr TRect kEmptySegmentBounds = {2147483647, 2147483647, -2147483647, -2147483647};

struct TGameDescription {
  std::u16string ModuleName;
  TGameInfoTexts Info;
  TGameArtwork Artwork;
  std::vector<TGameSoundInfo> Sounds;
  std::vector<TLcdSegmentInfo> Segments;
  std::vector<TTouchAreaInfo> TouchAreas;
  // The smallest rectangle holding every segment rectangle, without the
  // segment offset; Right and Bottom exclusive.
  TRect SegmentBounds = kEmptySegmentBounds;
};

// The smallest size of each record in the file, which bounds the counts.
inline constexpr int64_t kSoundRecordMinSize = 3;
inline constexpr int64_t kSegmentRecordMinSize = 11;
inline constexpr int64_t kTouchAreaRecordMinSize = 10;

// Reads a description from the reader's position into description, which
// is replaced as a whole. Strings are 8-bit in the system's character set.
// Data that ends early gives zeros and empty strings, as the reader does.
// Raises EDataError for a count below 0 or above what the bytes left in the
// reader's stream can hold, and for a picture width or height of 0.
void ReadGameDescription(TConfigReader& reader, TGameDescription& description);
