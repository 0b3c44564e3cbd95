// The egg engine driven through its modules, as the play screen drives it:
// the clock and alarm, play in both games, misses, bonus, game over and long
// seeded runs.
#include "games/egg_engine.h"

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

// Segments named by the tests.
constexpr int32_t kArmsLowerLeft = 1;
constexpr int32_t kBell = 5;
constexpr int32_t kBellRinging = 6;
constexpr int32_t kRingMark = 7;
constexpr int32_t kRingMarkRinging = 8;
constexpr int32_t kMissMark1 = 9;
constexpr int32_t kMissMark2 = 10;
constexpr int32_t kMissMark3 = 11;
constexpr int32_t kLeftFrame1 = 12;
constexpr int32_t kRightFrame1 = 16;
constexpr int32_t kGameA = 41;
constexpr int32_t kGameB = 42;
constexpr int32_t kHalfMissFigure = 45;
constexpr int32_t kBodyLeft = 67;
constexpr int32_t kFallenEggLeft = 69;
constexpr int32_t kFallenEggRight = 70;
constexpr int32_t kMissPictureLeft = 71;
constexpr int32_t kMissPictureRight = 72;
constexpr int32_t kMissMarkCopy = 73;

struct TModuleCase {
  std::u16string Name;
  int32_t Segments;
};

class EggEngineTest : public ::testing::Test {
 protected:
  EggEngineTest() { Bind(u"EG26_Egg", 74); }

  void Bind(const std::u16string& module, int32_t segments) {
    // The modules share one engine instance: the old one goes first.
    driver_.reset();
    driver_ = std::make_unique<TModuleDriver>(module, segments);
  }

  TModuleDriver& Driver() { return *driver_; }
  TEggGame& Egg() { return *EngineInstance<TEggGame>; }
  std::string Display() { return DecodeDisplay(driver_->Segments(), kEggClockDisplay); }
  bool Lit(int32_t segment) { return driver_->Lit(segment); }

  // From a fresh module to the first tick of play (State 7, first play step
  // 25 ticks later).
  void EnterPlay(TGameKeys gameKey = kKeyGameA) {
    Driver().Step();
    Driver().Step(gameKey);
    Driver().Step();
    ASSERT_EQ(Egg().State, 7);
  }

  // Runs the next play step now.
  SoundNumber PlayStep(TGameKeys keys = 0) {
    Egg().Delay = 10;
    return Driver().Step(keys);
  }

