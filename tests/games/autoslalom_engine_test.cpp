// The autoslalom engine driven through its module: the 24-hour clock, the
// start sequence, driving, crashes, scoring and bonus, the demonstration,
// the automatic player and long seeded runs.
#include "games/autoslalom_engine.h"

#include <algorithm>
#include <iterator>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "games/autoslalom_modules.h"
#include "games/engine_module.h"
#include "tests/games/engine_driver.h"
#include "tests/support/scripted_random.h"

namespace {

// Segments named by the tests.
constexpr int32_t kGameA = 0;
constexpr int32_t kGameB = 1;
constexpr int32_t kCar = 2;         // 2..4 by lane
constexpr int32_t kDrivingCar = 5;  // 5..7 by lane
constexpr int32_t kBell = 8;
constexpr int32_t kScenery = 9;
constexpr int32_t kColon = 16;
constexpr int32_t kPosts = 38;
constexpr int32_t kLanes = 50;  // 50 + 6 * lane + row

class AutoslalomEngineTest : public ::testing::Test {
 protected:
  AutoslalomEngineTest() {
    AutoslalomAutoplayMemory = {};
    driver_ = std::make_unique<TModuleDriver>(u"IM23_Autoslalom", kAutoslalomSegmentCount);
  }

  TModuleDriver& Driver() { return *driver_; }
  TAutoslalomGame& Game() { return *EngineInstance<TAutoslalomGame>; }
  bool Lit(int32_t segment) { return driver_->Lit(segment); }

  // The leading digit, then the three digits with the colon.
  std::string Display() {
    const bool two = Lit(kAutoslalomLeadingTwo);
    const bool both = Lit(kAutoslalomLeadingBoth);
    const bool one = Lit(kAutoslalomLeadingOne);
    std::string leading = "?";
    if (!two && !both && !one) {
      leading = "";
    } else if (!two && both && one) {
      leading = "1";
    } else if (two && both && !one) {
      leading = "2";
    }
    return leading + DecodeDisplay(driver_->Segments(), kAutoslalomClockDisplay);
  }

  TGameKeys Autoplay() {
    TGameKeys keys = 0xFFFF;
    Driver().Procs().Autoplay(keys);
    return keys;
  }

  // From a fresh module through the start sequence to the first tick of
  // driving; no random draws are made on the way.
  void EnterDrive(TGameKeys gameKey = kKeyGameA) {
    Driver().Step();
    Driver().Step(gameKey);
    Driver().Step(kKeyUpRight);
    ASSERT_GT(Driver().RunUntil([&] { return Game().State == 6; }, 1000), 0);
  }

  // Runs the next drive step now.
  SoundNumber DriveStep(TGameKeys keys = 0) {
    Game().Delay = 10;
    return Driver().Step(keys);
  }

  // To the clock with its demonstration; the next step is a demo step.
  void EnterDemo() {
    Driver().Step();
    Driver().Step(kKeyTime);
    Driver().Run(2);
    ASSERT_EQ(Game().State, 1);
  }

  // Declared first: the source outlives the driver.
  TScriptedRandom random_;
  std::unique_ptr<TModuleDriver> driver_;
};

std::vector<int32_t> AllBut(int32_t count, const std::set<int32_t>& off) {
  std::vector<int32_t> lit;
  for (int32_t i = 0; i < count; ++i) {
    if (off.count(i) == 0) {
      lit.push_back(i);
    }
  }
  return lit;
}

std::vector<int32_t> LitRange(const TModuleDriver& driver, int32_t first, int32_t last) {
  std::vector<int32_t> lit;
  for (int32_t i = first; i <= last; ++i) {
    if (driver.Lit(i)) {
      lit.push_back(i);
    }
  }
  return lit;
}

}  // namespace

TEST_F(AutoslalomEngineTest, FirstStepShowsNoonInTwentyFourHourFormWithTheBellDark) {
  EXPECT_EQ(Driver().Step(), kNoSound);
  EXPECT_EQ(Game().State, 0);
  EXPECT_EQ(Game().Hour, 12);
  EXPECT_EQ(Game().AlarmHour, 6);
  EXPECT_EQ(Game().Lane, 2);
  // The leading 2 part, the cells 2, 0 and 0 leave dark, and the bell.
  EXPECT_EQ(Driver().LitSegments(), AllBut(kAutoslalomSegmentCount, {8, 15, 19, 22, 30, 37}));
  EXPECT_EQ(Display(), "12:00");

  // A bell left lit by the previous session is dark in the next one.
  Driver().Step(kKeyAlarm);
  Driver().Step();
  ASSERT_TRUE(Lit(kBell));
  Driver().Recreate();
  Driver().Step();
  EXPECT_FALSE(Lit(kBell));
  EXPECT_EQ(Game().EngineSegments[kBell], 0);

  // Holding Reset starts afresh on every tick without drawing.
  Driver().Step(kKeyAlarm);
  Driver().Step();
  Driver().Run(25 * 3, kKeyUpRight);
  const SegmentStates before = Driver().Segments();
  Driver().Run(5, kKeyReset);
  EXPECT_EQ(Driver().Segments(), before);
  EXPECT_EQ(Game().AlarmState, 0);
  EXPECT_EQ(Game().AlarmMinute, 0);
  EXPECT_EQ(Game().State, 0);
  // The clock-setting picture does not touch the bell.
  Driver().Step();
  EXPECT_TRUE(Lit(kBell));
}

