#include "platform/deadline_timer.h"

#include <gtest/gtest.h>

#include <vector>

namespace platform {
namespace {

// Looks at the clock at each of `times` and takes every tick that is due
// then, as the event loop does; returns the deadlines of the ticks taken
// (the timers here tick every 10 ms).
std::vector<uint64_t> TicksAt(TDeadlineTimer& timer, std::initializer_list<uint64_t> times) {
  std::vector<uint64_t> deadlines;
  for (uint64_t now : times) {
    while (timer.TakeTick(now)) deadlines.push_back(timer.Deadline() - 10);
  }
  return deadlines;
}

TEST(DeadlineTimer, LateTicksDoNotShiftTheGrid) {
  TDeadlineTimer timer(10, 1000);
  EXPECT_EQ(timer.Deadline(), 1010u);
  EXPECT_EQ(timer.TimeUntilDue(1003), 7u);
  EXPECT_FALSE(timer.TakeTick(1009));
  // 7 ms late, then 3 ms early for the next one: still 1020, not 1027.
  EXPECT_TRUE(timer.TakeTick(1017));
  EXPECT_EQ(timer.Deadline(), 1020u);
  EXPECT_FALSE(timer.TakeTick(1019));
  EXPECT_EQ(timer.TimeUntilDue(1019), 1u);
  EXPECT_TRUE(timer.TakeTick(1020));
  // A thousand ticks, each looked at 9 ms late, stay on the grid.
  for (uint64_t t = 1030; t < 11030; t += 10) {
    EXPECT_FALSE(timer.TakeTick(t - 1));
    ASSERT_TRUE(timer.TakeTick(t + 9));
  }
  EXPECT_EQ(timer.Deadline(), 11030u);
  EXPECT_EQ(timer.Dropped(), 0u);
}

TEST(DeadlineTimer, CatchesUpAFewMissedTicksAtOnce) {
  TDeadlineTimer timer(10, 0);
  // At 35 the ticks of 10, 20 and 30 are due: all three fire, none is lost.
  EXPECT_EQ(TicksAt(timer, {35}), (std::vector<uint64_t>{10, 20, 30}));
  EXPECT_EQ(timer.Deadline(), 40u);
  EXPECT_EQ(timer.Dropped(), 0u);
}

TEST(DeadlineTimer, DropsWhatIsBeyondTheCatchUpAfterAStall) {
  TDeadlineTimer timer(10, 0);
  EXPECT_EQ(TicksAt(timer, {10}), (std::vector<uint64_t>{10}));
  // A stall until 1005: the deadlines 20..1000 are due. The tick that is
  // due plus kMaxCatchUpTicks more fire, the latest ones, then the grid
  // goes on at 1010 as if nothing happened.
  const std::vector<uint64_t> fired = TicksAt(timer, {1005});
  EXPECT_EQ(fired, (std::vector<uint64_t>{970, 980, 990, 1000}));
  EXPECT_EQ(fired.size(), 1 + TDeadlineTimer::kMaxCatchUpTicks);
  EXPECT_EQ(timer.Dropped(), 95u);
  EXPECT_EQ(timer.Deadline(), 1010u);
  EXPECT_EQ(TicksAt(timer, {1009, 1010, 1025}), (std::vector<uint64_t>{1010, 1020}));
}

TEST(DeadlineTimer, RestartBeginsANewGrid) {
  TDeadlineTimer timer(10, 0);
  timer.Restart(503);
  EXPECT_EQ(timer.Deadline(), 513u);
  EXPECT_EQ(TicksAt(timer, {512, 513, 523}), (std::vector<uint64_t>{513, 523}));
  TDeadlineTimer zero(0, 7);
  EXPECT_EQ(zero.Deadline(), 8u);
}

}  // namespace
}  // namespace platform
