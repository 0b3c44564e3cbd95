// The LCD layouts of the engines: each places its engine's segment map on
// the glass and paints the scene printed under the segments.
#pragma once

#include <span>

#include "games/segment_map.h"
#include "tools/canvas.h"
#include "tools/game_art.h"
#include "tools/lcd_shapes.h"

TLcdArt NewLcdArt(size_t segmentCount);

TLcdArt EggLayout(const TModuleLook& look, const TFonts& fonts, std::span<const TSegmentInfo> map);
TLcdArt FireLayout(const TModuleLook& look, const TFonts& fonts, std::span<const TSegmentInfo> map);
TLcdArt OctopusLayout(const TModuleLook& look, const TFonts& fonts,
                      std::span<const TSegmentInfo> map);
TLcdArt ArithmeticsLayout(const TModuleLook& look, const TFonts& fonts,
                          std::span<const TSegmentInfo> map);
TLcdArt AutoslalomLayout(const TModuleLook& look, const TFonts& fonts,
                         std::span<const TSegmentInfo> map);
TLcdArt CookLayout(const TModuleLook& look, const TFonts& fonts, std::span<const TSegmentInfo> map);
TLcdArt RhythmLayout(const TModuleLook& look, const TFonts& fonts,
                     std::span<const TSegmentInfo> map);
