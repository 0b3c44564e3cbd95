// The periodic timer a game session owns. The application implements it on
// its frame loop (ticks arrive on the GUI thread, on deadlines that do not
// drift); tests fire it by hand.
#pragma once

#include <cstdint>
#include <functional>

class TGameTimer {
 public:
  TGameTimer() = default;
  // Stops the timer: no tick arrives once it is gone.
  virtual ~TGameTimer() = default;
  TGameTimer(const TGameTimer&) = delete;
  TGameTimer& operator=(const TGameTimer&) = delete;

  virtual void SetInterval(int32_t milliseconds) = 0;
  // A disabled timer, or one without a handler, does nothing when due.
  virtual void SetEnabled(bool enabled) = 0;
  // Replaces the handler; an empty one clears it.
  virtual void SetOnTimer(std::function<void()> onTimer) = 0;
};
