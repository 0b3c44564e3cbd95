// The octopus engine driven through its two modules: the arms and their
// growth, catches, the diver's way to the treasure and back, scoring, bonus,
// game over, the demonstration, the clock and alarm, and long seeded runs.
#include "games/octopus_engine.h"

#include <algorithm>
#include <iterator>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "games/engine_module.h"
#include "tests/games/engine_driver.h"
#include "tests/support/scripted_random.h"

namespace {

// Segments named by the tests.
constexpr int32_t kBell = 25;
constexpr int32_t kBellRinging = 26;
constexpr int32_t kGameA = 27;
constexpr int32_t kGameB = 28;
constexpr int32_t kScene = 29;
// The spare divers go dark as misses come in: after one miss segment 30 is off and 31 still lit,
// and after the third catch both are off, with segment 32 dark as well.
constexpr int32_t kSpare1 = 30;
constexpr int32_t kSpare2 = 31;
constexpr int32_t kDiverInBoat = 32;
constexpr int32_t kDelivering = 33;
// The figures at places 1 to 5 follow directly as segments 35 to 39, so tests write 34 + place.
// The treasure in the diver's hand is 39 + place, segments 40 to 44.
constexpr int32_t kStanding = 34;
constexpr int32_t kArmAtRest = 45;
constexpr int32_t kGrabPose1 = 46;
constexpr int32_t kGrabPose2 = 47;
constexpr int32_t kCaught = 48;
constexpr int32_t kStruggle1 = 49;
constexpr int32_t kStruggle2 = 50;

using TArms = std::array<int32_t, kOctopusArmEntries>;

// Gives the same value (clamped below n) for every draw and records the
// arguments; 0 freezes the arms and picks branch A, n - 1 grows every arm
// on its turn and picks branch B.
class TConstantRandom final : public TRandomSource {
 public:
  // Becomes the random source for as long as it lives. The destructor sets the source to null and
  // does not bring back an earlier one, so an object of this class has to outlive the steps that
  // draw from it.
  explicit TConstantRandom(int32_t value) : value_(value) { SetRandomSource(this); }
  ~TConstantRandom() override { SetRandomSource(nullptr); }
  // The source is registered by its address, and the destructor of a copy would unregister it
  // while the first object was still in use, so copying is ruled out.
  TConstantRandom(const TConstantRandom&) = delete;
  TConstantRandom& operator=(const TConstantRandom&) = delete;

  int32_t Next(int32_t n) override {
    calls_.push_back(n);
    // The clamp keeps the answer a valid draw for each size: a value of 4 answers 1 to a draw of 2
    // and 4 to a draw of 5.
    return std::min(value_, n - 1);
  }
  const std::vector<int32_t>& Calls() const { return calls_; }

 private:
  int32_t value_;
  std::vector<int32_t> calls_;
};

// The diver figure: in the boat (standing or delivering), at places 1..5,
// or held by the octopus.
const std::vector<int32_t> kDiverFigure = {kDelivering, kStanding, 35, 36, 37, 38, 39, kCaught};

// Each test starts on a fresh OC22_Octopus module. Tests write the live engine's fields to set up
// a position, step the driver, then read back the fields, the lit segments and the sounds.
class OctopusEngineTest : public ::testing::Test {
 protected:
  OctopusEngineTest() { Bind(u"OC22_Octopus"); }

  void Bind(const std::u16string& module) {
    // Both drivers would work on the one TOctopusGame slot, so the old one has to go first. The
    // assignment alone would build the new driver before destroying the old one.
    driver_.reset();
    driver_ = std::make_unique<TModuleDriver>(module, 69);
  }

  TModuleDriver& Driver() { return *driver_; }
  // Reads the slot on each call, so it follows a Bind. A reference kept across a Bind would point
  // to an engine that is gone.
  TOctopusGame& Octopus() { return *EngineInstance<TOctopusGame>; }
  std::string Display() { return DecodeDisplay(driver_->Segments(), kOctopusClockDisplay); }
  bool Lit(int32_t segment) { return driver_->Lit(segment); }

  // Keeps the order of the list passed in, not of the segment numbers, so an expected vector has
  // to follow that order too.
  std::vector<int32_t> LitOf(const std::vector<int32_t>& segments) {
    std::vector<int32_t> lit;
    for (const int32_t segment : segments) {
      if (Lit(segment)) {
        lit.push_back(segment);
      }
    }
    return lit;
  }

  // From a fresh module to the first tick of play (State 5, first play
  // step 25 ticks later).
  void EnterPlay(TGameKeys gameKey = kKeyGameA) {
    Driver().Step();
    Driver().Step(gameKey);
    Driver().Step();
    ASSERT_EQ(Octopus().State, 6);
    // A step is 10 ms, so the delay is divided by 10 and rounded up: 220 ms is 22 steps. At the
    // end of that wait the engine passes from State 6 to State 5.
    Driver().Run((Octopus().StepDelay() + 9) / 10);
    ASSERT_EQ(Octopus().State, 5);
  }

  // Runs the next play step now.
  SoundNumber PlayStep(TGameKeys keys = 0) {
    // One step takes 10 ms off Delay, so the wait runs out within this very step and the play step
    // happens in it.
    Octopus().Delay = 10;
    return Driver().Step(keys);
  }

  // Presses a key for one step and releases it for one.
  void Tap(TGameKeys key) {
    // A key held down acts once, so the second, empty step is what lets the next tap count as a
    // new press.
    Driver().Step(key);
    Driver().Step();
  }

