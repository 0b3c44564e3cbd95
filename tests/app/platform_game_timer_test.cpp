/*
 * Drives the timer service on a clock moved by hand, so that runs can be counted exactly without
 * waiting. The fixture's service reads its time from `now_`; a test advances that clock and then
 * calls Tick(), which runs the handlers that are due.
 */
#include "app/platform_game_timer.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

class GameTimerServiceTest : public ::testing::Test {
 protected:
  GameTimerServiceTest() : service_([this] { return now_; }) {}

  // The service's tick at each 10 ms deadline up to `until`.
  void RunTo(uint64_t until) {
    // Steps by whole tens, so an `until` between two steps is overshot, and one at or before
    // `now_` gives no tick.
    while (now_ < until) {
      now_ += 10;
      service_.Tick();
    }
  }

  std::unique_ptr<TGameTimer> CountingTimer(int32_t& count) {
    std::unique_ptr<TGameTimer> timer = service_.MakeTimer();
    timer->SetOnTimer([&count] { ++count; });
    return timer;
  }

  // Declared before `service_`, so the clock has its value before the service that reads it is
  // built.
  uint64_t now_ = 1000;
  TGameTimerService service_;
};

TEST_F(GameTimerServiceTest, FiresEveryIntervalOnceEnabledAndWithAHandler) {
  int32_t count = 0;
  std::unique_ptr<TGameTimer> timer = CountingTimer(count);
  RunTo(1100);
  EXPECT_EQ(count, 0);  // made disabled

  timer->SetEnabled(true);
  RunTo(1200);
  EXPECT_EQ(count, 10);

  timer->SetInterval(30);
  // Counted from 1200, the interval of 30 gives runs at 1230, 1260 and 1290.
  RunTo(1290);
  EXPECT_EQ(count, 13);

  timer->SetOnTimer({});
  RunTo(1400);
  EXPECT_EQ(count, 13);

  timer->SetOnTimer([&count] { count += 100; });
  timer->SetEnabled(false);
  RunTo(1500);
  EXPECT_EQ(count, 13);
}

TEST_F(GameTimerServiceTest, KeepsItsGridAndCatchesUpAFewTicksAfterAStall) {
  int32_t count = 0;
  std::unique_ptr<TGameTimer> timer = CountingTimer(count);
  timer->SetEnabled(true);
  // Late ticks do not move the grid.
  now_ += 13;
  service_.Tick();
  now_ += 10;
  service_.Tick();
  EXPECT_EQ(count, 2);
  // A stall of 200 ms: the missed ticks beyond three are dropped.
  now_ += 200;
  // The clock stands at 1223 with the deadlines 1030 to 1220 behind it; ten ticks at that one time
  // yield four runs, the due one and three made up.
  for (int i = 0; i < 10; ++i) service_.Tick();
  EXPECT_EQ(count, 2 + 4);
}

TEST_F(GameTimerServiceTest, AHandlerMayFreeOrMakeTimersWhileTheServiceTicks) {
  int32_t first = 0;
  int32_t last = 0;
  std::unique_ptr<TGameTimer> a = CountingTimer(first);
  std::unique_ptr<TGameTimer> b = service_.MakeTimer();
  std::unique_ptr<TGameTimer> c = CountingTimer(last);
  std::unique_ptr<TGameTimer> made;
  int32_t madeCount = 0;
  b->SetOnTimer([&] {
    // Frees itself and makes a replacement, as a new game session does.
    b.reset();
    // The closure's captures are still read here, after its timer is gone, so a running handler
    // has to stay alive until it returns.
    made = CountingTimer(madeCount);
    made->SetEnabled(true);
  });
  for (TGameTimer* t : {a.get(), b.get(), c.get()}) t->SetEnabled(true);
  EXPECT_EQ(service_.TimerCount(), 3);
  RunTo(now_ + 10);
  EXPECT_EQ(b, nullptr);
  EXPECT_EQ(first, 1);
  EXPECT_EQ(last, 1);
  EXPECT_EQ(madeCount, 0);  // its first deadline is an interval away
  EXPECT_EQ(service_.TimerCount(), 3);
  RunTo(now_ + 20);
  EXPECT_EQ(first, 3);
  EXPECT_EQ(madeCount, 2);
}

TEST_F(GameTimerServiceTest, ATimerThatOutlivesItsServiceNeverFires) {
  int32_t count = 0;
  std::unique_ptr<TGameTimer> timer;
  {
    TGameTimerService service([this] { return now_; });
    timer = service.MakeTimer();
    timer->SetOnTimer([&count] { ++count; });
    timer->SetEnabled(true);
  }
  // The service is gone by now, so the setters and the destructor must work without it.
  timer->SetEnabled(false);
  timer->SetInterval(20);
  timer->SetEnabled(true);
  timer.reset();
  EXPECT_EQ(count, 0);
}

TEST_F(GameTimerServiceTest, AThrowingHandlerLeavesTheServiceWorking) {
  int32_t count = 0;
  std::unique_ptr<TGameTimer> thrower = service_.MakeTimer();
  thrower->SetOnTimer([&thrower] {
    thrower.reset();
    throw 1;
  });
  thrower->SetEnabled(true);
  std::unique_ptr<TGameTimer> timer = CountingTimer(count);
  timer->SetEnabled(true);
  now_ += 10;
  EXPECT_ANY_THROW(service_.Tick());
  EXPECT_EQ(service_.TimerCount(), 1);
  RunTo(now_ + 20);
  EXPECT_EQ(count, 2);
}

}  // namespace
