// Entry routines of the egg modules: they share one engine and differ in
// their miss timing and in how many segments they hand out.
#include "games/egg_modules.h"

#include "games/egg_engine.h"
#include "games/engine_module.h"

namespace {

// Three tables of plain functions forward to the engine templates instantiated for TEggGame, so
// all of them drive one shared engine object. Create builds that object and then stores the
// module's miss timing, Step runs one tick and copies segments out, and Destroy frees it. Creating
// a second module replaces the engine of the first; destroying either leaves both without one, and
// Step then only reports kNoSound.
constexpr TMissTiming kEggMissTiming = {500, 1000, 250, 250, 250, 250, 500};
constexpr TMissTiming kSpaceFlightMissTiming = {400, 2700, 560, 560, 560, 560, 950};

constexpr int32_t kEggSegments = 74;
// StepEngine copies at most min(count, 71) bytes, so segments 71 to 73 never reach this module's
// caller, even with a buffer of 74.
constexpr int32_t kSpaceFlightSegments = 71;

void EG26_Egg_Create() {
  // Each Create builds a fresh object, so the timing of an earlier module does not carry over and
  // is assigned again here.
  CreateEngine<TEggGame>().MissTiming = kEggMissTiming;
}
void EG26_Egg_Destroy() {
  DestroyEngine<TEggGame>();
}
void EG26_Egg_Step(TGameKeys keys, int32_t count, uint8_t* segments, SoundNumber& sound) {
  StepEngine<TEggGame>(keys, count, segments, sound, kEggSegments);
}
void EG26_Egg_SetTime(int32_t hour, int32_t minute) {
  SetEngineTime<TEggGame>(hour, minute);
}
void EG26_Egg_ClearMisses() {
  ClearEngineMisses<TEggGame>();
}

void IM02_JustYouWait_Create() {
  CreateEngine<TEggGame>().MissTiming = kEggMissTiming;
}
void IM02_JustYouWait_Destroy() {
  DestroyEngine<TEggGame>();
}
void IM02_JustYouWait_Step(TGameKeys keys, int32_t count, uint8_t* segments, SoundNumber& sound) {
  StepEngine<TEggGame>(keys, count, segments, sound, kEggSegments);
}
void IM02_JustYouWait_SetTime(int32_t hour, int32_t minute) {
  SetEngineTime<TEggGame>(hour, minute);
}
void IM02_JustYouWait_ClearMisses() {
  ClearEngineMisses<TEggGame>();
}

void IM50_SpaceFlight_Create() {
  CreateEngine<TEggGame>().MissTiming = kSpaceFlightMissTiming;
}
void IM50_SpaceFlight_Destroy() {
  DestroyEngine<TEggGame>();
}
void IM50_SpaceFlight_Step(TGameKeys keys, int32_t count, uint8_t* segments, SoundNumber& sound) {
  StepEngine<TEggGame>(keys, count, segments, sound, kSpaceFlightSegments);
}
void IM50_SpaceFlight_SetTime(int32_t hour, int32_t minute) {
  SetEngineTime<TEggGame>(hour, minute);
}
void IM50_SpaceFlight_ClearMisses() {
  ClearEngineMisses<TEggGame>();
}

}  // namespace

// The entries are positional, and Create, Destroy and ClearMisses share one signature, so swapping
// two of them would still compile.
const TGameModuleProcs EG26_Egg_Procs = {EG26_Egg_Create,  EG26_Egg_Destroy,     EG26_Egg_Step,
                                         EG26_Egg_SetTime, EG26_Egg_ClearMisses, nullptr};

const TGameModuleProcs IM02_JustYouWait_Procs = {
    IM02_JustYouWait_Create,  IM02_JustYouWait_Destroy,     IM02_JustYouWait_Step,
    IM02_JustYouWait_SetTime, IM02_JustYouWait_ClearMisses, nullptr};

const TGameModuleProcs IM50_SpaceFlight_Procs = {
    IM50_SpaceFlight_Create,  IM50_SpaceFlight_Destroy,     IM50_SpaceFlight_Step,
    IM50_SpaceFlight_SetTime, IM50_SpaceFlight_ClearMisses, nullptr};
