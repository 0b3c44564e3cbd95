// The module driver shared by the engine tests.
#include "tests/games/engine_driver.h"

#include <algorithm>

#include <gtest/gtest.h>

// Runs a game module through its table of procedures and turns the segment bytes it fills back
// into digits and text. Both Run forms and RunUntil go through TModuleDriver::Step, which keeps
// the step count, segment buffer and last sound in agreement. A key script supplies the mask for a
// step number, and its spans may overlap. The decoders need only a segment buffer and a display
// description, so they also work without a driver.
TKeyScript& TKeyScript::Hold(int64_t from, int64_t to, TGameKeys mask) {
  spans_.push_back({from, to, mask});
  return *this;
}

// Overlapping spans are combined: with one key held over 1 to 5 and another over 3 to 8, step 4
// gives both and step 9 gives 0.
TGameKeys TKeyScript::MaskAt(int64_t step) const {
  TGameKeys mask = 0;
  for (const TSpan& span : spans_) {
    if (step >= span.From && step <= span.To) {
      mask |= span.Mask;
    }
  }
  return mask;
}

// A negative segmentCount is raised to 0 first, since the cast to size_t would turn it into a huge
// size.
TModuleDriver::TModuleDriver(const std::u16string& moduleName, int32_t segmentCount)
    : segments_(static_cast<size_t>(std::max(segmentCount, 0)), 0) {
  const bool found = FindGameModule(moduleName, procs_);
  EXPECT_TRUE(found) << "module not found";
  // EXPECT_TRUE records a failure but does not stop the constructor, so the return has to be
  // explicit.
  if (!found || procs_.Create == nullptr || procs_.Step == nullptr) {
    // Calls below then do nothing instead of crashing the test program.
    procs_ = TGameModuleProcs{};
    return;
  }
  procs_.Create();
}

TModuleDriver::~TModuleDriver() {
  if (procs_.Destroy != nullptr) {
    procs_.Destroy();
  }
}

// Script step numbers start again at 1. The segment buffer and last sound keep their old values
// until the next Step.
void TModuleDriver::Recreate() {
  if (procs_.Destroy != nullptr) {
    procs_.Destroy();
  }
  if (procs_.Create != nullptr) {
    procs_.Create();
  }
  steps_ = 0;
}

SoundNumber TModuleDriver::Step(TGameKeys keys) {
  // Counted before the call, so the first step is 1 and an event recorded after Step carries that
  // step's own number.
  ++steps_;
  SoundNumber sound = kNoSound;
  if (procs_.Step != nullptr) {
    procs_.Step(keys, static_cast<int32_t>(segments_.size()), segments_.data(), sound);
  }
  lastSound_ = sound;
  return sound;
}

std::vector<TSoundEvent> TModuleDriver::Run(int64_t steps, TGameKeys keys) {
  std::vector<TSoundEvent> sounds;
  for (int64_t i = 0; i < steps; ++i) {
    const SoundNumber sound = Step(keys);
    if (sound != kNoSound) {
      sounds.push_back({steps_, sound});
    }
  }
  return sounds;
}

std::vector<TSoundEvent> TModuleDriver::Run(int64_t steps, const TKeyScript& script) {
  std::vector<TSoundEvent> sounds;
  for (int64_t i = 0; i < steps; ++i) {
    // Step raises steps_ itself, so the step about to run is steps_ + 1.
    const SoundNumber sound = Step(script.MaskAt(steps_ + 1));
    if (sound != kNoSound) {
      sounds.push_back({steps_, sound});
    }
  }
  return sounds;
}

// done() is tested only after a step, so a condition that already holds still costs one step and
// returns 1.
int64_t TModuleDriver::RunUntil(const std::function<bool()>& done, int64_t maxSteps,
                                TGameKeys keys) {
  for (int64_t i = 1; i <= maxSteps; ++i) {
    Step(keys);
    if (done()) {
      return i;
    }
  }
  return -1;
}

bool TModuleDriver::Lit(int32_t segment) const {
  return segment >= 0 && static_cast<size_t>(segment) < segments_.size() &&
         segments_[static_cast<size_t>(segment)] != 0;
}

std::vector<int32_t> TModuleDriver::LitSegments() const {
  std::vector<int32_t> lit;
  for (size_t i = 0; i < segments_.size(); ++i) {
    if (segments_[i] != 0) {
      lit.push_back(static_cast<int32_t>(i));
    }
  }
  return lit;
}

namespace {

// An index outside the buffer, negative ones included, counts as dark.
bool SegmentOn(const SegmentStates& segments, int32_t index) {
  return index >= 0 && static_cast<size_t>(index) < segments.size() &&
         segments[static_cast<size_t>(index)] != 0;
}

}  // namespace

// All seven cells must match a row, and the row number is the value: b and c alone give 1, g alone
// gives -1.
int32_t DecodeDigit(const SegmentStates& segments, const TDigitCells& cells) {
  for (size_t row = 0; row < kDigitTable.size(); ++row) {
    bool same = true;
    for (size_t cell = 0; cell < cells.size(); ++cell) {
      same = same && SegmentOn(segments, cells[cell]) == (kDigitTable[row][cell] != 0);
    }
    if (same) {
      return static_cast<int32_t>(row);
    }
  }
  return -1;
}

std::string DecodeDisplay(const SegmentStates& segments, const TClockDisplay& display) {
  std::string text;
  if (SegmentOn(segments, display.LeadingOne)) {
    text += '1';
  }
  for (size_t i = 0; i < display.Digits.size(); ++i) {
    const int32_t digit = DecodeDigit(segments, display.Digits[i]);
    if (digit < 0) {
      text += '?';
    } else if (digit < 10) {
      // A blank digit (10) adds nothing, so a lone 7 reads "7".
      text += static_cast<char>('0' + digit);
    }
    // The colon follows the first digit, the hour's ones: 1, 2, colon, 0, 5 gives "12:05".
    if (i == 0 && SegmentOn(segments, display.Colon)) {
      text += ':';
    }
  }
  if (SegmentOn(segments, display.Am)) {
    text += " AM";
  }
  if (SegmentOn(segments, display.Pm)) {
    text += " PM";
  }
  return text;
}
