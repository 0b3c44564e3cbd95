// The cadence of a periodic timer, kept by deadline: ticks fall on a fixed
// grid from the start, so lateness never accumulates into drift. A late
// tick is followed by the next one an interval after the previous deadline;
// after a stall at most kMaxCatchUpTicks extra ticks fire and the rest of
// the missed ones are dropped. Times are in whatever unit the caller's clock
// counts (milliseconds for the game timers, nanoseconds for the platform's
// tick).
#pragma once

#include <cstdint>

namespace platform {

class TDeadlineTimer {
 public:
  static constexpr uint32_t kMaxCatchUpTicks = 3;

  // The first deadline is one interval after `now`. An interval of 0
  // counts as 1.
  TDeadlineTimer(uint32_t interval, uint64_t now);

  // Restarts the grid one interval after `now`.
  void Restart(uint64_t now);
  // True when a tick is due at `now`; the tick is then taken and the
  // deadline moves on (dropping the oldest missed ticks beyond the
  // catch-up limit).
  bool TakeTick(uint64_t now);
  uint64_t Deadline() const { return deadline_; }
  uint64_t Interval() const { return interval_; }
  // The time from `now` to the next deadline; 0 when one is due.
  uint64_t TimeUntilDue(uint64_t now) const { return now >= deadline_ ? 0 : deadline_ - now; }
  // Ticks dropped so far.
  uint64_t Dropped() const { return dropped_; }

 private:
  uint64_t interval_;
  uint64_t deadline_;
  uint64_t dropped_ = 0;
};

}  // namespace platform
