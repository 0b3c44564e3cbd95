// Deadline-kept timer cadence.
#include "platform/deadline_timer.h"

namespace platform {

// Keeps a periodic tick on a grid by moving one stored deadline. The constructor relies on
// interval_ being declared before deadline_.
TDeadlineTimer::TDeadlineTimer(uint32_t interval, uint64_t now)
    : interval_(interval == 0 ? 1 : interval), deadline_(now + interval_) {}

void TDeadlineTimer::Restart(uint64_t now) { deadline_ = now + interval_; }

bool TDeadlineTimer::TakeTick(uint64_t now) {
  if (now < deadline_) return false;
  const uint64_t alsoMissed = (now - deadline_) / interval_;
  // With interval 10, deadline 100 and now 175, seven more ticks are missed: four are dropped, the
  // deadline ends at 150, and three further calls succeed.
  if (alsoMissed > kMaxCatchUpTicks) {
    const uint64_t drop = alsoMissed - kMaxCatchUpTicks;
    deadline_ += drop * interval_;
    dropped_ += drop;
  }
  deadline_ += interval_;
  return true;
}

}  // namespace platform
