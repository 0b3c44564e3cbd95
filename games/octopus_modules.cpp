// Entry routines of the octopus modules: both drive one engine and hand out
// the same 69 segments.
#include "games/octopus_modules.h"

#include "games/engine_module.h"
#include "games/octopus_engine.h"

namespace {

// Fills two tables of entry routines that differ only in the names of their functions. Each
// routine forwards to a helper template instantiated for TOctopusGame, and no argument says which
// module called, so both modules work through the same instantiations. Step also passes the shared
// segment count, and a change to the engine or to that count therefore reaches both modules.
void OC22_Octopus_Create() {
  CreateEngine<TOctopusGame>();
}
void OC22_Octopus_Destroy() {
  DestroyEngine<TOctopusGame>();
}
void OC22_Octopus_Step(TGameKeys keys, int32_t count, uint8_t* segments, SoundNumber& sound) {
  StepEngine<TOctopusGame>(keys, count, segments, sound, kOctopusSegmentCount);
}
void OC22_Octopus_SetTime(int32_t hour, int32_t minute) {
  SetEngineTime<TOctopusGame>(hour, minute);
}
void OC22_Octopus_ClearMisses() {
  ClearEngineMisses<TOctopusGame>();
}

void IM03_MysteriesOfTheOcean_Create() {
  CreateEngine<TOctopusGame>();
}
void IM03_MysteriesOfTheOcean_Destroy() {
  DestroyEngine<TOctopusGame>();
}
void IM03_MysteriesOfTheOcean_Step(TGameKeys keys, int32_t count, uint8_t* segments,
                                   SoundNumber& sound) {
  StepEngine<TOctopusGame>(keys, count, segments, sound, kOctopusSegmentCount);
}
void IM03_MysteriesOfTheOcean_SetTime(int32_t hour, int32_t minute) {
  SetEngineTime<TOctopusGame>(hour, minute);
}
void IM03_MysteriesOfTheOcean_ClearMisses() {
  ClearEngineMisses<TOctopusGame>();
}

}  // namespace

// Entries are matched to the fields by position. Create, Destroy and ClearMisses have the same
// signature, so swapping them would still compile. The last entry is null here and in the table
// below.
const TGameModuleProcs OC22_Octopus_Procs = {OC22_Octopus_Create,      OC22_Octopus_Destroy,
                                             OC22_Octopus_Step,        OC22_Octopus_SetTime,
                                             OC22_Octopus_ClearMisses, nullptr};

const TGameModuleProcs IM03_MysteriesOfTheOcean_Procs = {
    IM03_MysteriesOfTheOcean_Create,      IM03_MysteriesOfTheOcean_Destroy,
    IM03_MysteriesOfTheOcean_Step,        IM03_MysteriesOfTheOcean_SetTime,
    IM03_MysteriesOfTheOcean_ClearMisses, nullptr};
