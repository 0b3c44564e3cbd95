// The fire engine driven through its module: the path and its landing
// points, serving, catching and falling, misses, bonus, game over, the
// demonstration, the clock and alarm, and long seeded runs.
#include "games/fire_engine.h"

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
constexpr int32_t kGameA = 0;
constexpr int32_t kGameB = 1;
constexpr int32_t kMissLabel = 6;
constexpr int32_t kBell = 7;
constexpr int32_t kRinging = 8;
constexpr int32_t kRinging2 = 9;
constexpr int32_t kMissMark1 = 10;
constexpr int32_t kMissMark3 = 11;
constexpr int32_t kMissMark2 = 12;
constexpr int32_t kFlicker = 34;
constexpr int32_t kFallenLeft = 38;
constexpr int32_t kFallenMiddle = 39;
constexpr int32_t kCatcherLeft = 41;
constexpr int32_t kCatcherMiddle = 42;

using TJumpers = std::array<int32_t, kFireJumperSlots>;

class FireEngineTest : public ::testing::Test {
 protected:
  FireEngineTest() : driver_(std::make_unique<TModuleDriver>(u"FR27_Fire", 67)) {}

  TModuleDriver& Driver() { return *driver_; }
  TFireGame& Fire() { return *EngineInstance<TFireGame>; }
  std::string Display() { return DecodeDisplay(driver_->Segments(), kFireClockDisplay); }
  bool Lit(int32_t segment) { return driver_->Lit(segment); }

  // From a fresh module to the first tick of play (State 7); the round
  // start reports sound 4.
  void EnterPlay(TGameKeys gameKey = kKeyGameA) {
    Driver().Step();
    Driver().Step(gameKey);
    Driver().Step();
    ASSERT_EQ(Fire().State, 5);
    const std::vector<TSoundEvent> sounds = Driver().Run(25);
    ASSERT_EQ(sounds, (std::vector<TSoundEvent>{{28, 4}}));
    ASSERT_EQ(Fire().State, 7);
  }

  // Runs the next play step now; its four flicker draws give flickerValue.
  SoundNumber PlayStep(TGameKeys keys = 0, int32_t flickerValue = 1) {
    random_.Expect(2, flickerValue, 4);
    Fire().Delay = 10;
    return Driver().Step(keys);
  }

  // From State 0 through Time, States 3 and 6, to the demonstration.
  void EnterClock() {
    Driver().Step(kKeyTime);
    Driver().Run(2);
    ASSERT_EQ(Fire().State, 1);
  }

