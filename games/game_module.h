// The module registry: a module name from a game description bound to the
// six entry routines of its engine.
#pragma once

#include <cstdint>
#include <string_view>

#include "games/game_types.h"

// Each routine may be empty. Step advances the game by 10 ms and writes the
// first min(count, N) segment bytes; count <= 0 writes none.
struct TGameModuleProcs {
  void (*Create)() = nullptr;
  void (*Destroy)() = nullptr;
  void (*Step)(TGameKeys keys, int32_t count, uint8_t* segments, SoundNumber& sound) = nullptr;
  void (*SetTime)(int32_t hour, int32_t minute) = nullptr;
  void (*ClearMisses)() = nullptr;
  void (*Autoplay)(TGameKeys& keys) = nullptr;
};

// Exact match only (same UTF-16 code units). Without a match procs is left
// all empty and the result is false.
bool FindGameModule(std::u16string_view name, TGameModuleProcs& procs);
