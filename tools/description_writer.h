// The binary game description of a game pack: positional fields, no header;
// strings are a length byte and 8-bit text, words 2 bytes, counts 4 bytes,
// all little-endian.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

struct TDescriptionSegment {
  uint16_t Id = 0;
  uint16_t X = 0;
  uint16_t Y = 0;
  uint16_t Width = 0;
  uint16_t Height = 0;
  std::string BitmapName;
};

struct TDescriptionTouchArea {
  uint16_t Id = 0;  // the button's key bit + 1
  uint16_t X = 0;
  uint16_t Y = 0;
  uint16_t Width = 0;
  uint16_t Height = 0;
};

struct TDescriptionSound {
  uint16_t Id = 0;
  std::string FileName;
};

struct TGameDescriptionData {
  std::string ModuleName;
  // Name, Model, Series, Manufacturer, Year, SimilarTo, Photographer, Programmer.
  std::array<std::string, 8> Info;
  std::string BackgroundPicture;
  std::string PressedPicture;
  uint16_t SegmentOffsetX = 0;
  uint16_t SegmentOffsetY = 0;
  uint16_t PictureWidth = 0;
  uint16_t PictureHeight = 0;
  std::vector<TDescriptionSound> Sounds;
  std::vector<TDescriptionSegment> Segments;
  std::vector<TDescriptionTouchArea> TouchAreas;
};

// Throws when a string is longer than 255 bytes or not ASCII.
std::vector<uint8_t> EncodeGameDescription(const TGameDescriptionData& description);
