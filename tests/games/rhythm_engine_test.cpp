// The rhythm clock driven through its module: clock setting, the running
// clock, the alarm setting and ringing, and a long run with random keys.
// The clock draws no random numbers: every test holds a scripted source
// with nothing queued, so any draw fails it.
#include "games/rhythm_engine.h"

#include <algorithm>
#include <iterator>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "games/engine_module.h"
#include "tests/games/engine_driver.h"
#include "tests/support/scripted_random.h"

namespace {

constexpr int32_t kBell = 1;

class RhythmEngineTest : public ::testing::Test {
 protected:
  RhythmEngineTest() : driver_(std::make_unique<TModuleDriver>(u"CE01_Rhythm", 26)) {}

  TModuleDriver& Driver() { return *driver_; }
  TRhythmClock& Clock() { return *EngineInstance<TRhythmClock>; }
  std::string Display() { return DecodeDisplay(driver_->Segments(), kRhythmClockDisplay); }
  bool Lit(int32_t segment) { return driver_->Lit(segment); }

  // From State 0: Time for one step, then the running clock (State 1).
  void StartClock() {
    Driver().Step(kKeyTime);
    Driver().Run(2);
    ASSERT_EQ(Clock().State, 1);
  }

  TScriptedRandom random_;
  std::unique_ptr<TModuleDriver> driver_;
};

}  // namespace

TEST_F(RhythmEngineTest, FirstStepShowsTheBellAndMidnight) {
  EXPECT_EQ(Driver().Step(), kNoSound);
  // PM and the cells that 2, 0 and 0 leave dark.
  EXPECT_EQ(Driver().LitSegments(),
            (std::vector<int32_t>{0,  1,  2,  3,  5,  6,  8,  9,  11, 12, 13,
                                  14, 15, 16, 17, 19, 20, 21, 22, 23, 24}));
  EXPECT_EQ(Display(), "12:00 AM");
  EXPECT_EQ(Clock().State, 0);
  // A larger buffer gets exactly the module's 26 bytes.
  std::vector<uint8_t> buffer(90, 0xAA);
  SoundNumber sound = 0;
  Driver().Procs().Step(0, 90, buffer.data(), sound);
  EXPECT_EQ(sound, kNoSound);
  EXPECT_EQ(std::count(buffer.begin(), buffer.end(), 0xAA), 90 - 26);
  EXPECT_NE(buffer[25], 0xAA);
  EXPECT_EQ(buffer[26], 0xAA);
  // The clock stands in State 0.
  Driver().Run(7000);
  EXPECT_EQ(Clock().Minute, 0);
  EXPECT_EQ(Clock().MilliSecond, 0);
}

TEST_F(RhythmEngineTest, HeldKeysSetTheClockFourStepsASecondAndRightCarriesIntoTheHour) {
  Driver().Step();
  Driver().Run(25 * 11, kKeyLeft);
  EXPECT_EQ(Display(), "11:00 AM");
  Driver().Run(25 * 59, kKeyRight);
  EXPECT_EQ(Display(), "11:59 AM");
  Driver().Run(25, kKeyRight);
  EXPECT_EQ(Display(), "12:00 PM");
  // Both held step both; nothing latches them.
  Driver().Run(25 * 2, kKeyLeft | kKeyRight);
  EXPECT_EQ(Display(), "2:02 PM");
  // A tap between two setting steps is lost.
  Driver().Run(10);
  Driver().Run(10, kKeyRight);
  Driver().Run(5);
  EXPECT_EQ(Display(), "2:02 PM");
  EXPECT_EQ(Clock().Score, 0);
}

