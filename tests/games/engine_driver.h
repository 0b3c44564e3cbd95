// Drives a game module the way the play screen does: binds it by name,
// creates it, steps it with key masks and keeps the segment bytes and sounds
// each step reported. Shared by the tests of every engine.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "games/engine_base.h"
#include "games/game_module.h"
#include "games/game_types.h"

// Key masks held over ranges of step numbers (the first step is 1).
class TKeyScript {
 public:
  // Holds mask from step `from` to step `to`, both included.
  TKeyScript& Hold(int64_t from, int64_t to, TGameKeys mask);
  // Holds mask for one step.
  TKeyScript& Press(int64_t step, TGameKeys mask) { return Hold(step, step, mask); }
  TGameKeys MaskAt(int64_t step) const;

 private:
  struct TSpan {
    int64_t From;
    int64_t To;
    TGameKeys Mask;
  };
  std::vector<TSpan> spans_;
};

struct TSoundEvent {
  int64_t Step;
  SoundNumber Sound;
  bool operator==(const TSoundEvent&) const = default;
};

class TModuleDriver {
 public:
  // Binds the module (the test fails when it is not found) and creates it.
  // segmentCount is what the caller asks Step to fill, as a pack would.
  TModuleDriver(const std::u16string& moduleName, int32_t segmentCount);
  ~TModuleDriver();
  TModuleDriver(const TModuleDriver&) = delete;
  TModuleDriver& operator=(const TModuleDriver&) = delete;

  // One step; returns its sound.
  SoundNumber Step(TGameKeys keys = 0);
  // n steps with the same keys; returns the sounds other than -1.
  std::vector<TSoundEvent> Run(int64_t steps, TGameKeys keys = 0);
  // n steps with the keys of the script, numbered from the driver's first step.
  std::vector<TSoundEvent> Run(int64_t steps, const TKeyScript& script);
  // Steps until done() holds after a step, at most maxSteps; returns the
  // number of steps taken, or -1 when done() never held.
  int64_t RunUntil(const std::function<bool()>& done, int64_t maxSteps, TGameKeys keys = 0);

  void SetTime(int32_t hour, int32_t minute) { procs_.SetTime(hour, minute); }
  void ClearMisses() { procs_.ClearMisses(); }
  // Recreates the module, as a new session does.
  void Recreate();

  const TGameModuleProcs& Procs() const { return procs_; }
  const SegmentStates& Segments() const { return segments_; }
  bool Lit(int32_t segment) const;
  std::vector<int32_t> LitSegments() const;
  int64_t Steps() const { return steps_; }
  SoundNumber LastSound() const { return lastSound_; }

 private:
  TGameModuleProcs procs_{};
  SegmentStates segments_;
  int64_t steps_ = 0;
  SoundNumber lastSound_ = kNoSound;
};

// The value 0..9 a digit shows, 10 for a blank digit, -1 for any other
// pattern.
int32_t DecodeDigit(const SegmentStates& segments, const TDigitCells& cells);

// The text a three-digit display shows: "12:05 AM", "1:00 PM", "200", "".
// The hour's leading one and the colon, AM and PM come from their segments.
std::string DecodeDisplay(const SegmentStates& segments, const TClockDisplay& display);