  // The jumper segments that are lit.
  std::vector<int32_t> LitJumperSegments() {
    std::vector<int32_t> lit;
    for (int32_t segment = 44; segment < 67; ++segment) {
      if (Lit(segment)) {
        lit.push_back(segment);
      }
    }
    return lit;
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

TEST_F(FireEngineTest, FirstStepLightsEveryFigureAndShowsMidnight) {
  EXPECT_EQ(Driver().Step(), kNoSound);
  // PM and the cells that 2, 0 and 0 leave dark.
  EXPECT_EQ(Driver().LitSegments(), AllBut(67, {3, 15, 18, 26, 33}));
  EXPECT_EQ(Display(), "12:00 AM");
  EXPECT_EQ(Fire().State, 0);
  // A larger buffer gets exactly the module's 67 bytes.
  std::vector<uint8_t> buffer(90, 0xAA);
  SoundNumber sound = 0;
  Driver().Procs().Step(0, 90, buffer.data(), sound);
  EXPECT_EQ(sound, kNoSound);
  EXPECT_EQ(std::count(buffer.begin(), buffer.end(), 0xAA), 90 - 67);
  EXPECT_NE(buffer[66], 0xAA);
  EXPECT_EQ(buffer[67], 0xAA);
}

TEST_F(FireEngineTest, ClockIsSetByLeftAndRightAndStandsStill) {
  Driver().Step();
  Driver().Run(25 * 59, kKeyRight);
  EXPECT_EQ(Display(), "12:59 AM");
  Driver().Run(25, kKeyRight);
  EXPECT_EQ(Display(), "1:00 AM");
  Driver().Run(25 * 12, kKeyLeft);
  EXPECT_EQ(Display(), "1:00 PM");
  EXPECT_EQ(Fire().MilliSecond, 0);
  Driver().SetTime(25, -3);
  Driver().Run(25);
  EXPECT_EQ(Display(), "11:00 PM");
}

TEST_F(FireEngineTest, PathMovesOneStepAndShowsEachPositionOnItsSegment) {
  struct TCase {
    int32_t Position;
    int32_t Next;
    int32_t Segment;
  };
  const TCase cases[] = {{0, 0, -1},   {1, 4, 45},   {2, 3, 44},   {3, 4, 46},
                         {5, 6, 48},   {6, 7, 49},   {13, 14, 56}, {14, 15, 57},
                         {20, 21, 63}, {22, 23, 65}, {23, 0, 66}};
  for (const TCase& c : cases) {
    EXPECT_EQ(TFireGame::NextPosition(c.Position), c.Next) << c.Position;
    EXPECT_EQ(FireJumperSegment(c.Position), c.Segment) << c.Position;
  }
  Driver().Step();
  struct TLanding {
    int32_t Position;
    uint8_t Catcher;
    bool Catch;
    bool Miss;
  };
  const TLanding landings[] = {{6, 0, true, false},  {6, 1, false, true},   {14, 1, true, false},
                               {14, 2, false, true}, {20, 2, true, false},  {20, 0, false, true},
                               {7, 0, false, false}, {13, 1, false, false}, {0, 0, false, false}};
  for (const TLanding& c : landings) {
    Fire().Catcher = c.Catcher;
    EXPECT_EQ(Fire().IsCatchAt(c.Position), c.Catch) << c.Position;
    EXPECT_EQ(Fire().IsMissAt(c.Position), c.Miss) << c.Position;
  }
}

// One jumper of Game A walks the whole path with the catcher following it:
// three bounces score three points, leaving the path scores nothing.
TEST_F(FireEngineTest, JumperWalksThePathBouncingAtEachLandingPoint) {
  random_.Otherwise(2, 1);
  EnterPlay();
  std::vector<int32_t> visited;
  std::vector<int32_t> scoreAtSave;
  bool pressedLast = false;
  for (int32_t tick = 0; tick < 20000 && scoreAtSave.empty(); ++tick) {
    const int32_t before = Fire().Jumpers[0];
    const uint8_t wanted = before <= 6 ? 0 : before <= 14 ? 1 : 2;
    TGameKeys keys = 0;
    if (!pressedLast && Fire().Catcher != wanted) {
      keys = Fire().Catcher < wanted ? kKeyRight : kKeyLeft;
    }
    pressedLast = keys != 0;
    Driver().Step(keys);
    const int32_t after = Fire().Jumpers[0];
    if (after != before && after != 0) {
      visited.push_back(after);
      if (Fire().State == 7) {
        EXPECT_EQ(LitJumperSegments(), std::vector<int32_t>{FireJumperSegment(after)});
      }
    }
    // Saved: the slot is served again in the same step.
    if (before == kFirePathEnd && after != before) {
      scoreAtSave.push_back(Fire().Score);
      EXPECT_EQ(after, 2);
    }
    // Only one jumper at a time at scores below 10.
    EXPECT_LE(Fire().CountJumpers(), 1);
  }
  std::vector<int32_t> path;
  for (int32_t p = 2; p <= kFirePathEnd; ++p) {
    path.push_back(p);
  }
  path.push_back(2);  // the next jumper
  EXPECT_EQ(visited, path);
  EXPECT_EQ(scoreAtSave, std::vector<int32_t>{3});
  EXPECT_EQ(Fire().Misses, 0);
  EXPECT_EQ(Fire().CountJumpers(), 1);
}

TEST_F(FireEngineTest, StepDelayFallsFromTwoHundredFiftyToSeventy) {
  struct TCase {
    int32_t Score;
    int32_t Delay;
  };
  const TCase cases[] = {{0, 250},   {9, 250},  {10, 240}, {99, 160}, {100, 240},
                         {500, 200}, {899, 80}, {900, 70}, {999, 70}};
  EnterPlay();
  for (const TCase& c : cases) {
    for (const int32_t gameB : {0, 1}) {
      Fire().Score = c.Score;
      Fire().GameB = gameB;
      EXPECT_EQ(Fire().StepDelay(), c.Delay) << c.Score;
    }
  }
  // The next play step comes StepDelay later: 16 ticks at score 99.
  Fire().GameB = 0;
  Fire().Score = 99;
  Fire().Jumpers = {10, 0, 0, 0, 0, 0, 0, 0, 0};
  PlayStep();
  EXPECT_EQ(Fire().Delay, 160);
  random_.Expect(2, 1, 4);
  EXPECT_EQ(Driver().Run(15), std::vector<TSoundEvent>{});
  EXPECT_EQ(Driver().Step(), 1);
}

TEST_F(FireEngineTest, JumperLimitFollowsTheTensOfTheScore) {
  struct TCase {
    int32_t Score;
    int32_t Limit;
  };
  const TCase cases[] = {{0, 1},  {9, 1},  {10, 2},  {19, 2},  {55, 6},
                         {90, 9}, {99, 9}, {100, 1}, {110, 2}, {990, 9}};
  EnterPlay();
  for (const TCase& c : cases) {
    Fire().Score = c.Score;
    for (int32_t count = 0; count <= kFireJumperSlots; ++count) {
      TJumpers jumpers{};
      for (int32_t i = 0; i < count; ++i) {
        jumpers[static_cast<size_t>(i)] = 7 + i;  // clear of the start
      }
      Fire().Jumpers = jumpers;
      EXPECT_EQ(Fire().CanServe(), count < c.Limit) << c.Score << " with " << count;
      EXPECT_EQ(Fire().DemoCanServe(), count < kFireJumperSlots);
    }
  }
  // A jumper on positions 1..3 blocks every serve; on 1..5 the high start.
  Fire().Score = 50;
  for (int32_t p = 1; p <= 8; ++p) {
    Fire().Jumpers = {0, 0, 0, 0, p, 0, 0, 0, 0};
    EXPECT_EQ(Fire().CanServe(), p > 3) << p;
    EXPECT_EQ(Fire().DemoCanServe(), p > 3) << p;
    EXPECT_EQ(Fire().CanServeHigh(), p > 5) << p;
  }
}

TEST_F(FireEngineTest, GameAServesAtTheNormalStartWithoutADraw) {
  EnterPlay();
  Fire().Score = 20;
  Fire().Jumpers = {0, 9, 0, 0, 0, 0, 0, 0, 0};
  Fire().JumperTurn = 1;
  EXPECT_EQ(PlayStep(), 1);
  EXPECT_EQ(Fire().Jumpers, (TJumpers{2, 10, 0, 0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(random_.Calls().size(), 4u);
  EXPECT_EQ(LitJumperSegments(), (std::vector<int32_t>{44, 53}));
}

TEST_F(FireEngineTest, GameBDrawsTheStartForEachEmptySlotUntilOneIsServed) {
  struct TCase {
    TJumpers Before;
    int32_t Turn;
    int32_t Score;
    std::vector<int32_t> Draws;  // the serve draws, after the four flicker draws
    TJumpers After;
  };
  const TCase cases[] = {
      // 1: the high start when the top is clear.
      {{}, 0, 0, {1}, {1, 0, 0, 0, 0, 0, 0, 0, 0}},
      {{}, 0, 0, {0}, {2, 0, 0, 0, 0, 0, 0, 0, 0}},
      // A jumper at 4 (not moving: slot 0, whose turn it is, is empty)
      // blocks the high start: slots 0 and 1 stay empty, slot 2 gets 2.
      {{0, 0, 0, 4, 0, 0, 0, 0, 0}, 0, 10, {1, 1, 0}, {0, 0, 2, 4, 0, 0, 0, 0, 0}},
      // At the limit nothing is drawn.
      {{0, 0, 0, 9, 0, 0, 0, 0, 0}, 0, 5, {}, {0, 0, 0, 9, 0, 0, 0, 0, 0}},
  };
  for (const TCase& c : cases) {
    driver_.reset();
    driver_ = std::make_unique<TModuleDriver>(u"FR27_Fire", 67);
    EnterPlay(kKeyGameB);
    Fire().Jumpers = c.Before;
    Fire().JumperTurn = c.Turn;
    Fire().Score = c.Score;
    random_.Expect(2, 1, 4);
    for (const int32_t value : c.Draws) {
      random_.Expect(2, value);
    }
    Fire().Delay = 10;
    Driver().Step();
    EXPECT_EQ(random_.Pending(), 0u);
    EXPECT_EQ(Fire().Jumpers, c.After);
  }
  // From the high start the jumper goes straight to 4.
  Fire().Jumpers = {1, 0, 0, 0, 0, 0, 0, 0, 0};
  Fire().JumperTurn = 0;
  Fire().Score = 0;
  PlayStep();
  EXPECT_EQ(Fire().Jumpers[0], 4);
  EXPECT_EQ(LitJumperSegments(), std::vector<int32_t>{47});
}

TEST_F(FireEngineTest, EveryJumperOnALandingPointIsCaughtWhateverTheTurn) {
  EnterPlay();
  Fire().Score = 10;
  Fire().Jumpers = {14, 8, 0, 0, 0, 0, 0, 0, 0};
  Fire().JumperTurn = 1;
  Fire().Catcher = 0;
  // Not its turn: the jumper at 14 waits without the catcher.
  EXPECT_EQ(PlayStep(), 1);
  EXPECT_EQ(Fire().Jumpers, (TJumpers{14, 9, 0, 0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(Fire().JumperTurn, 0);
  EXPECT_EQ(Fire().State, 7);
  // The catcher arrives between two steps; the flicker is drawn first.
  Driver().Step(kKeyRight);
  EXPECT_EQ(Fire().Catcher, 1);
  EXPECT_TRUE(Lit(kCatcherMiddle));
  EXPECT_EQ(PlayStep(0, 0), 2);
  EXPECT_EQ(Fire().State, 8);
  EXPECT_EQ(Fire().Delay, 240);
  EXPECT_EQ(random_.Calls().size(), 8u);
  for (int32_t bit = 0; bit < 4; ++bit) {
    EXPECT_TRUE(Lit(kFlicker + bit));
  }
  // The bounce comes a StepDelay later; the other jumper has not moved.
  Driver().Run(23);
  EXPECT_EQ(Fire().State, 8);
  Driver().Step();
  EXPECT_EQ(Fire().State, 7);
  EXPECT_EQ(Fire().Jumpers, (TJumpers{15, 9, 0, 0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(Fire().Score, 11);
  EXPECT_EQ(Display(), "11");
  EXPECT_EQ(Fire().Delay, 240);

  // Two jumpers on the same landing point bounce together for one point.
  Fire().Jumpers = {14, 14, 0, 0, 0, 0, 0, 0, 0};
  PlayStep();
  Fire().Delay = 10;
  Driver().Step();
  EXPECT_EQ(Fire().Jumpers, (TJumpers{15, 15, 0, 0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(Fire().Score, 12);
}

TEST_F(FireEngineTest, FallComesOnlyAtTheJumpersTurnAndTheStepGoesOn) {
  EnterPlay();
  Fire().Score = 10;
  Fire().Jumpers = {14, 8, 0, 0, 0, 0, 0, 0, 0};
  Fire().JumperTurn = 0;
  Fire().Catcher = 0;
  // Its turn: it falls; the turn advances, a new jumper is served, the
  // fallen jumper is shown and the step reports sound 1.
  EXPECT_EQ(PlayStep(), 1);
  EXPECT_EQ(Fire().State, 10);
  EXPECT_EQ(Fire().Delay, 0);
  EXPECT_EQ(Fire().FallenAt, 2);
  EXPECT_EQ(Fire().Jumpers, (TJumpers{2, 8, 0, 0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(Fire().JumperTurn, 1);
  EXPECT_TRUE(Lit(kFallenMiddle));
  EXPECT_EQ(LitJumperSegments(), std::vector<int32_t>{51});  // position 8; 2 not yet drawn

  // The fallen jumper blinks, the miss is counted, the round restarts.
  std::vector<TSoundEvent> sounds;
  std::vector<bool> fallen;
  for (int64_t tick = 1; tick <= 176; ++tick) {
    if (Driver().Step() != kNoSound) {
      sounds.push_back({tick, Driver().LastSound()});
      fallen.push_back(Lit(kFallenMiddle));
    }
    if (tick == 126) {
      EXPECT_EQ(Fire().Misses, 1);
      EXPECT_TRUE(Lit(kMissMark1));
      EXPECT_TRUE(Lit(kMissLabel));
    }
    if (tick == 176) {
      // State 5 hides the jumpers that still wait.
      EXPECT_TRUE(LitJumperSegments().empty());
    }
  }
  EXPECT_EQ(sounds,
            (std::vector<TSoundEvent>{{1, 3}, {51, 3}, {76, 3}, {101, 3}, {126, 3}, {176, 4}}));
  EXPECT_EQ(fallen, (std::vector<bool>{true, false, true, false, false, false}));
  EXPECT_EQ(Fire().State, 7);
  EXPECT_EQ(Fire().Jumpers, (TJumpers{2, 8, 0, 0, 0, 0, 0, 0, 0}));
  // They reappear at the first play step.
  PlayStep();
  EXPECT_EQ(LitJumperSegments(), (std::vector<int32_t>{44, 52}));
}

TEST_F(FireEngineTest, MissMarksLightInTheirSegmentOrder) {
  struct TCase {
    int32_t Misses;
    std::vector<int32_t> Lit;
  };
  const TCase cases[] = {{0, {}},
                         {1, {kMissLabel, kMissMark1}},
                         {2, {kMissLabel, kMissMark1, kMissMark2}},
                         {3, {kMissLabel, kMissMark1, kMissMark3, kMissMark2}}};
  EnterPlay();
  for (const TCase& c : cases) {
    Fire().Misses = c.Misses;
    Driver().Step(kKeyLeft);  // a move redraws the play picture
    Driver().Step();
    std::vector<int32_t> lit;
    for (const int32_t segment : {kMissLabel, kMissMark1, kMissMark3, kMissMark2}) {
      if (Lit(segment)) {
        lit.push_back(segment);
      }
    }
    EXPECT_EQ(lit, c.Lit) << c.Misses;
  }
}

TEST_F(FireEngineTest, ThirdFallEndsTheGameAndTheCatcherStillMoves) {
  EnterPlay();
  Fire().Score = 37;
  Fire().BestScoreA = 20;
  Fire().BestScoreB = 90;
  Fire().Misses = 2;
  Fire().Jumpers = {20, 0, 0, 0, 0, 0, 0, 0, 0};
  Fire().JumperTurn = 0;
  Fire().Catcher = 1;
  PlayStep();
  const std::vector<TSoundEvent> sounds = Driver().Run(126);
  EXPECT_EQ(sounds.size(), 5u);
  EXPECT_EQ(sounds.back(), (TSoundEvent{Driver().Steps(), 3}));
  EXPECT_EQ(Fire().Misses, 3);
  EXPECT_EQ(Fire().State, 20);
  EXPECT_EQ(Fire().BestScoreA, 37);
  EXPECT_EQ(Fire().BestScoreB, 90);
  EXPECT_EQ(Display(), "37");
  EXPECT_TRUE(Lit(kMissMark1) && Lit(kMissMark2) && Lit(kMissMark3) && Lit(kMissLabel));
  EXPECT_TRUE(Lit(kGameA));
  EXPECT_FALSE(Lit(kGameB));

  // No further sound; Left and Right still move the catcher, once a press.
  EXPECT_TRUE(Driver().Run(200).empty());
  Driver().Run(5, kKeyLeft);
  EXPECT_EQ(Fire().Catcher, 0);
  EXPECT_TRUE(Lit(kCatcherLeft));
  Driver().Run(5, kKeyLeft | kKeyRight);
  EXPECT_EQ(Fire().Catcher, 0);
  Driver().Step();
  Driver().Step(kKeyRight);
  EXPECT_EQ(Fire().Catcher, 1);
  // Back to the clock after five minutes.
  Driver().Run(30000 - 200 - 12 - 1);
  EXPECT_EQ(Fire().State, 20);
  Driver().Step();
  EXPECT_EQ(Fire().State, 6);
  Driver().Step();
  EXPECT_EQ(Fire().State, 1);
  EXPECT_EQ(Fire().Catcher, 1);
  EXPECT_EQ(Display(), "12:05 AM");

  // A worse game leaves the best score.
  Driver().Step(kKeyGameA);
  Driver().Step();
  EXPECT_EQ(Fire().Score, 0);
  EXPECT_EQ(Display(), "37");
}

TEST_F(FireEngineTest, GameKeyInGameOverStartsANewGameAtOnce) {
  EnterPlay(kKeyGameB);
  Fire().Misses = 3;
  Fire().State = 20;
  Fire().Delay = 300000;
  Fire().BestScoreB = 44;
  Driver().Step(kKeyGameA);
  EXPECT_EQ(Fire().State, 4);
  EXPECT_EQ(Fire().GameB, 0);
  Driver().Run(10, kKeyGameA);
  EXPECT_EQ(Fire().State, 4);
  EXPECT_EQ(Display(), "0");
  Driver().Step(kKeyGameB);
  EXPECT_EQ(Display(), "0");
  EXPECT_TRUE(Lit(kGameA));
}

TEST_F(FireEngineTest, BonusAtTwoHundredWithMissesBlinksThemAway) {
  EnterPlay();
  Fire().Score = 199;
  Fire().Misses = 1;
  Fire().Jumpers = {20, 0, 0, 0, 0, 0, 0, 0, 0};
  Fire().Catcher = 2;
  EXPECT_EQ(PlayStep(), 2);
  Fire().Delay = 10;
  EXPECT_EQ(Driver().Step(), kNoSound);
  EXPECT_EQ(Fire().Score, 200);
  EXPECT_EQ(Fire().State, 15);
  // StepDelay at 200 is 230 ms; then 500 ms per bonus step.
  std::vector<TSoundEvent> sounds;
  std::vector<bool> marks;
  for (int64_t tick = 1; tick <= 23 + 4 * 50; ++tick) {
    if (Driver().Step() != kNoSound) {
      sounds.push_back({tick, Driver().LastSound()});
      marks.push_back(Lit(kMissMark1));
    }
  }
  EXPECT_EQ(sounds, (std::vector<TSoundEvent>{{23, 3}, {73, 3}, {123, 3}, {173, 3}, {223, 3}}));
  EXPECT_EQ(marks, (std::vector<bool>{false, true, false, true, false}));
  EXPECT_EQ(Fire().Misses, 0);
  EXPECT_EQ(Fire().State, 7);
  EXPECT_EQ(Fire().Delay, 500);

  // Without misses there is none.
  Fire().Score = 499;
  Fire().Jumpers = {20, 0, 0, 0, 0, 0, 0, 0, 0};
  PlayStep();
  Fire().Delay = 10;
  Driver().Step();
  EXPECT_EQ(Fire().Score, 500);
  EXPECT_EQ(Fire().State, 7);
}

TEST_F(FireEngineTest, ScoreWrapsToZeroAndKeepsNineHundredNinetyNineAsBest) {
  EnterPlay(kKeyGameB);
  Fire().Score = 999;
  Fire().Misses = 1;
  Fire().Jumpers = {6, 0, 0, 0, 0, 0, 0, 0, 0};
  Fire().Catcher = 0;
  PlayStep();
  Fire().Delay = 10;
  Driver().Step();
  EXPECT_EQ(Fire().Score, 0);
  EXPECT_EQ(Fire().BestScoreB, 999);
  EXPECT_EQ(Fire().BestScoreA, 0);
  EXPECT_EQ(Fire().State, 7);
  EXPECT_EQ(Display(), "0");
}

TEST_F(FireEngineTest, DemonstrationMovesServesAndDrawsInThatOrder) {
  Driver().Step();
  EnterClock();
  EXPECT_EQ(Fire().Catcher, 1);
  EXPECT_EQ(Display(), "12:00 AM");
  // First second: a jumper is served; the catcher at 1 draws its way.
  random_.Expect(2, 0).Expect(2, 0, 4);
  Driver().Run(100);
  EXPECT_EQ(Fire().Jumpers[0], 2);
  EXPECT_EQ(Fire().Catcher, 0);
  EXPECT_EQ(LitJumperSegments(), std::vector<int32_t>{44});
  EXPECT_TRUE(Lit(kFlicker + 3));
  // Second: it moves on, the catcher goes back to the middle without a draw.
  random_.Expect(2, 1, 4);
  Driver().Run(100);
  EXPECT_EQ(Fire().Jumpers[0], 3);
  EXPECT_EQ(Fire().Catcher, 1);
  EXPECT_FALSE(Lit(kFlicker));
  // A jumper at the left landing point without the catcher falls; the
  // fallen jumper shows for one second.
  Fire().Jumpers = {6, 0, 0, 0, 0, 0, 0, 0, 0};
  Fire().JumperTurn = 0;
  random_.Expect(2, 1).Expect(2, 1, 4);
  Driver().Run(100);
  EXPECT_EQ(Fire().Jumpers[0], 2);  // served again at once
  EXPECT_TRUE(Lit(kFallenLeft));
  EXPECT_EQ(Fire().FallenAt, 0);
  EXPECT_EQ(Fire().Misses, 0);
  random_.Expect(2, 1, 4);
  Driver().Run(100);
  EXPECT_FALSE(Lit(kFallenLeft));
  // The demonstration is not held to the score's limit.
  random_.Otherwise(2, 1);
  int32_t most = 0;
  for (int32_t second = 0; second < 60; ++second) {
    Driver().Run(100);
    most = std::max(most, Fire().CountJumpers());
  }
  EXPECT_GT(most, 1);
  EXPECT_EQ(Fire().Score, 0);
}

TEST_F(FireEngineTest, AlarmRingsInTheDemonstrationAndIsQuietInPlay) {
  random_.Otherwise(2, 1);
  Driver().Step();
  Driver().Step(kKeyAlarm);
  Driver().Step();
  EXPECT_EQ(Fire().AlarmState, 1);
  EXPECT_TRUE(Lit(kBell) && Lit(kRinging));
  EnterClock();
  Driver().SetTime(12, 0);
  std::vector<int64_t> rings;
  for (int32_t i = 0; i < 1000; ++i) {
    if (Driver().Step() == 5) {
      rings.push_back(Driver().Steps());
    }
  }
  ASSERT_EQ(rings.size(), 10u);
  for (size_t i = 1; i < rings.size(); ++i) {
    EXPECT_EQ(rings[i] - rings[i - 1], 100);
  }
  // A Game key silences it in the demonstration.
  Driver().Step(kKeyGameA);
  EXPECT_EQ(Fire().AlarmState, 4);
  Driver().Run(30);
  ASSERT_EQ(Fire().State, 7);
  // Ringing again during play (kept going without misses), it gives no
  // sound in the ticks that begin in States 5 and 7, while the ringing
  // picture is still drawn.
  Fire().AlarmHour = Fire().Hour;
  Fire().AlarmMinute = Fire().Minute;
  Fire().AlarmState = 1;
  int32_t ringingInPlay = 0;
  bool ringingShown = false;
  for (int32_t i = 0; i < 2000; ++i) {
    Driver().ClearMisses();
    const int32_t stateBefore = Fire().State;
    const SoundNumber sound = Driver().Step();
    if (stateBefore == 5 || stateBefore == 7) {
      ASSERT_NE(sound, 5) << i;
      ringingInPlay += Fire().AlarmState == 3 ? 1 : 0;
      ringingShown = ringingShown || (Fire().State == 7 && Lit(kRinging2) && Lit(kBell));
    }
  }
  EXPECT_GT(ringingInPlay, 100);
  EXPECT_TRUE(ringingShown);
}

TEST_F(FireEngineTest, ResetKeyFreezesThePictureAndClearsTheBestScores) {
  EnterPlay();
  Fire().BestScoreA = 50;
  Fire().Jumpers = {9, 0, 0, 0, 0, 0, 0, 0, 0};
  PlayStep();
  const SegmentStates before = Driver().Segments();
  Driver().Run(3, kKeyReset | kKeyLeft);
  EXPECT_EQ(Driver().Segments(), before);
  EXPECT_EQ(Fire().State, 0);
  EXPECT_EQ(Fire().BestScoreA, 0);
  EXPECT_EQ(Fire().Jumpers, TJumpers{});
  Driver().Step();
  EXPECT_EQ(Driver().LitSegments(), AllBut(67, {3, 15, 18, 26, 33}));
  Driver().ClearMisses();
  EXPECT_EQ(Fire().Misses, 0);
}

// The keys of a player who follows the jumpers now and then, and presses
// anything at other times.
class TFireKeyPlayer {
 public:
  explicit TFireKeyPlayer(uint32_t seed) : random_(seed) {}

  TGameKeys Next(const TFireGame& fire) {
    if (modeFor_-- <= 0) {
      following_ = random_() % 3 != 0;
      modeFor_ = static_cast<int64_t>(random_() % 20000);
    }
    const uint32_t r = random_() % 100000;
    if (r < 3) {
      return kKeyReset;
    }
    if (r < 60) {
      const TGameKeys rare[] = {kKeyGameA, kKeyGameB, kKeyTime, kKeyAlarm};
      holdFor_ = static_cast<int64_t>(random_() % 30);
      mask_ = rare[random_() % std::size(rare)];
      return mask_;
    }
    if (holdFor_-- > 0) {
      return mask_;
    }
    if (!following_) {
      const TGameKeys any[] = {0, 0, kKeyLeft, kKeyRight, kKeyLeft | kKeyRight, 1u << 7};
      mask_ = any[random_() % std::size(any)];
      holdFor_ = static_cast<int64_t>(random_() % 12);
      return mask_;
    }
    // Towards the landing point of the jumper nearest to one.
    int32_t target = -1;
    int32_t nearest = 99;
    for (const int32_t p : fire.Jumpers) {
      for (int32_t place = 0; place < 3; ++place) {
        const int32_t landing = 6 + 8 * place - (place == 2 ? 2 : 0);
        if (p != 0 && p <= landing && landing - p < nearest) {
          nearest = landing - p;
          target = place;
        }
      }
    }
    mask_ = 0;
    if (!pressed_ && target >= 0 && target != fire.Catcher) {
      mask_ = target < fire.Catcher ? kKeyLeft : kKeyRight;
    }
    pressed_ = mask_ != 0;
    return mask_;
  }

 private:
  std::mt19937 random_;
  bool following_ = false;
  bool pressed_ = false;
  int64_t modeFor_ = 0;
  int64_t holdFor_ = 0;
  TGameKeys mask_ = 0;
};

TEST(FireLongRun, KeepsItsInvariants) {
  TCheckedRandom random(20261231, {2});
  TModuleDriver driver(u"FR27_Fire", 67 + 6);
  const TFireGame& fire = *EngineInstance<TFireGame>;
  TFireKeyPlayer player(4242);
  std::mt19937 keys(99);
  std::set<int32_t> statesSeen;
  int32_t mostJumpers = 0;
  int32_t bestScore = 0;
  for (int64_t step = 0; step < 600000; ++step) {
    const TGameKeys mask = player.Next(fire);
    if (keys() % 50000 == 0) {
      driver.SetTime(static_cast<int32_t>(keys() % 30) - 3, static_cast<int32_t>(keys() % 70) - 5);
    }
    if (keys() % 40000 == 0) {
      driver.ClearMisses();
    }
    const SoundNumber sound = driver.Step(mask);
    ASSERT_TRUE(sound == kNoSound || (sound >= 1 && sound <= 5)) << step;
    const SegmentStates& segments = driver.Segments();
    for (size_t i = 0; i < segments.size(); ++i) {
      ASSERT_LE(segments[i], i < 67 ? 1 : 0) << step << " segment " << i;
    }
    for (const TDigitCells& digit : kFireClockDisplay.Digits) {
      ASSERT_GE(DecodeDigit(segments, digit), 0) << step;
    }
    ASSERT_TRUE(fire.State >= 0 && fire.State <= 20 && fire.State != 9) << step;
    statesSeen.insert(fire.State);
    ASSERT_LE(fire.AlarmState, 4);
    ASSERT_LE(fire.Catcher, 2);
    ASSERT_LE(fire.FallenAt, 3);
    ASSERT_TRUE(fire.JumperTurn >= 0 && fire.JumperTurn < kFireJumperSlots);
    int32_t atStart = 0;
    for (const int32_t position : fire.Jumpers) {
      ASSERT_TRUE(position >= 0 && position <= kFirePathEnd) << step;
      atStart += position >= 1 && position <= 3 ? 1 : 0;
    }
    ASSERT_LE(atStart, 1) << step << " two jumpers at the start";
    if (fire.State != 1) {
      mostJumpers = std::max(mostJumpers, fire.CountJumpers());
    }
    bestScore = std::max(bestScore, fire.Score);
    ASSERT_TRUE(fire.Misses >= 0 && fire.Misses <= 3);
    ASSERT_TRUE(fire.Score >= 0 && fire.Score <= 999);
    ASSERT_TRUE(fire.Hour >= 0 && fire.Hour <= 23 && fire.Minute >= 0 && fire.Minute <= 59);
    ASSERT_TRUE(fire.MilliSecond >= 0 && fire.MilliSecond < 60000 && fire.MilliSecond % 10 == 0);
    // Outside the all-lit clock-setting picture (and a held Reset, which
    // freezes the picture), one catcher at most and only jumpers that are
    // on the path.
    if ((mask & kKeyReset) == 0 && !(segments[0] != 0 && segments[1] != 0)) {
      ASSERT_LE(segments[41] + segments[42] + segments[43], 1) << step;
      ASSERT_LE(segments[38] + segments[39] + segments[40], 1) << step;
      for (int32_t segment = 44; segment < 67; ++segment) {
        if (segments[static_cast<size_t>(segment)] != 0) {
          ASSERT_TRUE(std::any_of(fire.Jumpers.begin(), fire.Jumpers.end(),
                                  [&](int32_t p) { return FireJumperSegment(p) == segment; }))
              << step << " segment " << segment;
        }
      }
    }
  }
  for (const int32_t state : {1, 5, 7, 8, 10, 14, 20}) {
    EXPECT_EQ(statesSeen.count(state), 1u) << state;
  }
  EXPECT_GT(mostJumpers, 2);
  EXPECT_GT(bestScore, 30);
  EXPECT_GT(random.Draws(), 10000);
}

TEST(FireSegmentMap, NamesEverySegmentAndOrdersThePath) {
  std::set<std::string_view> names;
  for (const TSegmentInfo& info : kFireSegmentMap) {
    EXPECT_FALSE(info.Name.empty());
    EXPECT_FALSE(info.Group.empty());
    names.insert(info.Name);
  }
  EXPECT_EQ(names.size(), kFireSegmentMap.size());
  for (int32_t position = 1; position <= kFirePathEnd; ++position) {
    const TSegmentInfo& info = kFireSegmentMap[static_cast<size_t>(FireJumperSegment(position))];
    EXPECT_EQ(info.Group, "path");
    EXPECT_EQ(info.Order, position);
  }
  // The catcher places and fallen jumpers sit left to right below the
  // landing points.
  const int32_t landings[] = {6, 14, 20};
  for (int8_t place = 0; place < 3; ++place) {
    const TSegmentInfo& landing =
        kFireSegmentMap[static_cast<size_t>(FireJumperSegment(landings[place]))];
    const TSegmentInfo& catcher = kFireSegmentMap[static_cast<size_t>(kCatcherLeft + place)];
    const TSegmentInfo& fallen = kFireSegmentMap[static_cast<size_t>(kFallenLeft + place)];
    EXPECT_EQ(landing.Column, place);
    EXPECT_EQ(catcher.Column, place);
    EXPECT_EQ(fallen.Column, place);
    EXPECT_GT(catcher.Row, landing.Row);
  }
  for (size_t digit = 0; digit < kFireClockDisplay.Digits.size(); ++digit) {
    for (size_t cell = 0; cell < 7; ++cell) {
      const TSegmentInfo& info =
          kFireSegmentMap[static_cast<size_t>(kFireClockDisplay.Digits[digit][cell])];
      EXPECT_EQ(info.Group, "digit " + std::to_string(digit + 1));
      EXPECT_EQ(info.Order, static_cast<int8_t>(cell));
    }
  }
}
