// Entry routines of the cook module.
#include "games/cook_modules.h"

#include "games/cook_engine.h"
#include "games/engine_module.h"

// Forwards the module's six entry routines to the shared engine templates for TCookGame and to the
// cook's automatic player. The player's memory lives outside the engine, so destroying the engine
// leaves it unchanged.
TAutoplayMemory CookAutoplayMemory;

namespace {

void IM04_MerryCook_Create() {
  CreateEngine<TCookGame>();
}
void IM04_MerryCook_Destroy() {
  DestroyEngine<TCookGame>();
}
void IM04_MerryCook_Step(TGameKeys keys, int32_t count, uint8_t* segments, SoundNumber& sound) {
  StepEngine<TCookGame>(keys, count, segments, sound, kCookSegmentCount);
}
void IM04_MerryCook_SetTime(int32_t hour, int32_t minute) {
  SetEngineTime<TCookGame>(hour, minute);
}
void IM04_MerryCook_ClearMisses() {
  ClearEngineMisses<TCookGame>();
}
void IM04_MerryCook_Autoplay(TGameKeys& keys) {
  const TCookGame* engine = EngineInstance<TCookGame>.get();
  // With no engine in place the keys become 0.
  keys = engine != nullptr ? CookAutoplay(*engine, CookAutoplayMemory) : 0;
}

}  // namespace

// Filled by position: Create, Destroy and ClearMisses share one signature, so swapping them would
// still compile.
const TGameModuleProcs IM04_MerryCook_Procs = {IM04_MerryCook_Create,      IM04_MerryCook_Destroy,
                                               IM04_MerryCook_Step,        IM04_MerryCook_SetTime,
                                               IM04_MerryCook_ClearMisses, IM04_MerryCook_Autoplay};