TEST_F(AutoslalomEngineTest, ClockShowsTwentyFourHourTimeWithItsLeadingDigit) {
  struct TCase {
    int32_t Hour;
    int32_t Minute;
    const char* Shown;
  };
  const TCase cases[] = {{0, 0, "0:00"},    {9, 5, "9:05"},   {10, 0, "10:00"},  {12, 34, "12:34"},
                         {19, 59, "19:59"}, {20, 0, "20:00"}, {23, 59, "23:59"}, {25, -3, "23:00"}};
  Driver().Step();
  for (const TCase& c : cases) {
    Driver().SetTime(c.Hour, c.Minute);
    Driver().Run(25);
    EXPECT_EQ(Display(), c.Shown) << c.Hour << ":" << c.Minute;
    EXPECT_TRUE(Lit(kColon));
  }
  // The speed level that follows 20:00 shows no leading digit.
  Driver().SetTime(21, 0);
  Driver().Run(25);
  ASSERT_EQ(Display(), "21:00");
  Driver().Step(kKeyGameB);
  Driver().Step();
  EXPECT_EQ(Display(), "1");
  EXPECT_TRUE(Lit(kGameB));
  EXPECT_FALSE(Lit(kGameA));
}

TEST_F(AutoslalomEngineTest, NumbersUpToTwentyNineNinetyNineUseTheLeadingDigit) {
  struct TCase {
    int32_t Value;
    const char* Shown;
  };
  const TCase cases[] = {{0, "0"},       {7, "7"},       {10, "10"},     {99, "99"},
                         {100, "100"},   {999, "999"},   {1000, "1000"}, {1005, "1005"},
                         {1999, "1999"}, {2000, "2000"}, {2999, "2999"}};
  Driver().Step();
  Driver().Step(kKeyGameA);
  for (const TCase& c : cases) {
    // Held Up-Right keeps the best score of the chosen game on display.
    Game().BestScoreA = c.Value;
    Driver().Step(kKeyUpRight);
    EXPECT_EQ(Game().State, 5);
    EXPECT_EQ(Display(), c.Shown) << c.Value;
    EXPECT_FALSE(Lit(kColon));
  }
}

TEST_F(AutoslalomEngineTest, SettingStatesStepTheClockAndTheAlarmFourTimesASecond) {
  Driver().Step();
  Driver().Run(25 * 3, kKeyRight);
  EXPECT_EQ(Display(), "12:03");
  Driver().Run(25, kKeyDownLeft);
  EXPECT_EQ(Display(), "13:03");
  Driver().Run(25, kKeyUpLeft);
  Driver().Run(25, kKeyDownRight);
  EXPECT_EQ(Display(), "14:04");
  EXPECT_EQ(Game().MilliSecond, 0);  // the clock stands in State 0

  Driver().Step(kKeyAlarm);
  Driver().Step();
  EXPECT_EQ(Game().State, 2);
  EXPECT_EQ(Display(), "6:00");
  EXPECT_TRUE(Lit(kBell));
  Driver().Run(25 * 2, kKeyUpRight);
  Driver().Run(25, kKeyLeft);
  EXPECT_EQ(Display(), "7:02");
  EXPECT_GT(Game().MilliSecond, 0);
}

TEST_F(AutoslalomEngineTest, StartSequenceChoosesTheSpeedAndCountsDown) {
  TKeyScript script;
  script.Press(2, kKeyGameA);
  for (int64_t press = 0; press < 16; ++press) {
    script.Press(4 + 2 * press, kKeyUpLeft);
  }
  script.Hold(36, 45, kKeyUpRight);
  std::vector<TSoundEvent> sounds;
  const auto run = [&](int64_t steps) {
    const std::vector<TSoundEvent> more = Driver().Run(steps, script);
    sounds.insert(sounds.end(), more.begin(), more.end());
  };
  run(3);
  EXPECT_EQ(Game().State, 4);
  EXPECT_EQ(Display(), "1");
  EXPECT_EQ(LitRange(Driver(), 0, 7), (std::vector<int32_t>{kGameA, 2, 3, 4}));
  run(30);
  EXPECT_EQ(Display(), "16");
  EXPECT_EQ(Game().SpeedLevel, 15);
  run(12);
  EXPECT_EQ(Game().SpeedLevel, 0);  // the sixteenth press wraps to level 1
  EXPECT_EQ(Game().State, 5);
  EXPECT_EQ(Display(), "0");  // the best score while Up-Right is held

  // The new car comes 200 ms after the release, the beats follow.
  run(65 - 45);
  EXPECT_EQ(Game().State, 7);
  run(1);
  EXPECT_EQ(LitRange(Driver(), 0, 7), (std::vector<int32_t>{kGameA, 2, 3, 4}));
  run(427);
  EXPECT_EQ(LitRange(Driver(), 0, 7), (std::vector<int32_t>{kGameA, 4}));
  run(793 - 493);
  EXPECT_EQ(Game().State, 6);
  EXPECT_EQ(Game().Delay, 420);

  std::vector<TSoundEvent> expected = {{2, 7}};
  for (int64_t press = 0; press < 16; ++press) {
    expected.push_back({4 + 2 * press, 6});
  }
  expected.insert(expected.end(), {{36, 7}, {66, 7}, {493, 1}, {593, 1}, {693, 1}, {793, 8}});
  EXPECT_EQ(sounds, expected);

  // The first drive step: the three lanes, then the scenery.
  random_.Expect(3, 1, 4);
  EXPECT_TRUE(Driver().Run(41).empty());
  EXPECT_EQ(Driver().Step(), 2);
  EXPECT_EQ(Game().Delay, 320);
  EXPECT_EQ(random_.Pending(), 0u);
  // Posts need no draw: a post enters the first row.
  EXPECT_EQ(Game().PostRows, (std::array<uint8_t, 2>{1, 1}));
  EXPECT_TRUE(Lit(kPosts) && Lit(kPosts + 6));
  EXPECT_TRUE(Lit(kDrivingCar + 2));
}