  // Press Time for one step in an idle state; the clock then runs (State 1).
  // Draws one Random(4) for the catcher, which the caller scripts.
  void EnterClock() {
    Driver().Step(kKeyTime);
    Driver().Step();
    Driver().Step();
    ASSERT_EQ(Egg().State, 1);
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

}  // namespace

TEST_F(EggEngineTest, FirstStepLightsEveryFigureAndShowsMidnight) {
  for (const TModuleCase& module :
       {TModuleCase{u"EG26_Egg", 74}, {u"IM02_JustYouWait", 74}, {u"IM50_SpaceFlight", 71}}) {
    Bind(module.Name, module.Segments);
    EXPECT_EQ(Driver().Step(), kNoSound);
    // PM and the cells that 2, 0 and 0 leave dark.
    EXPECT_EQ(Driver().LitSegments(), AllBut(module.Segments, {44, 48, 51, 59, 66}));
    EXPECT_EQ(Display(), "12:00 AM");
    EXPECT_EQ(Egg().State, 0);
  }
}

TEST_F(EggEngineTest, ClockStandsWhileTheDiagonalsSetItFourStepsASecond) {
  Driver().Step();
  Driver().Run(25 * 59, kKeyUpRight);
  EXPECT_EQ(Display(), "12:59 AM");
  Driver().Run(25, kKeyDownRight);
  EXPECT_EQ(Display(), "1:00 AM");
  Driver().Run(25 * 11, kKeyUpLeft);
  EXPECT_EQ(Display(), "12:00 PM");
  // Left and right hand together step both.
  Driver().Run(25, kKeyDownLeft | kKeyUpRight);
  EXPECT_EQ(Display(), "1:01 PM");
  EXPECT_EQ(Egg().MilliSecond, 0);
  // A tap between two setting steps is lost.
  Driver().Run(10);
  Driver().Run(10, kKeyUpRight);
  Driver().Run(5);
  EXPECT_EQ(Display(), "1:01 PM");
}

TEST_F(EggEngineTest, ShowsTwelveHourTimeAndClampsSetTime) {
  struct TCase {
    int32_t Hour;
    int32_t Minute;
    const char* Shown;
  };
  const TCase cases[] = {{0, 0, "12:00 AM"},   {0, 5, "12:05 AM"},   {9, 30, "9:30 AM"},
                         {11, 59, "11:59 AM"}, {12, 0, "12:00 PM"},  {12, 59, "12:59 PM"},
                         {13, 0, "1:00 PM"},   {23, 59, "11:59 PM"}, {25, -3, "11:00 PM"},
                         {-4, 99, "12:59 AM"}};
  Driver().Step();
  for (const TCase& c : cases) {
    Driver().SetTime(c.Hour, c.Minute);
    Driver().Run(25);
    EXPECT_EQ(Display(), c.Shown) << c.Hour << ":" << c.Minute;
  }
}

TEST_F(EggEngineTest, TimeShowsTheAlarmTimeWhileHeldThenStartsTheClock) {
  random_.Expect(4, 2);
  Driver().Step();
  Driver().Run(9, kKeyTime);
  EXPECT_EQ(Display(), "12:00 PM");  // the alarm time, noon after a reset
  EXPECT_FALSE(Lit(kBell));
  EXPECT_EQ(random_.Pending(), 1u);
  Driver().Run(2);
  EXPECT_EQ(Egg().State, 1);
  EXPECT_EQ(Display(), "12:00 AM");
  EXPECT_TRUE(Lit(kArmsLowerLeft));
  EXPECT_TRUE(Lit(kBodyLeft));
  EXPECT_TRUE(Lit(kHalfMissFigure));

  // The clock has run since the first tick out of State 0 (step 3).
  random_.Otherwise(4, 1);
  Driver().RunUntil([&] { return Egg().Minute == 1; }, 7000);
  EXPECT_EQ(Driver().Steps(), 6002);
}

TEST_F(EggEngineTest, DemonstrationDrawsCatcherTestAndServesInThatOrder) {
  random_.Expect(4, 0);
  Driver().Step();
  EnterClock();
  // An egg waits at the end of chute 0, whose turn it is.
  Egg().Chutes = {16, 0, 0, 0};
  Egg().ChuteTurn = 0;
  // Catcher 3, then the test draw sends it to the waiting egg: caught; then
  // the serve draws begin at the turn chute.
  random_.Expect(4, 3).Expect(4, 1).Expect(4, 0);
  Driver().Run(100);
  EXPECT_EQ(Egg().Catcher, 0);
  EXPECT_EQ(Egg().Chutes, (std::array<uint8_t, 4>{1, 0, 0, 0}));
  EXPECT_EQ(Egg().ChuteTurn, 0);
  EXPECT_EQ(Driver().LastSound(), kNoSound);

  // A draw of 0 keeps the random catcher: the egg now falls on the left.
  Egg().Chutes = {16, 0, 0, 0};
  random_.Expect(4, 1).Expect(4, 0).Expect(4, 1, 4);
  Driver().Run(100);
  EXPECT_EQ(Egg().Catcher, 1);
  EXPECT_EQ(Egg().Chutes, (std::array<uint8_t, 4>{0, 0, 0, 0}));
  EXPECT_TRUE(Lit(kMissPictureLeft));
  EXPECT_TRUE(Lit(kFallenEggLeft));
  // Then the four animation frames, one a second, and the picture goes.
  // The second draw is made also when no egg waits at the turn chute.
  random_.Expect(4, 1).Expect(4, 1).Expect(4, 1, 4);
  for (int32_t frame = 0; frame < 4; ++frame) {
    Driver().Run(100);
    if (frame == 0) {
      EXPECT_EQ(random_.Pending(), 0u);
      random_.Otherwise(4, 1);
    }
    EXPECT_TRUE(Lit(kMissPictureLeft));
    EXPECT_FALSE(Lit(kFallenEggLeft));
    for (int32_t n = 0; n < 4; ++n) {
      EXPECT_EQ(Lit(kLeftFrame1 + n), n == frame) << frame;
    }
  }
  Driver().Run(100);
  EXPECT_FALSE(Lit(kMissPictureLeft));
  EXPECT_FALSE(Lit(kLeftFrame1 + 3));
}

TEST_F(EggEngineTest, AlarmIsSetByTheDiagonalsAndToggledOncePerPress) {
  Driver().Step();
  Driver().Step(kKeyAlarm);
  Driver().Step();
  EXPECT_EQ(Egg().State, 2);
  EXPECT_EQ(Egg().AlarmState, 1);
  EXPECT_EQ(Display(), "12:00 PM");
  EXPECT_TRUE(Lit(kBell));
  Driver().Run(25 * 2, kKeyUpRight);
  Driver().Run(25, kKeyUpLeft);
  EXPECT_EQ(Display(), "1:02 PM");
  // The clock runs while the alarm is set.
  EXPECT_GT(Egg().MilliSecond, 0);
  // A held key toggles once.
  Driver().Run(60, kKeyAlarm);
  Driver().Run(25);
  EXPECT_EQ(Egg().AlarmState, 0);
  EXPECT_FALSE(Lit(kBell));
  Driver().Step(kKeyAlarm);
  EXPECT_EQ(Egg().AlarmState, 1);
}

TEST_F(EggEngineTest, AlarmRingsOnceASecondWithABlinkingBellUntilSilenced) {
  random_.Otherwise(4, 1);
  Driver().Step();
  Driver().Step(kKeyAlarm);
  Driver().Step();
  EnterClock();
  Driver().SetTime(12, 0);

  std::vector<int64_t> soundSteps;
  int32_t bellChanges = 0;
  bool wasRinging = false;
  for (int32_t i = 0; i < 1000; ++i) {
    if (Driver().Step() == 7) {
      soundSteps.push_back(Driver().Steps());
    }
    const bool ringing = Lit(kBellRinging) && Lit(kRingMarkRinging);
    const bool resting = Lit(kBell) && Lit(kRingMark);
    EXPECT_TRUE(Lit(kHalfMissFigure));
    if (i == 0) {
      continue;  // the ringing starts here; its first picture comes next tick
    }
    ASSERT_NE(ringing, resting) << i;
    bellChanges += i > 1 && ringing != wasRinging ? 1 : 0;
    wasRinging = ringing;
  }
  ASSERT_EQ(soundSteps.size(), 10u);
  for (size_t i = 1; i < soundSteps.size(); ++i) {
    EXPECT_EQ(soundSteps[i] - soundSteps[i - 1], 100);
  }
  EXPECT_GE(bellChanges, 19);

  // Time silences it for the rest of the minute; then it is armed again.
  Driver().Step(kKeyTime);
  EXPECT_EQ(Egg().AlarmState, 4);
  const std::vector<TSoundEvent> quiet = Driver().Run(4000);
  EXPECT_TRUE(quiet.empty());
  EXPECT_EQ(Egg().AlarmState, 4);
  Driver().RunUntil([&] { return Egg().Minute == 1; }, 6000);
  Driver().Step();
  EXPECT_EQ(Egg().AlarmState, 1);

  // Ringing again, Alarm switches it off and opens the alarm setting.
  Driver().SetTime(12, 0);
  Driver().Run(150);
  EXPECT_GE(Egg().AlarmState, 2);
  Driver().Step(kKeyAlarm);
  EXPECT_EQ(Egg().AlarmState, 0);
  EXPECT_EQ(Egg().State, 2);
}

TEST_F(EggEngineTest, SystemTimeKeepsASilencedAlarmSilentAcrossTheEnginesMinute) {
  random_.Otherwise(4, 1);
  Driver().Step();
  Driver().Step(kKeyAlarm);
  Driver().Step();
  EnterClock();
  Driver().SetTime(12, 0);
  Driver().Run(200);
  Driver().Step(kKeyTime);
  ASSERT_EQ(Egg().AlarmState, 4);
  // The play screen sets the time before every step; the engine's own
  // milliseconds never reach a minute of their own.
  for (int32_t i = 0; i < 7000; ++i) {
    Driver().SetTime(12, 0);
    ASSERT_EQ(Driver().Step(), kNoSound) << i;
    ASSERT_EQ(Egg().AlarmState, 4) << i;
  }
}

TEST_F(EggEngineTest, AlarmDoesNotRingInClockSettingAndIsQuietDuringPlay) {
  Driver().Step();
  Egg().AlarmState = 1;
  Driver().SetTime(12, 0);
  EXPECT_TRUE(Driver().Run(500).empty());
  EXPECT_EQ(Egg().AlarmState, 1);

  // In play the alarm rings without its sound, the bell still blinks.
  random_.Otherwise(4, 1);
  Driver().Step(kKeyGameA);
  Driver().Step();
  ASSERT_EQ(Egg().State, 7);
  bool ringing = false;
  bool resting = false;
  for (int32_t i = 0; i < 1000; ++i) {
    ASSERT_NE(Driver().Step(), 7);
    ringing = ringing || Lit(kBellRinging);
    resting = resting || Lit(kRingMark);
  }
  EXPECT_TRUE(ringing);
  EXPECT_TRUE(resting);
}

TEST_F(EggEngineTest, GameKeyHeldShowsTheBestScoreOfItsGame) {
  Driver().Step();
  Egg().BestScoreB = 42;
  Egg().Catcher = 3;
  Driver().Run(30, kKeyGameB);
  EXPECT_EQ(Egg().State, 4);
  EXPECT_EQ(Display(), "42");
  EXPECT_TRUE(Lit(kGameB));
  EXPECT_FALSE(Lit(kGameA));
  Driver().Step();
  EXPECT_EQ(Egg().State, 7);
  EXPECT_EQ(Egg().GameB, 1);
  EXPECT_EQ(Egg().Catcher, 3);  // kept from before the game
  // The first play step comes 25 ticks later.
  random_.Expect(4, 1, 4);
  Driver().Run(24);
  EXPECT_EQ(random_.Pending(), 4u);
  Driver().Step();
  EXPECT_EQ(random_.Pending(), 0u);
}

TEST_F(EggEngineTest, EachPlayStepMovesOnlyTheChuteWhoseTurnItIs) {
  EnterPlay();
  Egg().Chutes = {1, 0, 1, 0};
  Egg().ChuteTurn = 0;
  // Two eggs at score 0 are above the cap: no serve draws at all.
  const std::vector<SoundNumber> sounds = {PlayStep(), PlayStep(), PlayStep()};
  EXPECT_EQ(sounds, (std::vector<SoundNumber>{3, 1, 3}));
  EXPECT_EQ(Egg().Chutes, (std::array<uint8_t, 4>{2, 0, 4, 0}));
  EXPECT_TRUE(Lit(23));  // chute 2, position 3
  EXPECT_FALSE(Lit(22));
  EXPECT_TRUE(Lit(32));  // chute 0, position 2
  EXPECT_FALSE(Lit(31));
}

TEST_F(EggEngineTest, EggCapAndStepDelayFollowTheScore) {
  struct TCase {
    int32_t Score;
    int32_t GameB;
    int32_t Limit;
    int32_t StepDelay;
  };
  const TCase cases[] = {{0, 0, 1, 570},  {4, 0, 1, 570},   {5, 0, 2, 540},   {20, 0, 5, 450},
                         {99, 0, 5, 450}, {100, 0, 1, 568}, {120, 0, 5, 448}, {999, 0, 5, 432},
                         {0, 1, 1, 530},  {999, 1, 5, 392}};
  EnterPlay();
  for (const TCase& c : cases) {
    Egg().Score = c.Score;
    Egg().GameB = c.GameB;
    EXPECT_EQ(Egg().EggLimit(), c.Limit) << c.Score;
    EXPECT_EQ(Egg().StepDelay(), c.StepDelay) << c.Score;
  }
  // Below the cap a serve draws, at the cap it does not.
  Egg().GameB = 1;
  Egg().Score = 20;
  Egg().Chutes = {4, 4, 4, 4};
  Egg().ChuteTurn = 3;
  // Chute 0 moves on and gets a new egg.
  random_.Expect(4, 0);
  EXPECT_EQ(PlayStep(), 1);
  EXPECT_EQ(Egg().Chutes[0], 9);
  // Five eggs: chute 1 moves, nothing is offered.
  EXPECT_EQ(PlayStep(), 2);
  EXPECT_EQ(random_.Calls().size(), 1u);
  Egg().Score = 0;
  Egg().Chutes = {0, 0, 1, 0};
  PlayStep();
  EXPECT_EQ(random_.Calls().size(), 1u);
}

TEST_F(EggEngineTest, GameALeavesOneChuteWithoutEggs) {
  struct TCase {
    int32_t GameB;
    uint8_t Selector;
    std::vector<int32_t> Draws;  // values of the Random(4) draws in serve order 3, 0, 1, 2
    std::array<uint8_t, 4> Chutes;
    SoundNumber Sound;
  };
  const TCase cases[] = {
      {0, 0, {1, 1, 0}, {0, 0, 1, 0}, 3},         // chute 3 skipped without a draw
      {0, 2, {1, 1, 0}, {0, 0, 1, 0}, 3},         // chute 1 skipped
      {0, 3, {1, 1, 1}, {0, 0, 0, 0}, kNoSound},  // chute 0 skipped, nothing served
      {1, 0, {0}, {0, 0, 0, 1}, 4},               // Game B serves every chute
  };
  for (const TCase& c : cases) {
    Bind(u"EG26_Egg", 74);
    EnterPlay(c.GameB == 0 ? kKeyGameA : kKeyGameB);
    Egg().EmptyChuteSelector = c.Selector;
    Egg().ChuteTurn = 3;
    for (const int32_t value : c.Draws) {
      random_.Expect(4, value);
    }
    EXPECT_EQ(PlayStep(), c.Sound);
    EXPECT_EQ(Egg().Chutes, c.Chutes);
    EXPECT_EQ(random_.Pending(), 0u);
  }
}

TEST_F(EggEngineTest, CatchScoresInTheFollowingTickAndAPressCountsInTheStepItself) {
  EnterPlay();
  Egg().Chutes = {16, 0, 0, 0};
  Egg().Catcher = 1;
  Egg().ChuteTurn = 3;
  EXPECT_EQ(PlayStep(kKeyUpLeft), kNoSound);
  EXPECT_EQ(Egg().Catcher, 0);
  EXPECT_EQ(Egg().State, 8);
  EXPECT_EQ(Egg().Chutes[0], 0);
  EXPECT_FALSE(Lit(35));
  EXPECT_EQ(Driver().Step(kKeyUpLeft), 5);
  EXPECT_EQ(Egg().Score, 1);
  EXPECT_EQ(Display(), "1");
  EXPECT_EQ(Egg().State, 7);
  EXPECT_EQ(Egg().Delay, 570);
}

TEST_F(EggEngineTest, HeldDiagonalMovesOnceAndBlocksTheKeysAfterIt) {
  EnterPlay();
  Egg().Catcher = 2;
  Driver().Step(kKeyUpLeft);
  EXPECT_EQ(Egg().Catcher, 0);
  Egg().Catcher = 3;
  Driver().Run(5, kKeyUpLeft);
  EXPECT_EQ(Egg().Catcher, 3);
  Driver().Run(5, kKeyUpLeft | kKeyUpRight);
  EXPECT_EQ(Egg().Catcher, 3);
  Driver().Step();
  Driver().Step(kKeyUpRight | kKeyDownRight);
  EXPECT_EQ(Egg().Catcher, 1);
  // The catcher's picture follows at once.
  EXPECT_TRUE(Lit(4));
  EXPECT_FALSE(Lit(kBodyLeft));
}

TEST_F(EggEngineTest, GameTimeAndAlarmKeysDoNothingDuringPlay) {
  random_.Otherwise(4, 1);
  EnterPlay();
  for (const TGameKeys key : {kKeyGameB, kKeyTime, kKeyAlarm}) {
    Driver().Run(40, key);
    EXPECT_EQ(Egg().State, 7);
    EXPECT_EQ(Egg().GameB, 0);
    EXPECT_EQ(Egg().AlarmState, 0);
  }
}

struct TMissCase {
  std::u16string Module;
  int32_t Segments;
  bool HalfMissFlag;
  int64_t CountedAt;  // ticks after the play step that found the miss
  int32_t Misses;
  int64_t NextRoundAt;
  std::vector<int64_t> FrameTicks;  // ticks of the four animation frames
};

class EggMissTest : public EggEngineTest, public ::testing::WithParamInterface<TMissCase> {};

TEST_P(EggMissTest, MissRunsItsPicturesAndCountsAtItsTick) {
  const TMissCase& c = GetParam();
  Bind(c.Module, c.Segments);
  EnterPlay();
  Egg().Chutes = {0, 16, 0, 0};
  Egg().Catcher = 0;
  Egg().ChuteTurn = 0;
  Egg().HalfMissFlag = c.HalfMissFlag;
  EXPECT_EQ(PlayStep(), 2);
  EXPECT_EQ(Egg().State, 9);
  EXPECT_EQ(Egg().MissSide, false);

  std::vector<TSoundEvent> sounds;
  std::vector<int64_t> frameTicks;
  int64_t countedAt = -1;
  random_.Expect(4, 2);
  for (int64_t tick = 1; tick <= c.NextRoundAt; ++tick) {
    const SoundNumber sound = Driver().Step();
    if (sound != kNoSound) {
      sounds.push_back({tick, sound});
    }
    for (int32_t n = 0; n < 4; ++n) {
      if (Lit(kRightFrame1 + n) && (frameTicks.size() == static_cast<size_t>(n))) {
        frameTicks.push_back(tick);
      }
    }
    if (tick == 1) {
      EXPECT_TRUE(Lit(kFallenEggRight));
      EXPECT_TRUE(Lit(kMissPictureRight) || c.Segments <= kMissPictureRight);
    }
    if (countedAt < 0 && Egg().Misses > 0) {
      countedAt = tick;
      EXPECT_FALSE(Lit(kMissPictureRight));
      EXPECT_FALSE(Lit(kFallenEggRight));
      EXPECT_TRUE(Lit(kMissMark1) || c.Misses == 1);
    }
  }
  EXPECT_EQ(countedAt, c.CountedAt);
  EXPECT_EQ(Egg().Misses, c.Misses);
  EXPECT_EQ(frameTicks, c.FrameTicks);
  std::vector<TSoundEvent> expected = {{1, 6}};
  for (const int64_t tick : c.FrameTicks) {
    expected.push_back({tick, 6});
  }
  EXPECT_EQ(sounds, expected);
  // The new round drew its empty chute and play goes on with empty chutes.
  EXPECT_EQ(Egg().State, 7);
  EXPECT_EQ(Egg().EmptyChuteSelector, 2);
  EXPECT_EQ(Egg().Chutes, (std::array<uint8_t, 4>{0, 0, 0, 0}));
}

INSTANTIATE_TEST_SUITE_P(
    Modules, EggMissTest,
    ::testing::Values(TMissCase{u"EG26_Egg", 74, true, 151, 1, 201, {51, 76, 101, 126}},
                      TMissCase{u"EG26_Egg", 74, false, 101, 2, 151, {}},
                      TMissCase{u"IM02_JustYouWait", 74, true, 151, 1, 201, {51, 76, 101, 126}},
                      TMissCase{u"IM50_SpaceFlight", 71, true, 265, 1, 360, {41, 97, 153, 209}},
                      TMissCase{u"IM50_SpaceFlight", 71, false, 271, 2, 366, {}}));

TEST_F(EggEngineTest, SixHalfMissesEndTheGameAndTheClockReturns) {
  EnterPlay();
  Egg().Score = 37;
  Egg().BestScoreA = 20;
  Egg().BestScoreB = 90;
  Egg().Misses = 5;
  Egg().HalfMissFlag = false;
  Egg().Chutes = {0, 0, 16, 0};
  Egg().Catcher = 0;
  Egg().ChuteTurn = 1;
  PlayStep();
  Driver().Run(101);
  EXPECT_EQ(Egg().Misses, 6);
  EXPECT_EQ(Egg().State, 20);
  EXPECT_EQ(Egg().BestScoreA, 37);
  EXPECT_EQ(Egg().BestScoreB, 90);
  EXPECT_EQ(Display(), "37");
  EXPECT_TRUE(Lit(kMissMark1) && Lit(kMissMark2) && Lit(kMissMark3) && Lit(kMissMarkCopy));
  EXPECT_TRUE(Lit(kGameA));

  // Sound 8 once, in the 151st tick; the catcher still moves; the clock
  // comes back after five minutes.
  const std::vector<TSoundEvent> sounds = Driver().Run(151);
  EXPECT_EQ(sounds, (std::vector<TSoundEvent>{{Driver().Steps(), 8}}));
  Driver().Step(kKeyDownRight);
  EXPECT_EQ(Egg().Catcher, 3);
  Driver().Run(30000 - 153);
  EXPECT_EQ(Egg().State, 20);
  EXPECT_TRUE(Driver().Run(1).empty());
  EXPECT_EQ(Egg().State, 6);
  random_.Expect(4, 1);
  Driver().Step();
  EXPECT_EQ(Egg().State, 1);
  EXPECT_EQ(Egg().Catcher, 1);
  EXPECT_EQ(Display(), "12:05 AM");  // the clock ran through the game
  EXPECT_TRUE(Lit(kHalfMissFigure));
}

TEST_F(EggEngineTest, FullMissFromFiveHalfMissesGivesSixAndGameKeyRestartsAtOnce) {
  EnterPlay();
  Egg().Misses = 5;
  Egg().HalfMissFlag = true;
  Egg().Chutes = {0, 16, 0, 0};
  Egg().ChuteTurn = 0;
  PlayStep();
  Driver().Run(151);
  EXPECT_EQ(Egg().Misses, 6);
  EXPECT_EQ(Egg().State, 20);
  Driver().Step(kKeyGameB);
  EXPECT_EQ(Egg().State, 4);
  Driver().Step();
  EXPECT_EQ(Egg().Misses, 0);
  EXPECT_EQ(Egg().Score, 0);
  EXPECT_EQ(Egg().State, 7);
  EXPECT_EQ(Egg().GameB, 1);
}

TEST_F(EggEngineTest, BonusAtTwoHundredWithMissesBlinksThemAwayAndResumes) {
  EnterPlay();
  Egg().Score = 199;
  Egg().Misses = 2;
  Egg().Chutes = {0, 0, 0, 16};
  Egg().Catcher = 3;
  Egg().ChuteTurn = 2;
  PlayStep();
  EXPECT_EQ(Driver().Step(), 5);
  EXPECT_EQ(Egg().Score, 200);
  EXPECT_EQ(Egg().State, 15);

  // StepDelay at 200 is 566 ms: 57 ticks; then 500 ms per bonus step.
  std::vector<TSoundEvent> sounds;
  std::vector<bool> marks;
  for (int64_t tick = 1; tick <= 57 + 4 * 50; ++tick) {
    if (Driver().Step() != kNoSound) {
      sounds.push_back({tick, Driver().LastSound()});
      marks.push_back(Lit(kMissMark1));
    }
  }
  EXPECT_EQ(sounds, (std::vector<TSoundEvent>{{57, 6}, {107, 6}, {157, 6}, {207, 6}, {257, 6}}));
  EXPECT_EQ(marks, (std::vector<bool>{false, true, false, true, false}));
  EXPECT_EQ(Egg().Misses, 0);
  EXPECT_EQ(Egg().State, 7);
  EXPECT_EQ(Egg().Delay, 500);

  // Without misses there is no bonus.
  Egg().Score = 499;
  Egg().Chutes = {0, 0, 0, 16};
  Egg().ChuteTurn = 2;
  PlayStep();
  Driver().Step();
  EXPECT_EQ(Egg().Score, 500);
  EXPECT_EQ(Egg().State, 7);
  // With a half miss, 500 gives the bonus as well.
  Egg().Score = 499;
  Egg().Misses = 1;
  Egg().Chutes = {0, 0, 0, 16};
  Egg().ChuteTurn = 2;
  PlayStep();
  Driver().Step();
  EXPECT_EQ(Egg().State, 15);
}

TEST_F(EggEngineTest, ScoreWrapsToZeroAndKeepsNineHundredNinetyNineAsBest) {
  EnterPlay();
  Egg().Score = 999;
  Egg().Misses = 1;
  Egg().Chutes = {16, 0, 0, 0};
  Egg().Catcher = 0;
  Egg().ChuteTurn = 3;
  PlayStep();
  Driver().Step();
  EXPECT_EQ(Egg().Score, 0);
  EXPECT_EQ(Egg().BestScoreA, 999);
  EXPECT_EQ(Egg().State, 7);
  EXPECT_EQ(Display(), "0");

  Egg().Score = 5;
  Egg().Misses = 5;
  Egg().HalfMissFlag = false;
  Egg().Chutes = {16, 0, 0, 0};
  Egg().Catcher = 1;
  Egg().ChuteTurn = 3;
  PlayStep();
  Driver().Run(101);
  EXPECT_EQ(Egg().State, 20);
  EXPECT_EQ(Egg().BestScoreA, 999);
}

TEST_F(EggEngineTest, ResetKeyFreezesThePictureAndRestartsKeepingTheTiming) {
  EnterPlay();
  Egg().BestScoreA = 50;
  Egg().Score = 12;
  random_.Otherwise(4, 1);
  PlayStep();
  const SegmentStates before = Driver().Segments();
  Driver().Run(3, kKeyReset | kKeyUpLeft);
  EXPECT_EQ(Driver().Segments(), before);
  EXPECT_EQ(Egg().State, 0);
  EXPECT_EQ(Egg().BestScoreA, 0);
  EXPECT_EQ(Egg().Score, 0);
  EXPECT_EQ(Egg().MissTiming[0], 500);
  Driver().Step();
  EXPECT_EQ(Driver().LitSegments(), AllBut(74, {44, 48, 51, 59, 66}));
}

TEST_F(EggEngineTest, SetTimeClampsAndStartsTheMinuteAfreshAndClearMissesClears) {
  EnterPlay();
  Driver().Run(20);
  ASSERT_GT(Egg().MilliSecond, 0);
  Driver().SetTime(25, -3);
  EXPECT_EQ(Egg().Hour, 23);
  EXPECT_EQ(Egg().Minute, 0);
  EXPECT_EQ(Egg().MilliSecond, 0);
  EXPECT_EQ(Egg().State, 7);
  Egg().Misses = 4;
  Driver().ClearMisses();
  EXPECT_EQ(Egg().Misses, 0);
}

// Long runs with random keys: every byte, digit and field stays in range.
class EggLongRunTest : public ::testing::TestWithParam<TModuleCase> {};

TEST_P(EggLongRunTest, KeepsItsInvariants) {
  const TModuleCase& module = GetParam();
  TCheckedRandom random(20261231, {4});
  TModuleDriver driver(module.Name, module.Segments + 6);
  TEggGame& egg = *EngineInstance<TEggGame>;
  std::mt19937 keys(4711);
  const TGameKeys choices[] = {0,
                               0,
                               0,
                               kKeyUpLeft,
                               kKeyUpRight,
                               kKeyDownLeft,
                               kKeyDownRight,
                               kKeyUpLeft | kKeyDownRight,
                               kKeyGameA,
                               kKeyGameB,
                               kKeyTime,
                               kKeyAlarm,
                               1u << 7,
                               1u << 8};
  TGameKeys mask = 0;
  int64_t holdFor = 0;
  std::set<int32_t> statesSeen;
  for (int64_t step = 0; step < 300000; ++step) {
    if (holdFor-- <= 0) {
      mask = choices[keys() % std::size(choices)];
      holdFor = static_cast<int64_t>(keys() % 40);
      if (keys() % 20000 == 0) {
        mask = kKeyReset;
      }
    }
    if (keys() % 50000 == 0) {
      driver.SetTime(static_cast<int32_t>(keys() % 30) - 3, static_cast<int32_t>(keys() % 70) - 5);
    }
    if (keys() % 30000 == 0) {
      driver.ClearMisses();
    }
    const SoundNumber sound = driver.Step(mask);
    ASSERT_TRUE(sound == kNoSound || (sound >= 1 && sound <= 8)) << step;
    const SegmentStates& segments = driver.Segments();
    for (size_t i = 0; i < segments.size(); ++i) {
      if (static_cast<int32_t>(i) < module.Segments) {
        ASSERT_LE(segments[i], 1) << step << " segment " << i;
      } else {
        ASSERT_EQ(segments[i], 0) << step << " byte beyond the module's segments";
      }
    }
    for (const TDigitCells& digit : kEggClockDisplay.Digits) {
      ASSERT_GE(DecodeDigit(segments, digit), 0) << step;
    }
    ASSERT_TRUE(egg.State >= 0 && egg.State <= 20) << step;
    statesSeen.insert(egg.State);
    ASSERT_LE(egg.AlarmState, 4);
    ASSERT_LE(egg.Catcher, 3);
    ASSERT_TRUE(egg.ChuteTurn >= 0 && egg.ChuteTurn <= 3);
    ASSERT_LE(egg.EmptyChuteSelector, 3);
    for (const uint8_t chute : egg.Chutes) {
      ASSERT_LT(chute, 32) << step;
      ASSERT_EQ(chute & (chute >> 1), 0) << step << " two eggs side by side";
    }
    ASSERT_LE(egg.CountEggs(), 5);
    ASSERT_TRUE(egg.Misses >= 0 && egg.Misses <= 6);
    ASSERT_TRUE(egg.Score >= 0 && egg.Score <= 999);
    ASSERT_TRUE(egg.BestScoreA >= 0 && egg.BestScoreA <= 999);
    ASSERT_TRUE(egg.Hour >= 0 && egg.Hour <= 23 && egg.Minute >= 0 && egg.Minute <= 59);
    ASSERT_TRUE(egg.MilliSecond >= 0 && egg.MilliSecond < 60000 && egg.MilliSecond % 10 == 0);
    ASSERT_TRUE(egg.DemoMissLeft >= 0 && egg.DemoMissLeft <= 5);
    ASSERT_TRUE(egg.DemoMissRight >= 0 && egg.DemoMissRight <= 5);
  }
  // The run went through play, misses and game over, not only the clock.
  for (const int32_t state : {1, 7, 8, 9, 14, 20}) {
    EXPECT_EQ(statesSeen.count(state), 1u) << state;
  }
  EXPECT_GT(random.Draws(), 1000);
}

INSTANTIATE_TEST_SUITE_P(Modules, EggLongRunTest,
                         ::testing::Values(TModuleCase{u"EG26_Egg", 74},
                                           TModuleCase{u"IM02_JustYouWait", 74},
                                           TModuleCase{u"IM50_SpaceFlight", 71}));

TEST(EggSegmentMap, NamesEverySegmentAndPlacesTheChutes) {
  std::set<std::string_view> names;
  for (const TSegmentInfo& info : kEggSegmentMap) {
    EXPECT_FALSE(info.Name.empty());
    EXPECT_FALSE(info.Group.empty());
    names.insert(info.Name);
  }
  EXPECT_EQ(names.size(), kEggSegmentMap.size());
  // Each chute's five positions sit in one corner, in order.
  const struct {
    int32_t First;
    int8_t Row;
    int8_t Column;
  } chutes[] = {{31, 0, 0}, {36, 0, 2}, {21, 2, 0}, {26, 2, 2}};
  for (const auto& chute : chutes) {
    for (int32_t p = 0; p < 5; ++p) {
      const TSegmentInfo& info = kEggSegmentMap[static_cast<size_t>(chute.First + p)];
      EXPECT_EQ(info.Row, chute.Row);
      EXPECT_EQ(info.Column, chute.Column);
      EXPECT_EQ(info.Order, p + 1);
    }
  }
  for (size_t digit = 0; digit < kEggClockDisplay.Digits.size(); ++digit) {
    for (size_t cell = 0; cell < 7; ++cell) {
      const TSegmentInfo& info =
          kEggSegmentMap[static_cast<size_t>(kEggClockDisplay.Digits[digit][cell])];
      EXPECT_EQ(info.Group, "digit " + std::to_string(digit + 1));
      EXPECT_EQ(info.Order, static_cast<int8_t>(cell));
    }
  }
}
