// Entry routines of the arithmetics module.
#include "games/arithmetics_modules.h"

#include "games/arithmetics_engine.h"
#include "games/engine_module.h"

namespace {

// Binds the arithmetics game to the shared engine templates. Each routine forwards to the template
// for TArithmeticsGame, and the table at the end hands them out as function pointers.
void IM50_MerryArithmetics_Create() {
  CreateEngine<TArithmeticsGame>();
}
void IM50_MerryArithmetics_Destroy() {
  DestroyEngine<TArithmeticsGame>();
}
void IM50_MerryArithmetics_Step(TGameKeys keys, int32_t count, uint8_t* segments,
                                SoundNumber& sound) {
  StepEngine<TArithmeticsGame>(keys, count, segments, sound, kArithmeticsSegmentCount);
}
void IM50_MerryArithmetics_SetTime(int32_t hour, int32_t minute) {
  SetEngineTime<TArithmeticsGame>(hour, minute);
}
void IM50_MerryArithmetics_ClearMisses() {
  ClearEngineMisses<TArithmeticsGame>();
}

}  // namespace

// The entries are positional, so their order must match TGameModuleProcs. The last slot, where the
// autoslalom table has its automatic player, is null here.
const TGameModuleProcs IM50_MerryArithmetics_Procs = {
    IM50_MerryArithmetics_Create,  IM50_MerryArithmetics_Destroy,     IM50_MerryArithmetics_Step,
    IM50_MerryArithmetics_SetTime, IM50_MerryArithmetics_ClearMisses, nullptr};