TEST_F(AutoslalomEngineTest, StepDelayFollowsModeScoreAndSpeedLevel) {
  struct TCase {
    int32_t GameB;
    int32_t Score;
    int32_t Level;
    int32_t StepDelay;
  };
  const TCase cases[] = {{0, 0, 0, 320},    {1, 0, 0, 300},  {0, 19, 0, 320},  {0, 20, 0, 319},
                         {0, 1000, 3, 255}, {0, 0, 15, 245}, {1, 2999, 15, 76}};
  for (const TCase& c : cases) {
    Game().GameB = c.GameB;
    Game().Score = c.Score;
    Game().SpeedLevel = c.Level;
    EXPECT_EQ(Game().StepDelay(), c.StepDelay) << c.Score;
  }
}

TEST_F(AutoslalomEngineTest, ObstacleLeavingRowFiveCrashesInTheCarsLaneElsePasses) {
  struct TCase {
    std::array<uint8_t, 3> Rows;
    uint8_t Lane;
    std::array<int32_t, 3> Draws;  // Random(3) of lanes 0, 1, 2
    int32_t State;
    SoundNumber Sound;
    int32_t Delay;
    std::array<uint8_t, 3> RowsAfter;
  };
  const TCase cases[] = {
      {{0x20, 0, 0}, 0, {1, 1, 1}, 13, kNoSound, 0, {0, 0, 0}},
      {{0x20, 0, 0}, 1, {1, 1, 1}, 12, 2, 60, {0, 0, 0}},
      {{0x20, 0x20, 0}, 2, {1, 1, 1}, 12, 2, 60, {0, 0, 0}},
      {{0x20, 0, 0x20}, 0, {1, 1, 1}, 13, kNoSound, 0, {0, 0, 0}},
      {{0x10, 0x01, 0}, 0, {0, 2, 0}, 6, 2, 320, {0x21, 0x02, 0x01}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.State);
    Driver().Recreate();
    EnterDrive();
    Game().LaneRows = c.Rows;
    Game().Lane = c.Lane;
    for (const int32_t draw : c.Draws) {
      random_.Expect(3, draw);
    }
    random_.Expect(3, 1);  // scenery
    EXPECT_EQ(DriveStep(), c.Sound);
    EXPECT_EQ(Game().State, c.State);
    EXPECT_EQ(Game().Delay, c.Delay);
    EXPECT_EQ(Game().LaneRows, c.RowsAfter);
    EXPECT_EQ(random_.Pending(), 0u);
    for (int32_t lane = 0; lane < 3; ++lane) {
      for (int32_t row = 0; row < 6; ++row) {
        EXPECT_EQ(Lit(kLanes + 6 * lane + row), ((c.RowsAfter[lane] >> row) & 1) != 0);
      }
    }
  }
}

TEST_F(AutoslalomEngineTest, PassScoresOnceAfterSixtyMilliseconds) {
  EnterDrive();
  Game().LaneRows = {0x20, 0x20, 0};
  Game().Lane = 2;
  random_.Expect(3, 1, 4);
  DriveStep();
  EXPECT_TRUE(Driver().Run(5).empty());
  EXPECT_EQ(Driver().Step(), 5);
  EXPECT_EQ(Game().Score, 1);
  EXPECT_EQ(Display(), "1");
  EXPECT_EQ(Game().State, 6);
  EXPECT_EQ(Game().Delay, 340);
}

