// Entry routines of the fire engine's module.
#include "games/fire_modules.h"

#include "games/engine_module.h"
#include "games/fire_engine.h"

namespace {

// The template argument ties these plain functions to the fire engine.
void FR27_Fire_Create() {
  CreateEngine<TFireGame>();
}
void FR27_Fire_Destroy() {
  DestroyEngine<TFireGame>();
}
void FR27_Fire_Step(TGameKeys keys, int32_t count, uint8_t* segments, SoundNumber& sound) {
  // The segment count caps what is written: a count of 100 still gives 67 bytes.
  StepEngine<TFireGame>(keys, count, segments, sound, kFireSegmentCount);
}
void FR27_Fire_SetTime(int32_t hour, int32_t minute) {
  SetEngineTime<TFireGame>(hour, minute);
}
void FR27_Fire_ClearMisses() {
  ClearEngineMisses<TFireGame>();
}

}  // namespace

// Order must match the fields of TGameModuleProcs; the last, Autoplay, is empty.
const TGameModuleProcs FR27_Fire_Procs = {FR27_Fire_Create,  FR27_Fire_Destroy,     FR27_Fire_Step,
                                          FR27_Fire_SetTime, FR27_Fire_ClearMisses, nullptr};