TEST_F(RhythmEngineTest, SetTimeWorksOnlyOnceTheClockRuns) {
  Driver().Step();
  Driver().SetTime(9, 30);
  Driver().Run(25);
  EXPECT_EQ(Display(), "12:00 AM");
  StartClock();
  struct TCase {
    int32_t Hour;
    int32_t Minute;
    const char* Shown;
  };
  const TCase cases[] = {{9, 30, "9:30 AM"},  {0, 5, "12:05 AM"},   {12, 0, "12:00 PM"},
                         {13, 7, "1:07 PM"},  {23, 59, "11:59 PM"}, {25, -3, "11:00 PM"},
                         {-1, 60, "12:59 AM"}};
  for (const TCase& c : cases) {
    Driver().SetTime(c.Hour, c.Minute);
    Driver().Run(100);
    EXPECT_EQ(Display(), c.Shown) << c.Hour << ":" << c.Minute;
    EXPECT_EQ(Clock().MilliSecond, 1000);
  }
  // The running clock carries minutes and hours.
  Driver().SetTime(23, 59);
  Driver().Run(6000);
  EXPECT_EQ(Display(), "12:00 AM");
  EXPECT_EQ(Clock().Hour, 0);
}

TEST_F(RhythmEngineTest, HeldTimeShowsTheAlarmTimeAndTheClockReturnsOnRelease) {
  Driver().Step();
  Driver().Run(25 * 3, kKeyRight);
  ASSERT_EQ(Display(), "12:03 AM");
  // States 3 and 4 follow each other tick by tick while Time is held.
  std::vector<int32_t> states;
  for (int32_t i = 0; i < 6; ++i) {
    Driver().Step(kKeyTime);
    states.push_back(Clock().State);
    if (i > 0) {
      EXPECT_EQ(Display(), "12:00 PM") << i;
      EXPECT_FALSE(Lit(kBell));
    }
  }
  EXPECT_EQ(states, (std::vector<int32_t>{3, 4, 3, 4, 3, 4}));
  // Released in State 4: the time at once.
  Driver().Step();
  EXPECT_EQ(Clock().State, 1);
  EXPECT_EQ(Display(), "12:03 AM");
  // Released in State 3: one more alarm picture, then the time.
  Driver().Run(5, kKeyTime);
  ASSERT_EQ(Clock().State, 3);
  Driver().Step();
  EXPECT_EQ(Clock().State, 4);
  EXPECT_EQ(Display(), "12:00 PM");
  Driver().Step();
  EXPECT_EQ(Clock().State, 1);
  EXPECT_EQ(Display(), "12:03 AM");
  const int64_t lastRender = Driver().Steps();
  // The clock has run since the step after Time was first pressed (step
  // 77); the picture follows once a second.
  Driver().RunUntil([&] { return Clock().Minute == 4; }, 7000);
  EXPECT_EQ(Driver().Steps(), 77 + 6000);
  EXPECT_EQ(Display(), "12:03 AM");
  const int64_t nextRender = lastRender + 100 * ((Driver().Steps() - lastRender) / 100 + 1);
  Driver().Run(nextRender - 1 - Driver().Steps());
  EXPECT_EQ(Display(), "12:03 AM");
  Driver().Step();
  EXPECT_EQ(Display(), "12:04 AM");
}

TEST_F(RhythmEngineTest, AlarmKeyTogglesOncePerPressAndOpensTheAlarmSetting) {
  Driver().Step();
  Driver().Run(40, kKeyAlarm);
  EXPECT_EQ(Clock().State, 2);
  EXPECT_EQ(Clock().AlarmState, 1);
  Driver().Step();
  EXPECT_EQ(Display(), "12:00 PM");
  EXPECT_TRUE(Lit(kBell));
  // The clock runs while the alarm is set.
  EXPECT_GT(Clock().MilliSecond, 0);
  Driver().Run(25 * 13, kKeyLeft);
  Driver().Run(25 * 30, kKeyRight);
  EXPECT_EQ(Display(), "1:30 AM");
  EXPECT_EQ(Clock().AlarmHour, 1);
  EXPECT_EQ(Clock().AlarmMinute, 30);
  EXPECT_EQ(Clock().Hour, 0);
  // A second press switches it off, a third on again.
  Driver().Run(30, kKeyAlarm);
  Driver().Run(25);
  EXPECT_EQ(Clock().AlarmState, 0);
  EXPECT_FALSE(Lit(kBell));
  Driver().Step(kKeyAlarm);
  EXPECT_EQ(Clock().AlarmState, 1);
}