TEST_F(AutoslalomEngineTest, LaneAtTheDriveStepDecidesAndChangesDuringTheWaitCount) {
  EnterDrive();
  Game().LaneRows = {0, 0, 0x20};
  random_.Expect(3, 1, 4);
  Driver().Step(kKeyLeft);
  EXPECT_EQ(Game().Lane, 1);
  EXPECT_TRUE(Lit(kCar + 1) && Lit(kDrivingCar + 1));
  EXPECT_FALSE(Lit(kCar + 2));
  DriveStep();
  EXPECT_EQ(Game().State, 12);

  // A press in the tick of the drive step itself counts for it.
  Driver().Recreate();
  EnterDrive();
  Game().LaneRows = {0, 0, 0x20};
  random_.Expect(3, 1, 4);
  DriveStep(kKeyDownLeft);
  EXPECT_EQ(Game().State, 12);
}

TEST_F(AutoslalomEngineTest, SteeringTakesNewPressesAndHeldUpperKeysBlockIt) {
  EnterDrive();
  Game().Delay = 100000;  // no drive step during this test
  Driver().Step(kKeyLeft);
  EXPECT_EQ(Game().Lane, 1);
  Driver().Run(5, kKeyLeft);
  EXPECT_EQ(Game().Lane, 1);
  // Left still held from its move: Right is read as a new press.
  Driver().Step(kKeyLeft | kKeyRight);
  EXPECT_EQ(Game().Lane, 2);
  Driver().Step(kKeyRight);
  Driver().Step();
  Driver().Step(kKeyRight);  // at the edge nothing changes
  EXPECT_EQ(Game().Lane, 2);
  Driver().Step();
  // A held Up-Left or Up-Right keeps Left and Right from being read.
  Driver().Run(3, kKeyUpLeft | kKeyLeft);
  Driver().Run(3, kKeyUpRight | kKeyDownLeft);
  EXPECT_EQ(Game().Lane, 2);
  EXPECT_EQ(Game().SpeedLevel, 0);
  // Left was never read while held, so it now counts as pressed.
  Driver().Step(kKeyLeft);
  EXPECT_EQ(Game().Lane, 1);
  Driver().Step();
  Driver().Step(kKeyDownLeft);
  EXPECT_EQ(Game().Lane, 0);
  Driver().Step();
  Driver().Step(kKeyLeft);
  EXPECT_EQ(Game().Lane, 0);
  // Game, Time and Alarm do nothing while driving.
  for (const TGameKeys key : {kKeyGameB, kKeyTime, kKeyAlarm}) {
    Driver().Run(5, key);
    EXPECT_EQ(Game().State, 6);
    EXPECT_EQ(Game().GameB, 0);
  }
}

TEST_F(AutoslalomEngineTest, FullRowRuleRemovesOneNewObstacleAfterSceneryAndPosts) {
  EnterDrive();
  Game().SceneryRows = 0x01;
  // Lanes, then the scenery (its Random(5)), then the full row.
  random_.Expect(3, 0, 3).Expect(5, 2).Expect(3, 1);
  DriveStep();
  EXPECT_EQ(Game().LaneRows, (std::array<uint8_t, 3>{1, 0, 1}));
  EXPECT_EQ(Game().SceneryRows, 0x03);
  EXPECT_TRUE(Lit(kScenery) && Lit(kScenery + 1));
  EXPECT_FALSE(Lit(kLanes + 6));
}

TEST_F(AutoslalomEngineTest, SceneryAndPostRowsFollowTheirRules) {
  struct TCase {
    uint8_t Before;
    int32_t DrawN;  // 0: no draw
    int32_t Value;
    uint8_t After;
  };
  const TCase cases[] = {
      {0x00, 3, 0, 0x01}, {0x00, 3, 2, 0x00}, {0x08, 3, 0, 0x11}, {0x20, 3, 1, 0x00},
      {0x01, 5, 0, 0x02}, {0x01, 5, 4, 0x03}, {0x11, 2, 1, 0x23}, {0x11, 2, 0, 0x22},
      {0x3F, 2, 1, 0x3F}, {0x02, 0, 0, 0x04}, {0x06, 0, 0, 0x0C}, {0x05, 5, 1, 0x0B},
  };
  for (const TCase& c : cases) {
    Game().SceneryRows = c.Before;
    if (c.DrawN != 0) {
      random_.Expect(c.DrawN, c.Value);
    }
    Game().ShiftScenery();
    EXPECT_EQ(Game().SceneryRows, c.After) << static_cast<int32_t>(c.Before);
    EXPECT_EQ(random_.Pending(), 0u);
  }
  // A post enters every third step.
  Game().PostRows = {0, 0x09};
  std::vector<uint8_t> posts;
  for (int32_t i = 0; i < 7; ++i) {
    Game().ShiftPosts(0);
    posts.push_back(Game().PostRows[0]);
  }
  EXPECT_EQ(posts, (std::vector<uint8_t>{0x01, 0x02, 0x04, 0x09, 0x12, 0x24, 0x09}));
  EXPECT_EQ(Game().PostRows[1], 0x09);
  EXPECT_EQ(random_.Calls().size(), 10u);
}

