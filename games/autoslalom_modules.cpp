// Entry routines of the autoslalom module.
#include "games/autoslalom_modules.h"

#include "games/engine_module.h"

// Binds the autoslalom game and its automatic player to the shared engine templates and publishes
// them as one table. This variable has external linkage because the header declares it, and it
// outlives each engine.
TAutoplayMemory AutoslalomAutoplayMemory;

namespace {

void IM23_Autoslalom_Create() {
  // The clock-setting picture leaves the bell alone: it starts dark.
  CreateEngine<TAutoslalomGame>().EngineSegments.fill(0);
}
void IM23_Autoslalom_Destroy() {
  DestroyEngine<TAutoslalomGame>();
}
void IM23_Autoslalom_Step(TGameKeys keys, int32_t count, uint8_t* segments, SoundNumber& sound) {
  StepEngine<TAutoslalomGame>(keys, count, segments, sound, kAutoslalomSegmentCount);
}
void IM23_Autoslalom_SetTime(int32_t hour, int32_t minute) {
  SetEngineTime<TAutoslalomGame>(hour, minute);
}
void IM23_Autoslalom_ClearMisses() {
  ClearEngineMisses<TAutoslalomGame>();
}
void IM23_Autoslalom_Autoplay(TGameKeys& keys) {
  // Without an engine the player presses nothing and its countdown stands still.
  const TAutoslalomGame* engine = EngineInstance<TAutoslalomGame>.get();
  keys = engine != nullptr ? AutoslalomAutoplay(*engine, AutoslalomAutoplayMemory) : 0;
}

}  // namespace

const TGameModuleProcs IM23_Autoslalom_Procs = {
    IM23_Autoslalom_Create,  IM23_Autoslalom_Destroy,     IM23_Autoslalom_Step,
    IM23_Autoslalom_SetTime, IM23_Autoslalom_ClearMisses, IM23_Autoslalom_Autoplay};