  // Steps until the engine is in the state, at most maxSteps.
  int64_t RunToState(int32_t state, int64_t maxSteps = 100000) {
    return Driver().RunUntil([&] { return Octopus().State == state; }, maxSteps);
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

TEST_F(OctopusEngineTest, BothModulesLightEveryFigureFirstAndHandOutSixtyNineSegments) {
  for (const std::u16string module : {u"OC22_Octopus", u"IM03_MysteriesOfTheOcean"}) {
    Bind(module);
    EXPECT_EQ(Driver().Step(), kNoSound);
    // PM and the cells that 2, 0 and 0 leave dark.
    EXPECT_EQ(Driver().LitSegments(), AllBut(69, {1, 5, 8, 16, 23}));
    EXPECT_EQ(Display(), "12:00 AM");
    EXPECT_EQ(Octopus().State, 0);

    std::vector<uint8_t> buffer(90, 0xAA);
    SoundNumber sound = 0;
    Driver().Procs().Step(0, 90, buffer.data(), sound);
    // Exactly 21 marks must survive in the 90 bytes. Since every figure is lit in this picture,
    // byte 68 is a 1 and byte 69 is the first one left alone.
    EXPECT_EQ(std::count(buffer.begin(), buffer.end(), 0xAA), 90 - 69);
    EXPECT_EQ(buffer[68], 1);
    EXPECT_EQ(buffer[69], 0xAA);
  }
}

TEST_F(OctopusEngineTest, ClockIsSetByLeftAndRightAndTimeStartsTheDemonstration) {
  Driver().Step();
  // A held key makes one change per 25 steps. Thirteen hours take 12:00 AM to 1:00 PM, and 61
  // minutes then carry into the hour and give 2:01 PM.
  Driver().Run(25 * 13, kKeyLeft);
  Driver().Run(25 * 61, kKeyRight);
  EXPECT_EQ(Display(), "2:01 PM");
  EXPECT_EQ(Octopus().MilliSecond, 0);
  // Has to be in place before Time is released, because the demonstration that follows makes draws
  // the scripted source was not told about.
  TConstantRandom frozen(0);
  Driver().Step(kKeyTime);
  Driver().Run(3, kKeyTime);
  EXPECT_EQ(Display(), "12:00 PM");  // the alarm time while Time is held
  Driver().Run(2);
  EXPECT_EQ(Octopus().State, 1);
  EXPECT_EQ(Display(), "2:01 PM");
  EXPECT_TRUE(Lit(kScene));
  EXPECT_TRUE(Lit(kStanding));
  EXPECT_TRUE(Lit(kSpare1) && Lit(kSpare2) && Lit(kDiverInBoat));
  // Values off the clock are brought to its limits: hour 25 becomes 23 and minute -3 becomes 0,
  // which reads 11:00 PM.
  Driver().SetTime(25, -3);
  Driver().Run(100);
  EXPECT_EQ(Display(), "11:00 PM");
}

TEST_F(OctopusEngineTest, ArmsGrowToTheirReachAndShrinkBack) {
  struct TCase {
    int32_t Entry;
    // Position runs out and back in one count. Up to the reach it is the number of lit segments;
    // beyond it the number is twice the reach less the position. Entry 2 has a reach of 5, so
    // position 6 lights 4 segments, 8 lights 2 and 9 lights 1.
    int32_t Position;
    std::vector<int32_t> Lit;
  };
  // Entries 0 and 1 are the two branches of one arm and share segment 51, so they can be told
  // apart only from their second segment on.
  const TCase cases[] = {
      {2, 0, {}},
      {2, 1, {57}},
      {2, 2, {57, 58}},
      {2, 4, {57, 58, 59, 60}},
      {2, 5, {57, 58, 59, 60, 61}},
      {2, 6, {57, 58, 59, 60}},
      {2, 8, {57, 58}},
      {2, 9, {57}},
      {0, 3, {51, 52, 53}},
      {0, 4, {51, 52}},
      {0, 5, {51}},
      {1, 0, {}},
      {1, 2, {51, 54}},
      {1, 4, {51, 54, 55, 56}},
      {1, 5, {51, 54, 55}},
      {1, 7, {51}},
      {3, 4, {62, 63, 64, 65}},
      {3, 6, {62, 63}},
      {4, 3, {66, 67, 68}},
      {4, 4, {66, 67}},
  };
  EnterPlay();
  const std::vector<int32_t> armSegments = {51, 52, 53, 54, 55, 56, 57, 58, 59,
                                            60, 61, 62, 63, 64, 65, 66, 67, 68};
  for (const TCase& c : cases) {
    TArms arms{};
    arms[static_cast<size_t>(c.Entry)] = c.Position;
    Octopus().ArmPosition = arms;
    Octopus().Delay = 10000;  // no play step in between
    Driver().Step(kKeyLeft);  // a key in play redraws the picture
    // Releases Left, so the press in the next case counts as new and redraws the picture again.
    Driver().Step();
    EXPECT_EQ(LitOf(armSegments), c.Lit) << c.Entry << " at " << c.Position;
  }
  for (const TOctopusArm& arm : kOctopusArms) {
    // Integer division puts the reach in the middle of the count: a length of 9 gives 5, 7 gives 4
    // and 5 gives 3.
    EXPECT_EQ(arm.Reach(), arm.Length / 2 + 1);
  }
}

// Which arm moves in a play step, and the draws that decide it.
TEST_F(OctopusEngineTest, OnlyTheArmWhoseTurnItIsGrowsAndArmOneMovesOneBranch) {
  struct TCase {
    TArms Before;
    int32_t Turn;
    // The draw of 2 picks the branch and is made while both branches are in, whoever has the turn.
    // The draw of 5 is made only for an arm that may move, and 0 keeps it still. So a turn of
    // entry 0 that draws branch B makes no second draw.
    std::vector<std::pair<int32_t, int32_t>> Draws;  // (n, value)
    // At most one entry changes. An arm at its full length goes to 0, not one further: entry 0
    // from 5, entry 2 from 9.
    TArms After;
  };
  const TCase cases[] = {
      {{0, 0, 0, 0, 0}, 2, {{2, 0}, {5, 1}}, {0, 0, 1, 0, 0}},
      {{0, 0, 0, 0, 0}, 2, {{2, 1}, {5, 0}}, {0, 0, 0, 0, 0}},  // 0: no growth
      {{0, 0, 0, 0, 0}, 0, {{2, 0}, {5, 3}}, {1, 0, 0, 0, 0}},
      {{0, 0, 0, 0, 0}, 0, {{2, 1}}, {0, 0, 0, 0, 0}},  // branch B chosen on A's turn
      {{0, 0, 0, 0, 0}, 1, {{2, 1}, {5, 4}}, {0, 1, 0, 0, 0}},
      {{2, 0, 0, 0, 0}, 1, {}, {2, 0, 0, 0, 0}},  // A is out: B waits
      {{0, 3, 0, 0, 0}, 1, {{5, 1}}, {0, 4, 0, 0, 0}},
      {{5, 0, 0, 0, 0}, 0, {{5, 1}}, {0, 0, 0, 0, 0}},  // past its length: back in
      {{0, 0, 9, 0, 0}, 2, {{2, 0}, {5, 2}}, {0, 0, 0, 0, 0}},
      {{0, 0, 3, 6, 4}, 4, {{2, 0}, {5, 1}}, {0, 0, 3, 6, 5}},
  };
  EnterPlay();
  for (const TCase& c : cases) {
    Octopus().ArmPosition = c.Before;
    Octopus().ArmTurn = c.Turn;
    for (const auto& [n, value] : c.Draws) {
      random_.Expect(n, value);
    }
    EXPECT_EQ(PlayStep(), 1);
    // A draw the engine left out would still be waiting here, so this checks that the listed draws
    // were made, not only that the result is right.
    EXPECT_EQ(random_.Pending(), 0u);
    EXPECT_EQ(Octopus().ArmPosition, c.After) << c.Turn;
    // The turn moves on even when the arm did not grow, and wraps from 4 to 0.
    EXPECT_EQ(Octopus().ArmTurn, (c.Turn + 1) % 5);
    EXPECT_EQ(Octopus().State, 5);
  }
}

TEST_F(OctopusEngineTest, ArmCatchesAtItsReachBeforeOrAfterItsMove) {
  struct TCase {
    TArms Arms;
    int32_t Turn;
    // Entry i catches at place i + 1, and only when it stands exactly at its reach: 3, 4, 5, 4 and
    // 3 for entries 0 to 4.
    int32_t Place;
    std::vector<std::pair<int32_t, int32_t>> Draws;
    bool Caught;
  };
  // Entries are taken in ascending order, which decides the draws. With entry 2 out at place 3 and
  // the turn at 4, the catch comes before entry 4 is reached, so its growth draw is missing. With
  // entry 4 out and the turn at 0, entry 0 draws first.
  const TCase cases[] = {
      // Already out at the diver's place: caught whatever the turn, and the
      // arms after it are not examined.
      {{0, 0, 5, 0, 0}, 4, 3, {{2, 0}}, true},
      // Growing to its reach on its turn.
      {{0, 0, 4, 0, 0}, 2, 3, {{2, 0}, {5, 1}}, true},
      {{0, 0, 4, 0, 0}, 2, 3, {{2, 0}, {5, 0}}, false},
      // Past its reach it no longer catches.
      {{0, 0, 6, 0, 0}, 4, 3, {{2, 0}, {5, 0}}, false},
      // Out at another place.
      {{0, 0, 5, 0, 0}, 4, 2, {{2, 0}, {5, 0}}, false},
      // Arm 1's branches reach places 1 and 2, arm 4 the treasure.
      {{3, 0, 0, 0, 0}, 3, 1, {}, true},
      {{0, 4, 0, 0, 0}, 3, 2, {}, true},
      {{0, 0, 0, 0, 3}, 0, 5, {{2, 0}, {5, 0}}, true},
      {{0, 0, 0, 4, 0}, 0, 4, {{2, 0}, {5, 0}}, true},
  };
  for (const TCase& c : cases) {
    // A case that ends in a catch leaves the engine in State 20, so each case begins with a new
    // one.
    Bind(u"OC22_Octopus");
    EnterPlay();
    Octopus().ArmPosition = c.Arms;
    Octopus().ArmTurn = c.Turn;
    Octopus().DiverPosition = c.Place;
    for (const auto& [n, value] : c.Draws) {
      random_.Expect(n, value);
    }
    const SoundNumber sound = PlayStep();
    EXPECT_EQ(random_.Pending(), 0u);
    EXPECT_EQ(Octopus().State, c.Caught ? 20 : 5) << c.Place;
    EXPECT_EQ(sound, c.Caught ? kNoSound : 1);
    // A catch does not advance the turn.
    EXPECT_EQ(Octopus().ArmTurn, c.Caught ? c.Turn : (c.Turn + 1) % 5);
  }
}

TEST_F(OctopusEngineTest, WalkingIntoAReachedArmIsCaughtAtTheNextPlayStep) {
  EnterPlay();
  Octopus().ArmPosition = {0, 0, 5, 0, 0};
  Octopus().DiverPosition = 2;
  Octopus().ArmTurn = 0;
  Driver().Step(kKeyRight);
  EXPECT_EQ(Octopus().DiverPosition, 3);
  // The move itself does not look at the arms: the diver stands at place 3 with the arm out there
  // and play goes on. The arms are examined in the play step only.
  EXPECT_EQ(Octopus().State, 5);
  EXPECT_TRUE(Lit(37));
  // The turn is at entry 0, so the next play step draws the branch and that entry's growth,
  // refused with 0, before it comes to entry 2 and the catch.
  random_.Expect(2, 0).Expect(5, 0);
  Driver().RunUntil([&] { return random_.Pending() == 0; }, 30);
  EXPECT_EQ(Octopus().State, 20);
}

TEST_F(OctopusEngineTest, CatchAnimationRunsItsTimingAndTheArmsStayOut) {
  EnterPlay();
  Octopus().ArmPosition = {0, 0, 5, 0, 0};
  Octopus().DiverPosition = 3;
  Octopus().ArmTurn = 4;
  Octopus().Score = 12;
  random_.Expect(2, 0);
  PlayStep();
  ASSERT_EQ(Octopus().State, 20);
  EXPECT_TRUE(Lit(37));
  std::vector<TSoundEvent> sounds;
  std::vector<bool> firstPose;
  // The struggle sounds start at tick 77 and come every 35 ticks, so the eighth falls at 77 + 7 *
  // 35 = 322. The ticks after it leave time for the new diver to appear.
  for (int64_t tick = 1; tick <= 363; ++tick) {
    if (Driver().Step() != kNoSound) {
      sounds.push_back({tick, Driver().LastSound()});
      if (Driver().LastSound() == 4) {
        firstPose.push_back(Lit(kStruggle1));
        EXPECT_NE(Lit(kStruggle1), Lit(kStruggle2));
        EXPECT_EQ(LitOf(kDiverFigure), std::vector<int32_t>{kCaught});
        // Held: arm 2 is drawn short and arm 3 at its root.
        EXPECT_EQ(LitOf({57, 58, 59, 60, 61, 62, 63}), (std::vector<int32_t>{57, 58, 62, 63}));
      }
    }
    // The miss is counted with the last struggle sound at tick 322, so one tick earlier the count
    // still has to be 0.
    if (tick == 321) {
      EXPECT_EQ(Octopus().Misses, 0);
    }
  }
  EXPECT_EQ(
      sounds,
      (std::vector<TSoundEvent>{
          {1, 3}, {77, 4}, {112, 4}, {147, 4}, {182, 4}, {217, 4}, {252, 4}, {287, 4}, {322, 4}}));
  EXPECT_EQ(firstPose, (std::vector<bool>{true, false, true, false, true, false, true, false}));
  EXPECT_EQ(Octopus().Misses, 1);
  // A new diver in the boat; the arms keep their positions.
  EXPECT_EQ(Octopus().State, 5);
  EXPECT_EQ(Octopus().DiverPosition, 0);
  EXPECT_EQ(Octopus().BoatSteps, 30);
  // Only the picture showed the arm drawn in during the struggle. Its position was kept, so play
  // goes on with entry 2 fully out.
  EXPECT_EQ(Octopus().ArmPosition, (TArms{0, 0, 5, 0, 0}));
  EXPECT_EQ(LitOf(kDiverFigure), std::vector<int32_t>{kStanding});
  EXPECT_FALSE(Lit(kSpare1));
  EXPECT_TRUE(Lit(kSpare2));
  EXPECT_EQ(Display(), "12");
}

TEST_F(OctopusEngineTest, ThirdCatchEndsTheGameWithABlinkingStruggle) {
  EnterPlay(kKeyGameB);
  Octopus().Misses = 2;
  Octopus().Score = 37;
  Octopus().BestScoreA = 80;
  Octopus().BestScoreB = 20;
  Octopus().ArmPosition = {0, 0, 0, 0, 3};
  Octopus().DiverPosition = 5;
  Octopus().ArmTurn = 4;  // caught before its move: no growth draw
  random_.Expect(2, 0);
  PlayStep();
  ASSERT_EQ(Octopus().State, 20);
  Driver().Run(322);
  EXPECT_EQ(Octopus().State, 43);
  EXPECT_EQ(Octopus().Misses, 3);
  // The game was started with Game B, so its 37 replaces B's 20 and leaves A's 80 alone.
  EXPECT_EQ(Octopus().BestScoreB, 37);
  EXPECT_EQ(Octopus().BestScoreA, 80);
  EXPECT_EQ(Display(), "37");
  EXPECT_TRUE(Lit(kGameB));
  EXPECT_FALSE(Lit(kSpare1) || Lit(kSpare2) || Lit(kDiverInBoat));
  EXPECT_EQ(LitOf(kDiverFigure), std::vector<int32_t>{kCaught});
  // The struggle pose changes once a second, without a sound.
  std::vector<bool> poses;
  for (int32_t second = 0; second < 4; ++second) {
    EXPECT_TRUE(Driver().Run(100).empty());
    poses.push_back(Lit(kStruggle1));
  }
  EXPECT_EQ(poses, (std::vector<bool>{false, true, false, true}));
  // Left and Right do nothing; the demonstration returns after five minutes.
  Driver().Run(10, kKeyRight);
  EXPECT_EQ(Octopus().DiverPosition, 5);
  TConstantRandom frozen(0);
  // Five minutes are 30000 steps. The poses took 400 and the Right key 10, so this run stops at
  // 29999 and the single step after it crosses the limit. The Right presses did not restart the
  // wait.
  Driver().Run(30000 - 411);
  EXPECT_EQ(Octopus().State, 43);
  Driver().Step();
  EXPECT_EQ(Octopus().State, 7);
  Driver().Step();
  EXPECT_EQ(Octopus().State, 1);
  EXPECT_EQ(Octopus().Misses, 0);
  EXPECT_EQ(Octopus().ArmPosition, TArms{});
  EXPECT_EQ(Display(), "12:05 AM");
}

// The whole way with frozen arms: out to the treasure, two grabs (the
// second after the cooldown), back and a delivery; one diver figure at
// every tick.
TEST_F(OctopusEngineTest, DiverWalksToTheTreasureGrabsAndDeliversIt) {
  EnterPlay();
  // Branch B out at its full length keeps the branch choice from drawing.
  Octopus().ArmPosition = {0, 7, 0, 0, 0};
  // Answering the growth draws with 0 holds the arms still. Branch B at 7 is past its reach of 4,
  // so it cannot catch the diver when he passes place 2.
  random_.Otherwise(5, 0);
  // An ASSERT inside a lambda leaves only the lambda. A failure is recorded, but the test itself
  // goes on.
  const auto oneDiver = [&] {
    ASSERT_EQ(LitOf(kDiverFigure).size(), 1u) << Driver().Steps();
    ASSERT_LE(LitOf({40, 41, 42, 43, 44}).size(), 1u);
    ASSERT_LE(LitOf({kArmAtRest, kGrabPose1, kGrabPose2}).size(), 1u);
  };
  // Left in the boat or at place 1 without treasure does nothing.
  Tap(kKeyLeft);
  EXPECT_EQ(Octopus().DiverPosition, 0);
  for (int32_t place = 1; place <= 5; ++place) {
    Tap(kKeyRight);
    oneDiver();
    EXPECT_EQ(Octopus().DiverPosition, place);
    EXPECT_TRUE(Lit(34 + place));
    // Without treasure the diver cannot go back into the boat, so Left at place 1 leaves him
    // there.
    if (place == 1) {
      Tap(kKeyLeft);
      EXPECT_EQ(Octopus().DiverPosition, 1);
    }
  }
  EXPECT_TRUE(Lit(kArmAtRest));
  EXPECT_FALSE(Lit(kDiverInBoat));

  // The grab: pose 1 at once, pose 2 a tick later, the point a StepDelay on.
  Driver().Step(kKeyRight);
  EXPECT_EQ(Octopus().State, 9);
  EXPECT_TRUE(Lit(kGrabPose1));
  EXPECT_EQ(Driver().Step(kKeyRight), 2);
  EXPECT_EQ(Octopus().State, 10);
  // With the step after it this makes 22 steps, the 220 ms of StepDelay at a score of 0. The point
  // arrives on the last of them and not before, and holding Right does not hurry it.
  Driver().Run(21, kKeyRight);
  EXPECT_EQ(Octopus().Score, 0);
  EXPECT_EQ(Driver().Step(), 1);
  oneDiver();
  EXPECT_EQ(Octopus().Score, 1);
  EXPECT_TRUE(Octopus().Carrying);
  EXPECT_EQ(Octopus().GrabCooldown, 3);
  EXPECT_EQ(Octopus().State, 5);
  EXPECT_EQ(Display(), "1");
  Driver().Step();  // Right released

  // Right is swallowed for three play steps, then grabs again.
  for (int32_t step = 0; step < 3; ++step) {
    Tap(kKeyRight);
    EXPECT_EQ(Octopus().State, 5);
    // Each play step takes one off GrabCooldown, from 3 down to 0, and Right pressed before that
    // starts no grab.
    PlayStep();
  }
  EXPECT_EQ(Octopus().GrabCooldown, 0);
  Driver().Step(kKeyRight);
  EXPECT_EQ(Octopus().State, 9);
  RunToState(5);
  EXPECT_EQ(Octopus().Score, 2);
  EXPECT_TRUE(Lit(44));

  // Back with the treasure in the hand.
  for (int32_t place = 4; place >= 1; --place) {
    Tap(kKeyLeft);
    oneDiver();
    EXPECT_EQ(Octopus().DiverPosition, place);
    EXPECT_EQ(LitOf({40, 41, 42, 43, 44}), std::vector<int32_t>{39 + place});
  }
  // Set to a low count so that the check for 30 after the delivery shows a real reset and not a
  // value that never changed.
  Octopus().BoatSteps = 3;
  Driver().Step(kKeyLeft);
  EXPECT_EQ(Octopus().State, 11);
  EXPECT_EQ(Octopus().DiverPosition, 0);
  EXPECT_EQ(LitOf(kDiverFigure), std::vector<int32_t>{kDelivering});
  // Delivery: 11 and 12 at 250 ms, then the three points.
  std::vector<TSoundEvent> sounds;
  std::vector<std::vector<int32_t>> poses;
  for (int64_t tick = 1; tick <= 51; ++tick) {
    if (Driver().Step() != kNoSound) {
      sounds.push_back({tick, Driver().LastSound()});
      poses.push_back(LitOf(kDiverFigure));
    }
    oneDiver();
  }
  // The three points come one at a time, 25 ticks apart, each with its own sound, and take the
  // score from 2 to 5.
  EXPECT_EQ(sounds, (std::vector<TSoundEvent>{{1, 2}, {26, 2}, {51, 2}}));
  EXPECT_EQ(poses, (std::vector<std::vector<int32_t>>{{kDelivering}, {kStanding}, {kDelivering}}));
  EXPECT_EQ(Octopus().Score, 5);
  EXPECT_FALSE(Octopus().Carrying);
  EXPECT_EQ(Octopus().BoatSteps, 30);
  EXPECT_EQ(Octopus().State, 5);
  EXPECT_EQ(Display(), "5");
  // The last point leaves the delivering figure on the display. It takes the next play step to
  // draw the diver standing.
  PlayStep();
  EXPECT_EQ(LitOf(kDiverFigure), std::vector<int32_t>{kStanding});
}

TEST_F(OctopusEngineTest, DiverInTheBoatIsPushedOutOnTheThirtiethPlayStep) {
  EnterPlay();
  Octopus().ArmPosition = {0, 7, 0, 0, 0};
  random_.Otherwise(5, 0);
  ASSERT_EQ(Octopus().BoatSteps, 30);
  // BoatSteps falls by one per play step, so 29 steps bring it from 30 to 1 with the diver still
  // aboard. The thirtieth brings it to 0 and moves him to place 1.
  for (int32_t step = 1; step <= 29; ++step) {
    PlayStep();
    ASSERT_EQ(Octopus().DiverPosition, 0) << step;
  }
  EXPECT_EQ(Octopus().BoatSteps, 1);
  PlayStep();
  EXPECT_EQ(Octopus().BoatSteps, 0);
  EXPECT_EQ(Octopus().DiverPosition, 1);
  EXPECT_EQ(LitOf(kDiverFigure), std::vector<int32_t>{35});
  EXPECT_FALSE(Lit(kDiverInBoat));
  // The count also runs while the diver is away; it stays at 0.
  PlayStep();
  EXPECT_EQ(Octopus().BoatSteps, 0);
}

TEST_F(OctopusEngineTest, BonusNeedsAMissAndItsScoreAndBlinksTheSpareDivers) {
  struct TCase {
    int32_t Score;
    int32_t Misses;
    bool Delivery;
    // Expected when the score reaches or passes 200 or 500 with at least one miss to clear. A
    // delivery adds 3, so 198 passes 200 on its way to 201 and counts, while 196 ends at 199 and
    // 200 is already there; neither does.
    bool Bonus;
  };
  const TCase cases[] = {
      {199, 1, false, true}, {199, 0, false, false}, {200, 1, false, false}, {499, 2, false, true},
      {197, 1, true, true},  {198, 1, true, true},   {199, 1, true, true},   {200, 1, true, false},
      {497, 1, true, true},  {198, 0, true, false},  {196, 1, true, false},
  };
  for (const TCase& c : cases) {
    Bind(u"OC22_Octopus");
    EnterPlay();
    Octopus().Score = c.Score;
    Octopus().Misses = c.Misses;
    Octopus().DiverPosition = c.Delivery ? 1 : 5;
    Octopus().Carrying = c.Delivery;
    Tap(c.Delivery ? kKeyLeft : kKeyRight);
    Driver().RunUntil([&] { return Octopus().State == 5 || Octopus().State == 38; }, 200);
    EXPECT_EQ(Octopus().State, c.Bonus ? 38 : 5) << c.Score;
    EXPECT_EQ(Octopus().Score, c.Score + (c.Delivery ? 3 : 1));
    if (!c.Bonus) {
      continue;
    }
    std::vector<TSoundEvent> sounds;
    std::vector<bool> spares;
    // The blinking starts after one more play delay. At a score of 200 that is 216 ms, rounded up
    // to 22 steps; taking it off the tick puts the first blink at 0.
    const int64_t wait = (Octopus().StepDelay() + 9) / 10;
    for (int64_t tick = 1; tick <= wait + 200; ++tick) {
      if (Driver().Step() != kNoSound) {
        sounds.push_back({tick - wait, Driver().LastSound()});
        spares.push_back(Lit(kSpare2));
      }
    }
    EXPECT_EQ(sounds, (std::vector<TSoundEvent>{{0, 4}, {50, 4}, {100, 4}, {150, 4}, {200, 4}}));
    if (c.Misses == 1) {
      EXPECT_EQ(spares, (std::vector<bool>{false, true, false, true, false}));
    }
    // The bonus clears the misses, whether there was one or two, and play then resumes.
    EXPECT_EQ(Octopus().Misses, 0);
    EXPECT_EQ(Octopus().State, 5);
  }
}

TEST_F(OctopusEngineTest, ScoreWrapSetsTheBestScoreToNineHundredNinetyNine) {
  struct TCase {
    int32_t Score;
    bool Delivery;
    // The score keeps its last three digits: 997 + 3 gives 0, 998 + 3 gives 1 and 999 + 3 gives 2.
    // Passing 999 stores 999 as the best score of the game being played, here B.
    int32_t After;
  };
  const TCase cases[] = {{999, false, 0}, {997, true, 0}, {998, true, 1}, {999, true, 2}};
  for (const TCase& c : cases) {
    Bind(u"OC22_Octopus");
    EnterPlay(kKeyGameB);
    Octopus().Score = c.Score;
    Octopus().DiverPosition = c.Delivery ? 1 : 5;
    Octopus().Carrying = c.Delivery;
    Tap(c.Delivery ? kKeyLeft : kKeyRight);
    RunToState(5, 200);
    EXPECT_EQ(Octopus().Score, c.After);
    EXPECT_EQ(Octopus().BestScoreB, 999);
    EXPECT_EQ(Octopus().BestScoreA, 0);
  }
  // A delivery below the wrap leaves the best score alone.
  Octopus().BestScoreB = 10;
  Octopus().Score = 3;
  Octopus().DiverPosition = 1;
  Octopus().Carrying = true;
  Driver().Step();  // the last press, released outside play, unlatches here
  Tap(kKeyLeft);
  RunToState(5, 200);
  EXPECT_EQ(Octopus().Score, 6);
  EXPECT_EQ(Octopus().BestScoreB, 10);
}

TEST_F(OctopusEngineTest, GameKeyHeldShowsTheBestScoreAndPlayBeginsAfterRelease) {
  Driver().Step();
  Octopus().BestScoreA = 123;
  Octopus().BestScoreB = 45;
  Driver().Run(30, kKeyGameA);
  EXPECT_EQ(Octopus().State, 4);
  EXPECT_EQ(Display(), "123");
  EXPECT_TRUE(Lit(kGameA));
  EXPECT_FALSE(Lit(kGameB));
  Driver().Step();
  EXPECT_EQ(Octopus().State, 6);
  // Releasing the key loads a full play delay, so the first play picture, with a score of 0,
  // appears 22 steps later.
  EXPECT_EQ(Octopus().Delay, 220);
  Driver().Run(22);
  EXPECT_EQ(Octopus().State, 5);
  EXPECT_EQ(Display(), "0");
  EXPECT_EQ(Octopus().StepDelay(), 220);
  Octopus().GameB = 1;
  EXPECT_EQ(Octopus().StepDelay(), 190);
  struct TCase {
    int32_t Score;
    int32_t GameA;
    int32_t GameB;
  };
  // The delay is 220 ms in game A and 190 in game B, less 10 for each ten and 2 for each hundred
  // in the score. For 555 in game A that is 220 - 50 - 10 = 160. The units do not count, and going
  // from 99 to 100 slows play again, from 130 to 218.
  const TCase delays[] = {{0, 220, 190},   {9, 220, 190},   {10, 210, 180}, {99, 130, 100},
                          {100, 218, 188}, {555, 160, 130}, {999, 112, 82}};
  for (const TCase& c : delays) {
    Octopus().Score = c.Score;
    Octopus().GameB = 0;
    EXPECT_EQ(Octopus().StepDelay(), c.GameA) << c.Score;
    Octopus().GameB = 1;
    EXPECT_EQ(Octopus().StepDelay(), c.GameB) << c.Score;
  }
}

TEST_F(OctopusEngineTest, DemonstrationWalksGrabsAndDelivers) {
  Driver().Step();
  TConstantRandom frozen(0);
  Driver().Step(kKeyTime);
  Driver().Run(3);
  ASSERT_EQ(Octopus().State, 1);
  // Begins with the state already reached, so back() is valid on the first tick and only changes
  // are added.
  std::vector<int32_t> states = {1};
  std::vector<int32_t> places;
  for (int32_t tick = 0; tick < 1750; ++tick) {
    const int32_t before = Octopus().DiverPosition;
    Driver().Step();
    if (Octopus().State != states.back()) {
      states.push_back(Octopus().State);
    }
    if (Octopus().DiverPosition != before) {
      places.push_back(Octopus().DiverPosition);
    }
    ASSERT_EQ(LitOf(kDiverFigure).size(), 1u) << tick;
    // Each state shows the picture its predecessor drew.
    if (Octopus().State == 15) {
      EXPECT_TRUE(Lit(kGrabPose1));
    }
    if (Octopus().State == 16) {
      EXPECT_TRUE(Lit(kGrabPose2));
    }
    if (Octopus().State == 1 && Octopus().Carrying) {
      EXPECT_EQ(LitOf({40, 41, 42, 43, 44}), std::vector<int32_t>{39 + Octopus().DiverPosition});
    }
  }
  // State 1 does the walking. States 14 to 16 are the grab at the treasure, 17 to 19 the delivery
  // in the boat, and then the round starts again.
  EXPECT_EQ(states, (std::vector<int32_t>{1, 14, 15, 16, 1, 17, 18, 19, 1}));
  EXPECT_EQ(places, (std::vector<int32_t>{1, 2, 3, 4, 5, 4, 3, 2, 1, 0, 1, 2}));
  // The demonstration grabs and delivers without scoring, unlike play, where the same round would
  // have given points.
  EXPECT_EQ(Octopus().Score, 0);
  EXPECT_EQ(Display(), "12:00 AM");
  // The demonstration runs the arms of the play step, one draw of each kind
  // a second at most.
  EXPECT_FALSE(frozen.Calls().empty());
}

TEST_F(OctopusEngineTest, DemonstrationCatchesCountToThreeThenRestart) {
  Driver().Step();
  // A value of 4 answers 1 to the branch draw and 4 to the growth draw, so branch B is chosen and
  // the arm whose turn it is always grows. The diver is then bound to be caught.
  TConstantRandom growing(4);
  Driver().Step(kKeyTime);
  Driver().Run(3);
  ASSERT_EQ(Octopus().State, 1);
  ASSERT_GT(RunToState(29, 20000), 0);
  EXPECT_EQ(LitOf(kDiverFigure).size(), 1u);
  ASSERT_GT(RunToState(37, 2000), 0);
  EXPECT_EQ(LitOf(kDiverFigure), std::vector<int32_t>{kCaught});
  Driver().Run(100);
  EXPECT_EQ(Octopus().State, 8);
  EXPECT_EQ(Octopus().Misses, 1);
  Driver().Run(100);
  EXPECT_EQ(Octopus().State, 1);
  EXPECT_EQ(Octopus().DiverPosition, 0);
  // The third demonstration catch restarts it with the arms drawn in.
  ASSERT_GT(Driver().RunUntil([&] { return Octopus().State == 7; }, 100000), 0);
  // The count still stands at 3 in State 7. It is cleared by the time the demonstration is back in
  // State 1, a second later.
  EXPECT_EQ(Octopus().Misses, 3);
  Driver().Run(100);
  EXPECT_EQ(Octopus().State, 1);
  EXPECT_EQ(Octopus().Misses, 0);
  EXPECT_EQ(Octopus().ArmPosition, TArms{});
  EXPECT_EQ(Octopus().Score, 0);
}

TEST_F(OctopusEngineTest, AlarmRingsInTheDemonstrationAndIsQuietInPlay) {
  Driver().Step();
  Driver().Step(kKeyAlarm);
  Driver().Step();
  EXPECT_EQ(Octopus().AlarmState, 1);
  EXPECT_TRUE(Lit(kBell));
  EXPECT_FALSE(Lit(kBellRinging));
  TConstantRandom frozen(0);
  Driver().Step(kKeyTime);
  Driver().Run(3);
  ASSERT_EQ(Octopus().State, 1);
  // Noon is the alarm time a new engine starts with, so setting the clock to it makes the alarm
  // due.
  Driver().SetTime(12, 0);
  std::vector<int64_t> rings;
  int32_t ringingShown = 0;
  for (int32_t i = 0; i < 400; ++i) {
    if (Driver().Step() == 5) {
      rings.push_back(Driver().Steps());
    }
    ringingShown += Lit(kBellRinging) ? 1 : 0;
  }
  ASSERT_GE(rings.size(), 3u);
  for (size_t i = 1; i < rings.size(); ++i) {
    EXPECT_EQ(rings[i] - rings[i - 1], 100);
  }
  // The ringing bell blinks, so it is lit for only part of the 400 steps. The sound comes once a
  // second, every 100 steps.
  EXPECT_GT(ringingShown, 100);
  EXPECT_LT(ringingShown, 300);
  // A Game key silences it; ringing again in play, the ticks that begin in
  // States 5 and 6 report no alarm sound.
  Driver().Step(kKeyGameA);
  EXPECT_EQ(Octopus().AlarmState, 4);
  Driver().Run(30);
  Octopus().AlarmHour = Octopus().Hour;
  Octopus().AlarmMinute = Octopus().Minute;
  Octopus().AlarmState = 1;
  int32_t ringingInPlay = 0;
  for (int32_t i = 0; i < 2000; ++i) {
    // Clearing the misses on each step keeps catches from adding up to three and ending the game
    // before the alarm has rung in play.
    Driver().ClearMisses();
    // Whether the alarm may sound depends on the state in which the tick begins, so it is read
    // before the step, which can change it.
    const int32_t stateBefore = Octopus().State;
    const SoundNumber sound = Driver().Step(i % 40 == 0 ? kKeyRight : 0);
    if (stateBefore == 5 || stateBefore == 6) {
      ASSERT_NE(sound, 5) << i;
      // Counts the play ticks on which the alarm really was ringing. Without this, a silent run
      // could mean only that the alarm never went off.
      ringingInPlay += Octopus().AlarmState >= 2 ? 1 : 0;
    }
  }
  EXPECT_GT(ringingInPlay, 100);
}

TEST_F(OctopusEngineTest, ResetKeyFreezesThePictureAndClearsTheBestScores) {
  EnterPlay();
  Octopus().BestScoreA = 50;
  Octopus().DiverPosition = 3;
  Octopus().Misses = 2;
  const SegmentStates before = Driver().Segments();
  Driver().Run(3, kKeyReset | kKeyRight);
  // While Reset is held the engine is already back in State 0 with its scores cleared, but the
  // segments stay as they were. The first step without the key draws the all-lit picture.
  EXPECT_EQ(Driver().Segments(), before);
  EXPECT_EQ(Octopus().State, 0);
  EXPECT_EQ(Octopus().BestScoreA, 0);
  EXPECT_EQ(Octopus().DiverPosition, 0);
  Driver().Step();
  EXPECT_EQ(Driver().LitSegments(), AllBut(69, {1, 5, 8, 16, 23}));
  Octopus().Misses = 2;
  Driver().ClearMisses();
  EXPECT_EQ(Octopus().Misses, 0);
}

// The keys of a player who goes for the treasure now and then, and presses
// anything at other times.
class TOctopusKeyPlayer {
 public:
  explicit TOctopusKeyPlayer(uint32_t seed) : random_(seed) {}

  TGameKeys Next(const TOctopusGame& octopus) {
    // Starts at 0, so the first call already picks a mode. Two picks in three are for diving, and
    // each mode lasts up to 19999 steps before the next pick.
    if (modeFor_-- <= 0) {
      diving_ = random_() % 3 != 0;
      modeFor_ = static_cast<int64_t>(random_() % 20000);
    }
    const uint32_t r = random_() % 100000;
    if (r < 3) {
      return kKeyReset;
    }
    // 47 calls in 100000 press a Game, Time or Alarm key and hold it for up to 29 more steps.
    // Reset, just above, comes 3 times in 100000 and is not held on.
    if (r < 50) {
      const TGameKeys rare[] = {kKeyGameA, kKeyGameB, kKeyTime, kKeyAlarm};
      holdFor_ = static_cast<int64_t>(random_() % 30);
      mask_ = rare[random_() % std::size(rare)];
      return mask_;
    }
    if (holdFor_-- > 0) {
      return mask_;
    }
    if (!diving_) {
      // The two zeros make an idle hand twice as likely as any one of the key choices.
      const TGameKeys any[] = {0, 0, kKeyLeft, kKeyRight, kKeyLeft | kKeyRight, 1u << 8};
      mask_ = any[random_() % std::size(any)];
      holdFor_ = static_cast<int64_t>(random_() % 15);
      return mask_;
    }
    // Out without treasure, back with it, a press every few ticks.
    mask_ = 0;
    // No press follows directly on another while diving, because the engine needs a release in
    // between to take the next one.
    if (!pressed_ && random_() % 8 == 0) {
      // With treasure one press in four still goes right, so the diver also turns back and grabs
      // again before he delivers.
      mask_ = octopus.Carrying && random_() % 4 != 0 ? kKeyLeft : kKeyRight;
    }
    pressed_ = mask_ != 0;
    return mask_;
  }

 private:
  std::mt19937 random_;
  bool diving_ = false;
  bool pressed_ = false;
  int64_t modeFor_ = 0;
  int64_t holdFor_ = 0;
  TGameKeys mask_ = 0;
};

class OctopusLongRunTest : public ::testing::TestWithParam<std::u16string> {};

TEST_P(OctopusLongRunTest, KeepsItsInvariants) {
  TCheckedRandom random(20261231, {2, 5});
  // Six bytes more than the module has segments. The check in the loop demands that they stay 0,
  // which would show a write past segment 68.
  TModuleDriver driver(GetParam(), 69 + 6);
  const TOctopusGame& octopus = *EngineInstance<TOctopusGame>;
  TOctopusKeyPlayer player(777);
  // A generator of its own for the clock and miss calls, so they do not shift the sequence of keys
  // the player draws.
  std::mt19937 keys(31);
  std::set<int32_t> statesSeen;
  int32_t bestScore = 0;
  for (int64_t step = 0; step < 600000; ++step) {
    const TGameKeys mask = player.Next(octopus);
    if (keys() % 50000 == 0) {
      // Gives hours from -3 to 26 and minutes from -5 to 64, so values off both ends of the clock
      // are tried; the checks below demand a valid time after each step.
      driver.SetTime(static_cast<int32_t>(keys() % 30) - 3, static_cast<int32_t>(keys() % 70) - 5);
    }
    if (keys() % 40000 == 0) {
      driver.ClearMisses();
    }
    const int32_t stateBefore = octopus.State;
    const SoundNumber sound = driver.Step(mask);
    ASSERT_TRUE(sound == kNoSound || (sound >= 1 && sound <= 5)) << step;
    const SegmentStates& segments = driver.Segments();
    for (size_t i = 0; i < segments.size(); ++i) {
      ASSERT_LE(segments[i], i < 69 ? 1 : 0) << step << " segment " << i;
    }
    for (const TDigitCells& digit : kOctopusClockDisplay.Digits) {
      ASSERT_GE(DecodeDigit(segments, digit), 0) << step;
    }
    ASSERT_TRUE(octopus.State >= 0 && octopus.State <= 43) << step;
    statesSeen.insert(octopus.State);
    ASSERT_LE(octopus.AlarmState, 4);
    ASSERT_TRUE(octopus.DiverPosition >= 0 && octopus.DiverPosition <= 5) << step;
    for (size_t entry = 0; entry < kOctopusArms.size(); ++entry) {
      ASSERT_GE(octopus.ArmPosition[entry], 0);
      ASSERT_LE(octopus.ArmPosition[entry], kOctopusArms[entry].Length);
    }
    // The two branches of arm 1 share their first segment, so at most one of them may be out at a
    // time.
    ASSERT_TRUE(octopus.ArmPosition[0] == 0 || octopus.ArmPosition[1] == 0) << step;
    ASSERT_TRUE(octopus.ArmTurn >= 0 && octopus.ArmTurn <= 4);
    ASSERT_TRUE(octopus.GrabCooldown >= 0 && octopus.GrabCooldown <= 3);
    ASSERT_TRUE(octopus.BoatSteps >= 0 && octopus.BoatSteps <= 30);
    ASSERT_TRUE(octopus.Misses >= 0 && octopus.Misses <= 3);
    ASSERT_TRUE(octopus.Score >= 0 && octopus.Score <= 999);
    ASSERT_TRUE(octopus.Hour >= 0 && octopus.Hour <= 23 && octopus.Minute >= 0 &&
                octopus.Minute <= 59);
    // The clock moves in steps of 10 ms and starts over at a full minute, so the value stays a
    // multiple of 10 below 60000.
    ASSERT_TRUE(octopus.MilliSecond >= 0 && octopus.MilliSecond < 60000 &&
                octopus.MilliSecond % 10 == 0);
    bestScore = std::max(bestScore, octopus.Score);
    // Outside the all-lit clock-setting picture (and a held Reset, which
    // freezes the picture): one diver at most, where the diver is.
    if ((mask & kKeyReset) == 0 && !(segments[kGameA] != 0 && segments[kGameB] != 0)) {
      int32_t divers = 0;
      for (const int32_t segment : kDiverFigure) {
        divers += segments[static_cast<size_t>(segment)];
      }
      ASSERT_LE(divers, 1) << step << " in State " << octopus.State;
      // The demonstration enters State 17 with the diver in the boat
      // without drawing; its first tick draws him there, unless a key
      // leaves the state first.
      const bool undrawn = octopus.State == 17 || stateBefore == 17;
      for (int32_t place = 1; place <= 5 && !undrawn; ++place) {
        if (segments[static_cast<size_t>(34 + place)] != 0) {
          ASSERT_EQ(octopus.DiverPosition, place) << step << " in State " << octopus.State;
        }
      }
      ASSERT_LE(segments[40] + segments[41] + segments[42] + segments[43] + segments[44], 1);
      ASSERT_LE(segments[kArmAtRest] + segments[kGrabPose1] + segments[kGrabPose2], 1);
      ASSERT_LE(segments[kStruggle1] + segments[kStruggle2], 1);
      // Segment 51 is left out because it belongs to both branches and says nothing about which
      // one is out.
      const bool branchA = segments[52] != 0 || segments[53] != 0;
      const bool branchB = segments[54] != 0 || segments[55] != 0 || segments[56] != 0;
      ASSERT_FALSE(branchA && branchB) << step;
    }
  }
  // The checks above would also pass for an engine that never left its first picture. These
  // states, the score and the number of draws prove that the run reached play, grabs, deliveries,
  // catches and the end of a game.
  for (const int32_t state : {1, 5, 9, 10, 11, 13, 14, 17, 20, 28, 29, 37, 43}) {
    EXPECT_EQ(statesSeen.count(state), 1u) << state;
  }
  EXPECT_GT(bestScore, 10);
  EXPECT_GT(random.Draws(), 2000);
}

INSTANTIATE_TEST_SUITE_P(Modules, OctopusLongRunTest,
                         ::testing::Values(u"OC22_Octopus", u"IM03_MysteriesOfTheOcean"));

TEST(OctopusSegmentMap, NamesEverySegmentAndOrdersTheDiverAndTheArms) {
  std::set<std::string_view> names;
  for (const TSegmentInfo& info : kOctopusSegmentMap) {
    EXPECT_FALSE(info.Name.empty());
    EXPECT_FALSE(info.Group.empty());
    names.insert(info.Name);
  }
  // The set drops duplicates, so equal sizes mean that no two segments have the same name.
  EXPECT_EQ(names.size(), kOctopusSegmentMap.size());
  for (int32_t place = 1; place <= 5; ++place) {
    EXPECT_EQ(kOctopusSegmentMap[static_cast<size_t>(34 + place)].Group, "diver");
    EXPECT_EQ(kOctopusSegmentMap[static_cast<size_t>(34 + place)].Order, place);
    EXPECT_EQ(kOctopusSegmentMap[static_cast<size_t>(39 + place)].Group, "bag");
    EXPECT_EQ(kOctopusSegmentMap[static_cast<size_t>(39 + place)].Order, place);
  }
  const struct {
    int32_t First;
    int32_t Count;
    const char* Group;
  } arms[] = {{57, 5, "arm 2"}, {62, 4, "arm 3"}, {66, 3, "arm 4"}};
  for (const auto& arm : arms) {
    for (int32_t k = 0; k < arm.Count; ++k) {
      const TSegmentInfo& info = kOctopusSegmentMap[static_cast<size_t>(arm.First + k)];
      EXPECT_EQ(info.Group, arm.Group);
      EXPECT_EQ(info.Order, k + 1);
    }
  }
  for (size_t digit = 0; digit < kOctopusClockDisplay.Digits.size(); ++digit) {
    for (size_t cell = 0; cell < 7; ++cell) {
      const TSegmentInfo& info =
          kOctopusSegmentMap[static_cast<size_t>(kOctopusClockDisplay.Digits[digit][cell])];
      EXPECT_EQ(info.Group, "digit " + std::to_string(digit + 1));
      EXPECT_EQ(info.Order, static_cast<int8_t>(cell));
    }
  }
}