TEST_F(AutoslalomEngineTest, CrashCountsAndANewCarFollowsThenTheThirdEndsTheGame) {
  EnterDrive();
  Game().LaneRows = {0, 0, 0x20};
  Game().PostRows = {0x04, 0x04};
  random_.Expect(3, 1, 4);
  DriveStep();
  ASSERT_EQ(Game().State, 13);
  // The crash keeps the last drive picture.
  EXPECT_TRUE(Lit(kCar + 2));
  EXPECT_TRUE(Lit(kPosts + 3));
  EXPECT_EQ(Driver().Step(), 4);
  EXPECT_EQ(Game().Misses, 1);
  EXPECT_EQ(Game().State, 7);
  EXPECT_TRUE(Lit(kPosts + 3));
  EXPECT_TRUE(Driver().Run(61).empty());
  EXPECT_EQ(Driver().Step(), 7);
  EXPECT_EQ(LitRange(Driver(), 0, 7), (std::vector<int32_t>{kGameA, 3, 4}));
  EXPECT_EQ(Game().PostRows, (std::array<uint8_t, 2>{0, 0}));
  EXPECT_EQ(Game().Lane, 2);

  // The third crash: the best score rises, game over after 600 ms.
  ASSERT_GT(Driver().RunUntil([&] { return Game().State == 6; }, 1000), 0);
  Game().Misses = 2;
  Game().Score = 57;
  Game().BestScoreA = 40;
  Game().BestScoreB = 90;
  Game().LaneRows = {0, 0, 0x20};
  random_.Expect(3, 1, 4);
  DriveStep();
  EXPECT_EQ(Driver().Step(), 4);
  EXPECT_EQ(Game().State, 14);
  EXPECT_EQ(Game().BestScoreA, 57);
  EXPECT_EQ(Game().BestScoreB, 90);
  EXPECT_TRUE(Driver().Run(59).empty());
  EXPECT_EQ(Driver().Step(), 3);
  EXPECT_EQ(Game().State, 20);
  EXPECT_EQ(Game().Delay, 180000);
  EXPECT_EQ(Display(), "57");
  EXPECT_TRUE(Lit(kCar + 2));
  EXPECT_FALSE(Lit(kDrivingCar + 2));

  // The car still moves in game over; then the demonstration returns.
  Driver().Step(kKeyLeft);
  EXPECT_EQ(Game().Lane, 1);
  EXPECT_TRUE(Lit(kCar + 1));
  Driver().Run(18000 - 1);
  EXPECT_EQ(Game().State, 21);
  Driver().Step();
  EXPECT_EQ(Game().State, 1);
  EXPECT_EQ(Game().LaneRows, (std::array<uint8_t, 3>{0, 0, 0}));
  random_.Expect(3, 0).Expect(4, 1, 3).Expect(3, 1);
  Driver().Step();
  EXPECT_EQ(Game().Lane, 0);
  EXPECT_EQ(Display(), "12:03");
}

TEST_F(AutoslalomEngineTest, GameKeyInGameOverStartsAgain) {
  EnterDrive();
  Game().Misses = 2;
  Game().LaneRows = {0, 0, 0x20};
  random_.Expect(3, 1, 4);
  DriveStep();
  Driver().Run(61);
  ASSERT_EQ(Game().State, 20);
  EXPECT_EQ(Driver().Step(kKeyGameB), 7);
  EXPECT_EQ(Game().State, 4);
  Driver().Step();
  EXPECT_EQ(Game().Misses, 0);
  EXPECT_EQ(Game().GameB, 1);
}

TEST_F(AutoslalomEngineTest, BonusAtItsScoresClearsTheLanesAndForgivesCrashes) {
  struct TCase {
    int32_t Before;
    int32_t Misses;
    const char* Shown;
    int32_t BestA;
  };
  const TCase cases[] = {{199, 0, "200", 0}, {499, 2, "500", 0}, {2999, 1, "0", 2999}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Before);
    Driver().Recreate();
    EnterDrive();
    Game().Score = c.Before;
    Game().Misses = c.Misses;
    Game().LaneRows = {0x20, 0x08, 0x02};
    Game().SceneryRows = 0x04;
    Game().Lane = 1;
    random_.Expect(3, 1, 3);  // the scenery item moves on without a draw
    DriveStep();
    Driver().Run(5);
    EXPECT_EQ(Driver().Step(), 5);
    EXPECT_EQ(Display(), c.Shown);
    EXPECT_EQ(Game().State, 15);
    EXPECT_EQ(Game().BestScoreA, c.BestA);
    EXPECT_EQ(Game().LaneRows, (std::array<uint8_t, 3>{0, 0, 0}));
    const int32_t wait = (Game().StepDelay() + 20 + 9) / 10;

    // Five steps 500 ms apart: the digits blink and the lanes go dark.
    std::vector<TSoundEvent> sounds;
    std::vector<std::string> shown;
    for (int64_t tick = 1; tick <= wait + 4 * 50; ++tick) {
      if (Driver().Step() != kNoSound) {
        sounds.push_back({tick, Driver().LastSound()});
        shown.push_back(Display());
        EXPECT_TRUE(LitRange(Driver(), kLanes, kLanes + 17).empty());
        EXPECT_TRUE(Lit(kScenery + 3));
      }
    }
    EXPECT_EQ(sounds,
              (std::vector<TSoundEvent>{
                  {wait, 8}, {wait + 50, 8}, {wait + 100, 8}, {wait + 150, 8}, {wait + 200, 8}}));
    EXPECT_EQ(shown, (std::vector<std::string>{"", c.Shown, "", c.Shown, ""}));
    EXPECT_EQ(Game().Misses, 0);
    EXPECT_EQ(Game().State, 6);
    EXPECT_EQ(Game().Delay, 500);
  }
}

