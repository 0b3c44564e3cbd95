// One game device as a set of pictures: the device with its LCD and
// buttons, the same with every button pressed, one picture per segment and
// the two previews. Layouts of the engines (the *_layout.cpp files) give the
// LCD; this file draws the device around it.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "games/engine_base.h"
#include "games/segment_map.h"
#include "tools/canvas.h"
#include "tools/lcd_shapes.h"
#include "tools/picture_writer.h"

inline constexpr int32_t kDeviceWidth = 900;
inline constexpr int32_t kDeviceHeight = 600;
inline constexpr int32_t kLcdLeft = 190;
inline constexpr int32_t kLcdTop = 100;
inline constexpr int32_t kLcdWidth = 520;
inline constexpr int32_t kLcdHeight = 380;

// How one module looks; modules of one engine share a layout.
struct TModuleLook {
  std::string ModuleName;
  std::string Id;     // name key "SName" + Id, instruction keys "SInstruction" + Id + N
  std::string Title;  // printed on the device
  std::string ModelKey;
  // Printed on the case: the English text of ModelKey.
  std::string ModelText;
  std::string Year;
  std::string SimilarTo;
  uint32_t Body = 0;
  uint32_t BodyShade = 0;
  uint32_t Trim = 0;
  uint32_t Lcd = 0;
  int Variant = 0;  // which of an engine's looks
};

using TLayoutBuilder = TLcdArt (*)(const TModuleLook& look, const TFonts& fonts,
                                   std::span<const TSegmentInfo> map);

// One engine's part of the generator: its segment map, which buttons it
// reads and the layout that places the map's segments.
struct TEngineArt {
  std::span<const TSegmentInfo> Map;
  TKeyReading Keys;
  TLayoutBuilder Layout;
};

struct TDeviceButton {
  int32_t KeyBit;
  std::string Label;
  double X;  // centre
  double Y;
  double Width;
  double Height;
  bool Round;
};

std::vector<TDeviceButton> DeviceButtons(TKeyReading keys);

// A segment picture and where it lies on the LCD.
struct TSegmentPicture {
  int32_t X = 0;
  int32_t Y = 0;
  TRgbImage Picture;  // pure black on pure white
};

TSegmentPicture RenderSegment(const TShape& shape);

struct TDevicePictures {
  TRgbImage Device;
  TRgbImage Pressed;
  TRgbImage Lit;  // every segment on, for previews and contact sheets
  std::vector<TSegmentPicture> Segments;
  std::vector<TDeviceButton> Buttons;
};

TDevicePictures DrawDevicePictures(const TModuleLook& look, const TEngineArt& engine,
                                   const TFonts& fonts, int32_t segmentCount);
// A 144 x 96 tile; the selected one is framed.
TRgbImage DrawPreview(const TRgbImage& device, bool selected);
