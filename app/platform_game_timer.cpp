// The game sessions' timers on the platform's clock.
#include "app/platform_game_timer.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "platform/deadline_timer.h"

class TGameTimerService::TServiceTimer final : public TGameTimer {
 public:
  explicit TServiceTimer(TGameTimerService& service) : service_(&service) {}
  ~TServiceTimer() override {
    if (service_ != nullptr) service_->Remove(this);
  }

  void SetInterval(int32_t milliseconds) override {
    interval_ = static_cast<uint32_t>(std::max(milliseconds, 1));
    if (enabled_) Restart();
  }
  void SetEnabled(bool enabled) override {
    if (enabled == enabled_) return;
    enabled_ = enabled;
    if (enabled_) Restart();
  }
  void SetOnTimer(std::function<void()> onTimer) override { onTimer_ = std::move(onTimer); }

  // Runs the handler when the timer is due at now.
  void FireWhenDue(uint64_t now) {
    if (!enabled_ || !deadline_ || !deadline_->TakeTick(now) || !onTimer_) return;
    // A copy: the handler may replace itself or free this timer.
    std::function<void()> handler = onTimer_;
    handler();
  }
  void Detach() { service_ = nullptr; }

 private:
  void Restart() {
    if (service_ != nullptr) deadline_.emplace(interval_, service_->clock_());
  }

  TGameTimerService* service_;
  uint32_t interval_ = 10;
  bool enabled_ = false;
  std::optional<platform::TDeadlineTimer> deadline_;
  std::function<void()> onTimer_;
};

TGameTimerService::TGameTimerService(std::function<uint64_t()> clock) : clock_(std::move(clock)) {}

TGameTimerService::~TGameTimerService() {
  for (TServiceTimer* timer : timers_) {
    if (timer != nullptr) timer->Detach();
  }
}

std::unique_ptr<TGameTimer> TGameTimerService::MakeTimer() {
  auto timer = std::make_unique<TServiceTimer>(*this);
  timers_.push_back(timer.get());
  return timer;
}

// Closes a tick even when a handler throws, and drops the slots of timers
// freed meanwhile once the outermost tick ends.
class TGameTimerService::TTickScope {
 public:
  explicit TTickScope(TGameTimerService& service) : service_(service) { ++service_.tickDepth_; }
  ~TTickScope() {
    if (--service_.tickDepth_ != 0) return;
    std::vector<TServiceTimer*>& timers = service_.timers_;
    timers.erase(std::remove(timers.begin(), timers.end(), nullptr), timers.end());
  }
  TTickScope(const TTickScope&) = delete;
  TTickScope& operator=(const TTickScope&) = delete;

 private:
  TGameTimerService& service_;
};

void TGameTimerService::Tick() {
  const uint64_t now = clock_();
  TTickScope scope(*this);
  // Indexed afresh each turn: a handler may add timers or free them.
  for (size_t i = 0; i < timers_.size(); ++i) {
    if (timers_[i] != nullptr) timers_[i]->FireWhenDue(now);
  }
}

int32_t TGameTimerService::TimerCount() const {
  return static_cast<int32_t>(std::count_if(timers_.begin(), timers_.end(),
                                            [](const TServiceTimer* t) { return t != nullptr; }));
}

void TGameTimerService::Remove(TServiceTimer* timer) {
  const auto it = std::find(timers_.begin(), timers_.end(), timer);
  if (it == timers_.end()) return;
  if (tickDepth_ > 0) {
    *it = nullptr;
  } else {
    timers_.erase(it);
  }
}