TEST_F(AutoslalomEngineTest, DemonstrationPutsTheCarInAFreeLaneThenMovesTheRoad) {
  EnterDemo();
  Game().LaneRows = {0x20, 0x20, 0};
  Game().SceneryRows = 0x01;
  // The car draws until a free lane comes; lanes, full row, then scenery.
  random_.Expect(3, 0).Expect(3, 1).Expect(3, 2).Expect(4, 0, 3).Expect(3, 1).Expect(5, 1);
  EXPECT_EQ(Driver().Step(), kNoSound);
  EXPECT_EQ(random_.Pending(), 0u);
  EXPECT_EQ(Game().Lane, 2);
  EXPECT_EQ(Game().LaneRows, (std::array<uint8_t, 3>{1, 0, 1}));
  EXPECT_EQ(Game().SceneryRows, 0x03);
  EXPECT_EQ(Game().PostRows, (std::array<uint8_t, 2>{1, 1}));
  EXPECT_TRUE(Lit(kCar + 2) && Lit(kDrivingCar + 2));
  EXPECT_EQ(Display(), "12:00");
  EXPECT_EQ(Game().Delay, 1000);

  // With every lane blocked beside the car it stays where it is.
  Game().LaneRows = {0x20, 0x20, 0x20};
  Game().SceneryRows = 0;
  random_.Expect(4, 1, 3).Expect(3, 1);
  Driver().Run(100);
  EXPECT_EQ(Game().Lane, 2);
  EXPECT_EQ(Game().LaneRows, (std::array<uint8_t, 3>{0, 0, 0}));
}

TEST_F(AutoslalomEngineTest, AlarmRingsInTheClockAndKeepsQuietInTheNewCarPicture) {
  TCheckedRandom random(99, {2, 3, 4, 5});
  Driver().Step();
  Driver().Step(kKeyAlarm);
  Driver().Step();
  EXPECT_EQ(Game().AlarmState, 1);
  Driver().Step(kKeyTime);
  Driver().Run(2);
  ASSERT_EQ(Game().State, 1);
  Driver().SetTime(6, 0);
  int32_t rings = 0;
  bool bellOn = false;
  bool bellOff = false;
  for (int32_t i = 0; i < 1000; ++i) {
    rings += Driver().Step() == 1 ? 1 : 0;
    if (i > 0) {
      bellOn = bellOn || Lit(kBell);
      bellOff = bellOff || !Lit(kBell);
    }
  }
  // From the tick after the ringing starts, then once a second.
  EXPECT_EQ(rings, 11);
  EXPECT_TRUE(bellOn && bellOff);

  // A Game key silences it; in the new-car picture it makes no sound.
  Driver().Step(kKeyGameA);
  EXPECT_EQ(Game().AlarmState, 4);
  Driver().Step(kKeyUpRight);
  Driver().Step();
  ASSERT_EQ(Game().State, 7);
  Game().AlarmState = 1;
  Game().Delay = 100000;
  EXPECT_TRUE(Driver().Run(300).empty());
  EXPECT_GE(Game().AlarmState, 2);
}

TEST(AutoslalomAutoplay, DecisionTableCoversEveryRowPatternAndLane) {
  constexpr TGameKeys L = kKeyDownLeft;
  constexpr TGameKeys R = kKeyDownRight;
  // By m = lane 0 + 2 lane 1 + 4 lane 2 (obstacles in row 5): the key for the
  // car in lane 0, 1, 2.
  const std::array<std::array<TGameKeys, 3>, 8> table = {{
      {0, 0, 0},  // none
      {R, 0, 0},  // lane 0
      {0, R, 0},  // lane 1
      {R, R, 0},  // lanes 0 and 1
      {0, 0, L},  // lane 2
      {R, 0, L},  // lanes 0 and 2
      {0, L, L},  // lanes 1 and 2
      {0, 0, 0},  // all
  }};
  for (int32_t m = 0; m < 8; ++m) {
    // Only row 5 counts: other rows are filled in to show it.
    const std::array<uint8_t, 3> rows = {
        static_cast<uint8_t>((m & 1) != 0 ? 0x3F : 0x1F),
        static_cast<uint8_t>((m & 2) != 0 ? 0x21 : 0x10),
        static_cast<uint8_t>((m & 4) != 0 ? 0x20 : 0x0F),
    };
    for (uint8_t lane = 0; lane < 3; ++lane) {
      EXPECT_EQ(AutoslalomDecision(rows, lane), table[static_cast<size_t>(m)][lane])
          << "m " << m << " lane " << static_cast<int32_t>(lane);
    }
  }
}