TEST_F(RhythmEngineTest, AlarmRingsInTheRunningClockOnceASecondWithABlinkingBell) {
  Driver().Step();
  Driver().Step(kKeyAlarm);
  Driver().Step();
  StartClock();
  Driver().SetTime(12, 0);
  Driver().RunUntil([&] { return Clock().Delay == 1000; }, 200);

  std::vector<int64_t> soundSteps;
  std::vector<bool> bell;
  for (int32_t i = 0; i < 1000; ++i) {
    if (Driver().Step() == 1) {
      soundSteps.push_back(Driver().Steps());
    }
    bell.push_back(Lit(kBell));
  }
  ASSERT_EQ(soundSteps.size(), 10u);
  for (size_t i = 1; i < soundSteps.size(); ++i) {
    EXPECT_EQ(soundSteps[i] - soundSteps[i - 1], 100);
  }
  // Half a second lit, half a second dark, every second.
  int32_t changes = 0;
  for (size_t i = 1; i < bell.size(); ++i) {
    changes += bell[i] != bell[i - 1] ? 1 : 0;
  }
  EXPECT_GE(changes, 19);
  EXPECT_LE(changes, 20);

  // Time silences it for the rest of the minute; then it is armed again.
  Driver().Step(kKeyTime);
  EXPECT_EQ(Clock().AlarmState, 4);
  Driver().Run(2);
  EXPECT_TRUE(Driver().RunUntil([&] { return Clock().Minute == 1; }, 6000) > 0);
  EXPECT_TRUE(Lit(kBell));
  Driver().Step();
  EXPECT_EQ(Clock().AlarmState, 1);

  // Ringing again, Alarm switches it off and opens the alarm setting.
  Driver().SetTime(12, 0);
  Driver().Run(150);
  EXPECT_GE(Clock().AlarmState, 2);
  Driver().Step(kKeyAlarm);
  EXPECT_EQ(Clock().AlarmState, 0);
  EXPECT_EQ(Clock().State, 2);
}

TEST_F(RhythmEngineTest, AlarmRingsOnlyInTheRunningClock) {
  Driver().Step();
  Clock().AlarmState = 1;
  Clock().AlarmHour = 0;
  // State 0: the clock stands at the alarm time and nothing rings.
  EXPECT_TRUE(Driver().Run(500).empty());
  // State 2: the clock runs at the alarm minute, still no ringing.
  Driver().Step(kKeyAlarm);
  Driver().Step(kKeyAlarm);
  Driver().Step();
  Clock().AlarmState = 1;
  EXPECT_TRUE(Driver().Run(500).empty());
  EXPECT_EQ(Clock().AlarmState, 1);
  // Held Time alternates 3 and 4: no ringing either.
  EXPECT_TRUE(Driver().Run(500, kKeyTime).empty());
  EXPECT_EQ(Clock().AlarmState, 1);
  Driver().Run(2);
  ASSERT_EQ(Clock().State, 1);
  EXPECT_FALSE(Driver().Run(200).empty());
}

TEST_F(RhythmEngineTest, ResetKeyFreezesThePictureThenShowsTheClockSetting) {
  StartClock();
  Driver().SetTime(15, 45);
  Driver().Run(100);
  const SegmentStates before = Driver().Segments();
  Driver().Run(3, kKeyReset | kKeyLeft);
  EXPECT_EQ(Driver().Segments(), before);
  EXPECT_EQ(Clock().State, 0);
  EXPECT_EQ(Clock().AlarmHour, 12);
  Driver().Step();
  EXPECT_EQ(Display(), "12:00 AM");
  EXPECT_TRUE(Lit(kBell));
}

TEST_F(RhythmEngineTest, GameKeysAndClearMissesDoNothing) {
  Driver().Step();
  Driver().Run(50, kKeyGameA | kKeyGameB | kKeyUpLeft | kKeyDownRight);
  EXPECT_EQ(Clock().State, 0);
  EXPECT_EQ(Display(), "12:00 AM");
  // The clock never counts misses: one is set here, so that ClearMisses
  // has something to clear, and nothing else may change.
  const std::vector<uint8_t> shown = Driver().Segments();
  Clock().Misses = 2;
  Driver().ClearMisses();
  EXPECT_EQ(Clock().Misses, 0);
  EXPECT_EQ(Clock().State, 0);
  Driver().Run(50);
  EXPECT_EQ(Driver().Segments(), shown);
}

