// The module-level state of an engine and the common body of the entry
// routines. A module file writes its named routines as one-line calls of
// these (see games/egg_modules.cpp).
//
// The engine class needs: a default constructor that ends in Reset, Reset,
// Tick(), a `static constexpr TKeyReading kKeyReading` naming the keys its
// Step reads, and the base fields (games/engine_base.h).
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>

#include "games/game_types.h"

// The one live object of an engine class, shared by all its modules; empty
// while no module of that engine is created.
template <typename TEngine>
inline std::unique_ptr<TEngine> EngineInstance;

template <typename TEngine>
TEngine& CreateEngine() {
  // A second Create replaces the engine instead of keeping two alive.
  EngineInstance<TEngine>.reset();
  EngineInstance<TEngine> = std::make_unique<TEngine>();
  EngineInstance<TEngine>->Reset();
  return *EngineInstance<TEngine>;
}

template <typename TEngine>
void DestroyEngine() {
  EngineInstance<TEngine>.reset();
}

// segmentCount is the module's N: how many of the engine's bytes it hands out.
template <typename TEngine>
void StepEngine(TGameKeys keys, int32_t count, uint8_t* segments, SoundNumber& sound,
                int32_t segmentCount) {
  TEngine* engine = EngineInstance<TEngine>.get();
  if (engine == nullptr) {
    sound = kNoSound;
    return;
  }
  engine->SoundVariable = kNoSound;
  engine->SetKeyFlags(keys, TEngine::kKeyReading);
  engine->Tick();
  sound = engine->SoundVariable;
  const int32_t n = std::min(count, segmentCount);
  if (n > 0 && segments != nullptr) {
    std::memcpy(segments, engine->EngineSegments.data(), static_cast<size_t>(n));
  }
}

// Clamped; the milliseconds start the minute afresh, so a clock driven by
// the computer's time never carries a minute on its own.
template <typename TEngine>
void SetEngineTime(int32_t hour, int32_t minute) {
  TEngine* engine = EngineInstance<TEngine>.get();
  if (engine == nullptr) {
    return;
  }
  engine->SetHour(hour);
  engine->SetMinute(minute);
  engine->MilliSecond = 0;
}

template <typename TEngine>
void ClearEngineMisses() {
  TEngine* engine = EngineInstance<TEngine>.get();
  if (engine != nullptr) {
    engine->SetMisses(0);
  }
}