TEST_F(AutoslalomEngineTest, AutoplayHoldsEachDecisionForTheFirstHalfOfItsWindow) {
  struct TCase {
    int32_t GameB;
    int32_t Score;
    int32_t Level;
    std::vector<bool> Pressed;  // one decision window, from the deciding call
  };
  const std::vector<bool> slow = {true,  true,  true,  true,  true,  true,  true,  true,
                                  false, false, false, false, false, false, false, false};
  const TCase cases[] = {
      {0, 0, 0, slow},                            // P 320: countdown 160
      {1, 2999, 15, {true, true, false, false}},  // P 76: countdown 38
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Score);
    Driver().Recreate();
    AutoslalomAutoplayMemory = {};
    EnterDrive();
    Game().GameB = c.GameB;
    Game().Score = c.Score;
    Game().SpeedLevel = c.Level;
    Game().LaneRows = {0, 0, 0x20};
    for (int32_t window = 0; window < 3; ++window) {
      for (size_t call = 0; call < c.Pressed.size(); ++call) {
        EXPECT_EQ(Autoplay(), c.Pressed[call] ? kKeyDownLeft : 0u) << window << " " << call;
      }
    }
    EXPECT_EQ(AutoslalomAutoplayMemory.AutoplayKeys, kKeyDownLeft);
  }
}

TEST_F(AutoslalomEngineTest, AutoplayDecidesOnlyWhileDrivingAndKeepsItsVariables) {
  // Outside State 6 a decision presses nothing.
  EnterDemo();
  Game().LaneRows = {0, 0, 0x20};
  for (int32_t call = 0; call < 100; ++call) {
    EXPECT_EQ(Autoplay(), 0u);
  }
  EXPECT_EQ(AutoslalomAutoplayMemory.AutoplayKeys, 0u);

  // The countdown goes on across a new session.
  AutoslalomAutoplayMemory = {};
  Driver().Recreate();
  EnterDrive();
  Game().LaneRows = {0x20, 0, 0};
  Game().Lane = 0;
  EXPECT_EQ(Autoplay(), kKeyDownRight);
  EXPECT_EQ(Autoplay(), kKeyDownRight);
  EXPECT_EQ(AutoslalomAutoplayMemory.AutoplayCountdown, 150);
  Driver().Recreate();
  EXPECT_EQ(Autoplay(), kKeyDownRight);
  EXPECT_EQ(AutoslalomAutoplayMemory.AutoplayCountdown, 140);
  // Without an engine it presses nothing and keeps its count.
  Driver().Procs().Destroy();
  EXPECT_EQ(Autoplay(), 0u);
  EXPECT_EQ(AutoslalomAutoplayMemory.AutoplayCountdown, 140);
  Driver().Procs().Create();
}

TEST_F(AutoslalomEngineTest, LongAutomaticGameScores) {
  TCheckedRandom random(2026, {2, 3, 4, 5});
  EnterDrive();
  // A decision that falls into the 60 ms after a pass presses nothing, so
  // the automatic player does crash now and then, but seldom.
  int32_t highest = 0;
  int32_t crashes = 0;
  for (int64_t step = 0; step < 300000 && Game().State != 20; ++step) {
    crashes += Driver().Step(Autoplay()) == 4 ? 1 : 0;
    highest = std::max(highest, Game().Score);
  }
  // Fifty minutes at the top speed of Game A: the score wraps past 2999.
  EXPECT_GE(highest, 2900);
  EXPECT_EQ(Game().BestScoreA, 2999);
  EXPECT_LE(crashes, 3);
}