TEST(RhythmLongRun, KeepsItsInvariants) {
  TScriptedRandom noDraws;
  TModuleDriver driver(u"CE01_Rhythm", 26 + 6);
  const TRhythmClock& clock = *EngineInstance<TRhythmClock>;
  std::mt19937 keys(1231);
  const TGameKeys choices[] = {
      0,        0,         0,         0,      kKeyLeft, kKeyRight, kKeyLeft | kKeyRight,
      kKeyTime, kKeyAlarm, kKeyGameA, 1u << 7};
  TGameKeys mask = 0;
  int64_t holdFor = 0;
  std::set<int32_t> statesSeen;
  int32_t rings = 0;
  for (int64_t step = 0; step < 300000; ++step) {
    if (holdFor-- <= 0) {
      mask = choices[keys() % std::size(choices)];
      holdFor = static_cast<int64_t>(keys() % 60);
      if (keys() % 5000 == 0) {
        mask = kKeyReset;
      }
    }
    if (keys() % 3000 == 0) {
      // Often at the alarm time, so the alarm rings now and then.
      driver.SetTime(keys() % 2 == 0 ? clock.AlarmHour : static_cast<int32_t>(keys() % 30) - 3,
                     keys() % 2 == 0 ? clock.AlarmMinute : static_cast<int32_t>(keys() % 70) - 5);
    }
    const SoundNumber sound = driver.Step(mask);
    ASSERT_TRUE(sound == kNoSound || sound == 1) << step;
    rings += sound == 1 ? 1 : 0;
    const SegmentStates& segments = driver.Segments();
    for (size_t i = 0; i < segments.size(); ++i) {
      ASSERT_LE(segments[i], i < 26 ? 1 : 0) << step << " segment " << i;
    }
    for (const TDigitCells& digit : kRhythmClockDisplay.Digits) {
      ASSERT_GE(DecodeDigit(segments, digit), 0) << step;
    }
    // AM and PM never both, once something has been drawn.
    if (step > 0) {
      ASSERT_NE(segments[0], segments[4]) << step;
    }
    ASSERT_TRUE(clock.State >= 0 && clock.State <= 4) << step;
    statesSeen.insert(clock.State);
    ASSERT_LE(clock.AlarmState, 4);
    ASSERT_TRUE(clock.Hour >= 0 && clock.Hour <= 23 && clock.Minute >= 0 && clock.Minute <= 59);
    ASSERT_TRUE(clock.AlarmHour >= 0 && clock.AlarmHour <= 23);
    ASSERT_TRUE(clock.AlarmMinute >= 0 && clock.AlarmMinute <= 59);
    ASSERT_TRUE(clock.MilliSecond >= 0 && clock.MilliSecond < 60000 && clock.MilliSecond % 10 == 0);
    ASSERT_EQ(clock.Score, 0);
    ASSERT_EQ(clock.BestScoreA, 0);
  }
  EXPECT_EQ(statesSeen.size(), 5u);
  EXPECT_GT(rings, 0);
}

TEST(RhythmSegmentMap, NamesEverySegmentAndListsTheDigitsInCellOrder) {
  std::set<std::string_view> names;
  for (const TSegmentInfo& info : kRhythmSegmentMap) {
    EXPECT_FALSE(info.Name.empty());
    EXPECT_FALSE(info.Group.empty());
    names.insert(info.Name);
  }
  EXPECT_EQ(names.size(), kRhythmSegmentMap.size());
  EXPECT_EQ(kRhythmSegmentMap[0].Name, "AM");
  EXPECT_EQ(kRhythmSegmentMap[4].Name, "PM");
  EXPECT_EQ(kRhythmSegmentMap[kBell].Group, "alarm");
  for (size_t digit = 0; digit < kRhythmClockDisplay.Digits.size(); ++digit) {
    for (size_t cell = 0; cell < 7; ++cell) {
      const TSegmentInfo& info =
          kRhythmSegmentMap[static_cast<size_t>(kRhythmClockDisplay.Digits[digit][cell])];
      EXPECT_EQ(info.Group, "digit " + std::to_string(digit + 1));
      EXPECT_EQ(info.Order, static_cast<int8_t>(cell));
    }
  }
}
