// A virtual clock for tests: the tick count and the local time move only
// when the test says so. It installs itself as the program's time source for
// its lifetime.
#pragma once

#include <cstdint>

#include "core/system/time_source.h"

class TVirtualClock final : public TTimeSource {
 public:
  TVirtualClock() { SetTimeSource(this); }
  ~TVirtualClock() override { SetTimeSource(nullptr); }
  TVirtualClock(const TVirtualClock&) = delete;
  TVirtualClock& operator=(const TVirtualClock&) = delete;

  uint64_t TickCount() override { return ticks_; }
  TLocalTime LocalTime() override { return time_; }

  void Advance(uint64_t milliseconds) { ticks_ += milliseconds; }
  void SetLocalTime(const TLocalTime& time) { time_ = time; }

 private:
  uint64_t ticks_ = 0;
  TLocalTime time_{};
};