// Long runs with random keys: every byte, digit and field stays in range.
TEST(AutoslalomLongRun, KeepsItsInvariants) {
  AutoslalomAutoplayMemory = {};
  TCheckedRandom random(20261231, {2, 3, 4, 5});
  TModuleDriver driver(u"IM23_Autoslalom", kAutoslalomSegmentCount + 6);
  TAutoslalomGame& game = *EngineInstance<TAutoslalomGame>;
  std::mt19937 keys(4711);
  const TGameKeys choices[] = {0,
                               0,
                               0,
                               0,
                               kKeyLeft,
                               kKeyRight,
                               kKeyUpLeft,
                               kKeyUpRight,
                               kKeyDownLeft,
                               kKeyDownRight,
                               kKeyUpRight,
                               kKeyGameA,
                               kKeyGameB,
                               kKeyTime,
                               kKeyAlarm,
                               1u << 7};
  TGameKeys mask = 0;
  int64_t holdFor = 0;
  bool autoplay = false;
  std::set<int32_t> statesSeen;
  for (int64_t step = 0; step < 400000; ++step) {
    if (holdFor-- <= 0) {
      mask = choices[keys() % std::size(choices)];
      holdFor = static_cast<int64_t>(keys() % 40);
      if (keys() % 20000 == 0) {
        mask = kKeyReset;
      }
      if (keys() % 200 == 0) {
        autoplay = !autoplay;
      }
    }
    if (keys() % 50000 == 0) {
      driver.SetTime(static_cast<int32_t>(keys() % 30) - 3, static_cast<int32_t>(keys() % 70) - 5);
    }
    if (keys() % 30000 == 0) {
      driver.ClearMisses();
    }
    TGameKeys stepKeys = mask;
    if (autoplay) {
      driver.Procs().Autoplay(stepKeys);
      stepKeys |= mask & (kKeyGameA | kKeyGameB | kKeyUpRight);
    }
    const SoundNumber sound = driver.Step(stepKeys);
    ASSERT_TRUE(sound == kNoSound || (sound >= 1 && sound <= 8)) << step;
    const SegmentStates& segments = driver.Segments();
    for (size_t i = 0; i < segments.size(); ++i) {
      if (static_cast<int32_t>(i) < kAutoslalomSegmentCount) {
        ASSERT_LE(segments[i], 1) << step << " segment " << i;
      } else {
        ASSERT_EQ(segments[i], 0) << step << " byte beyond the module's segments";
      }
    }
    for (const TDigitCells& digit : kAutoslalomClockDisplay.Digits) {
      ASSERT_GE(DecodeDigit(segments, digit), 0) << step;
    }
    // The leading digit is blank, a 1 or a 2.
    const int32_t leading = segments[15] * 4 + segments[68] * 2 + segments[69];
    ASSERT_TRUE(leading == 0 || leading == 3 || leading == 6) << step;
    ASSERT_TRUE(game.State >= 0 && game.State <= 21) << step;
    statesSeen.insert(game.State);
    ASSERT_LE(game.AlarmState, 4);
    ASSERT_LE(game.Lane, 2);
    for (const uint8_t rows : game.LaneRows) {
      ASSERT_EQ(rows & ~kAutoslalomRowMask, 0) << step;
    }
    ASSERT_FALSE((game.LaneRows[0] & game.LaneRows[1] & game.LaneRows[2] & 1) != 0) << step;
    ASSERT_EQ(game.PostRows[0] & ~kAutoslalomRowMask, 0);
    ASSERT_EQ(game.SceneryRows & ~kAutoslalomRowMask, 0);
    ASSERT_TRUE(game.SpeedLevel >= 0 && game.SpeedLevel <= 15);
    ASSERT_TRUE(game.Misses >= 0 && game.Misses <= 3);
    ASSERT_TRUE(game.Score >= 0 && game.Score < 3000);
    ASSERT_TRUE(game.BestScoreA >= 0 && game.BestScoreA < 3000);
    ASSERT_TRUE(game.BestScoreB >= 0 && game.BestScoreB < 3000);
    ASSERT_TRUE(game.Hour >= 0 && game.Hour <= 23 && game.Minute >= 0 && game.Minute <= 59);
    ASSERT_TRUE(game.MilliSecond >= 0 && game.MilliSecond < 60000);
  }
  for (const int32_t state : {1, 4, 6, 8, 12, 13, 20}) {
    EXPECT_EQ(statesSeen.count(state), 1u) << state;
  }
  EXPECT_GT(random.Draws(), 10000);
}

TEST(AutoslalomSegmentMap, NamesEverySegmentAndPlacesTheLanes) {
  std::set<std::string_view> names;
  for (const TSegmentInfo& info : kAutoslalomSegmentMap) {
    EXPECT_FALSE(info.Name.empty());
    EXPECT_FALSE(info.Group.empty());
    names.insert(info.Name);
  }
  EXPECT_EQ(names.size(), kAutoslalomSegmentMap.size());
  for (int32_t lane = 0; lane < 3; ++lane) {
    EXPECT_EQ(kAutoslalomSegmentMap[static_cast<size_t>(kCar + lane)].Column, lane);
    for (int32_t row = 0; row < 6; ++row) {
      const TSegmentInfo& info =
          kAutoslalomSegmentMap[static_cast<size_t>(kLanes + 6 * lane + row)];
      EXPECT_EQ(info.Group, "lane " + std::to_string(lane));
      EXPECT_EQ(info.Column, lane);
      EXPECT_EQ(info.Order, row);
      EXPECT_EQ(info.Row, row / 2);  // far rows at the top
    }
  }
  for (size_t digit = 0; digit < kAutoslalomClockDisplay.Digits.size(); ++digit) {
    for (size_t cell = 0; cell < 7; ++cell) {
      const TSegmentInfo& info =
          kAutoslalomSegmentMap[static_cast<size_t>(kAutoslalomClockDisplay.Digits[digit][cell])];
      EXPECT_EQ(info.Group, "digit " + std::to_string(digit + 1));
      EXPECT_EQ(info.Order, static_cast<int8_t>(cell));
    }
  }
  for (const int16_t segment :
       {kAutoslalomLeadingTwo, kAutoslalomLeadingBoth, kAutoslalomLeadingOne}) {
    EXPECT_EQ(kAutoslalomSegmentMap[static_cast<size_t>(segment)].Group, "leading digit");
  }
}
