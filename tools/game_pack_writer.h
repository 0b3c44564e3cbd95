// Writes one game pack: description, device and pressed pictures, segment
// pictures and previews.
#pragma once

#include <string>

#include "tools/game_art.h"

struct TGamePackOptions {
  int32_t Index = 0;            // chooses the file forms, so that every form occurs
  std::string ContactSheetDir;  // empty: no contact sheet
};

void WriteGamePack(const TModuleLook& look, const TEngineArt& engine, int32_t segmentCount,
                   const TFonts& fonts, const std::string& fileName,
                   const TGamePackOptions& options);
