// Entry routines of the rhythm clock's module.
#include "games/rhythm_modules.h"

#include "games/engine_module.h"
#include "games/rhythm_engine.h"

namespace {

void CE01_Rhythm_Create() {
  CreateEngine<TRhythmClock>();
}
void CE01_Rhythm_Destroy() {
  DestroyEngine<TRhythmClock>();
}
void CE01_Rhythm_Step(TGameKeys keys, int32_t count, uint8_t* segments, SoundNumber& sound) {
  StepEngine<TRhythmClock>(keys, count, segments, sound, kRhythmSegmentCount);
}
// While the clock is being set by hand (State 0) the computer's time is not
// taken.
void CE01_Rhythm_SetTime(int32_t hour, int32_t minute) {
  const TRhythmClock* clock = EngineInstance<TRhythmClock>.get();
  if (clock != nullptr && clock->State != 0) {
    SetEngineTime<TRhythmClock>(hour, minute);
  }
}
void CE01_Rhythm_ClearMisses() {
  ClearEngineMisses<TRhythmClock>();
}

}  // namespace

const TGameModuleProcs CE01_Rhythm_Procs = {CE01_Rhythm_Create,      CE01_Rhythm_Destroy,
                                            CE01_Rhythm_Step,        CE01_Rhythm_SetTime,
                                            CE01_Rhythm_ClearMisses, nullptr};
