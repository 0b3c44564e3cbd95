// The game sessions' timers on the platform's clock. The main window owns
// one service and calls its Tick on every tick of the platform, so every
// timer fires on the GUI thread, on a deadline grid of its own interval.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "games/game_timer.h"

class TGameTimerService {
 public:
  // The clock in milliseconds, never going backwards (the platform's
  // TickTime in the program, so that timers keep the ticks' grid; a
  // virtual clock in tests).
  explicit TGameTimerService(std::function<uint64_t()> clock);
  // Timers still alive stop firing: they outlive the service harmlessly.
  ~TGameTimerService();
  TGameTimerService(const TGameTimerService&) = delete;
  TGameTimerService& operator=(const TGameTimerService&) = delete;

  // A new timer, disabled, with an interval of 10 ms and no handler.
  std::unique_ptr<TGameTimer> MakeTimer();
  // Fires every enabled timer that is due, in the order they were made; a
  // handler may make or free timers, the running one included.
  void Tick();

  int32_t TimerCount() const;

 private:
  class TServiceTimer;
  class TTickScope;

  void Remove(TServiceTimer* timer);

  std::function<uint64_t()> clock_;
  std::vector<TServiceTimer*> timers_;
  int32_t tickDepth_ = 0;
};
