// The cook engine driven through its module: turns, tosses and drops, the
// hold and the low arc, speed, bonus, game over, the demonstration, the
// automatic player and long seeded runs.
#include "games/cook_engine.h"

#include <algorithm>
#include <iterator>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "games/cook_modules.h"
#include "games/engine_module.h"
#include "tests/games/engine_driver.h"
#include "tests/support/scripted_random.h"

namespace {

// Segments named by the tests.
constexpr int32_t kHoldOff = 0;
constexpr int32_t kHoldOn = 1;
constexpr int32_t kGameA = 4;
constexpr int32_t kGameB = 5;
constexpr int32_t kBell = 6;
constexpr int32_t kRinging = 7;
constexpr int32_t kFloorEmpty = 10;
constexpr int32_t kThirdMiss = 16;
constexpr int32_t kSecondMiss = 17;
constexpr int32_t kFirstMiss = 18;
constexpr int32_t kCook = 19;
constexpr int32_t kRaisedPan = 23;
constexpr int32_t kLowPan = 27;
constexpr int32_t kFood = 52;  // 52 + 5 * item + segment
constexpr int32_t kMissLabel = 72;

class CookEngineTest : public ::testing::Test {
 protected:
  // CookAutoplayMemory lives outside the module instance and survives its recreation, so it is
  // cleared here. Otherwise a countdown left by one test would decide the first keys of the next.
  CookEngineTest() {
    CookAutoplayMemory = {};
    driver_ = std::make_unique<TModuleDriver>(u"IM04_MerryCook", kCookSegmentCount);
  }

  TModuleDriver& Driver() { return *driver_; }
  // Fetched on every call, because Recreate() replaces the module instance. A reference kept from
  // before it would point at the old game.
  TCookGame& Game() { return *EngineInstance<TCookGame>; }
  std::string Display() { return DecodeDisplay(driver_->Segments(), kCookClockDisplay); }
  bool Lit(int32_t segment) { return driver_->Lit(segment); }

  // The mask starts with its low sixteen bits set, so a test that expects 0 or a single key also
  // proves that the player overwrites the mask instead of adding to it.
  TGameKeys Autoplay() {
    TGameKeys keys = 0xFFFF;
    Driver().Procs().Autoplay(keys);
    return keys;
  }

  // From a fresh module to the first tick of play, the items thrown.
  void EnterPlay(TGameKeys gameKey = kKeyGameA) {
    // The key is pressed for one tick and released in the next. The release leads to state 6, and
    // 25 ticks of 10 ms later the throw starts play in state 9. The asserts return only from this
    // helper, so a failure here does not stop the calling test.
    Driver().Step();
    Driver().Step(gameKey);
    Driver().Step();
    ASSERT_EQ(Game().State, 6);
    Driver().Run(25);
    ASSERT_EQ(Game().State, 9);
  }

  // Runs the next play step now.
  SoundNumber PlayStep(TGameKeys keys = 0) {
    // One driver step uses up 10 ms, so a delay of 10 runs out in the next one. The test thus
    // reaches the play step without ticking through the usual wait, and a scripted draw falls in a
    // known step.
    Game().Delay = 10;
    return Driver().Step(keys);
  }

  // From a fresh module to the clock with its demonstration; the next demo
  // step comes 100 ticks later.
  void EnterDemo() {
    Driver().Step();
    Driver().Step(kKeyTime);
    Driver().Run(2);
    ASSERT_EQ(Game().State, 8);
    Driver().Run(100);
    ASSERT_EQ(Game().State, 1);
  }

  // The segment of each item that is lit: 0 in the pan .. 4 the top, -1 none.
  std::array<int32_t, 4> FoodShown() {
    // The result starts at -1 and a later lit segment overwrites an earlier one, so the highest
    // lit segment wins should an item show more than one.
    std::array<int32_t, 4> shown{};
    for (int32_t item = 0; item < 4; ++item) {
      shown[static_cast<size_t>(item)] = -1;
      for (int32_t segment = 0; segment < 5; ++segment) {
        if (Lit(kFood + 5 * item + segment)) {
          shown[static_cast<size_t>(item)] = segment;
        }
      }
    }
    return shown;
  }

  // The lit segment of the floor 10..15, -1 for none.
  int32_t FloorShown() {
    for (int32_t segment = kFloorEmpty; segment <= 15; ++segment) {
      if (Lit(segment)) {
        return segment;
      }
    }
    return -1;
  }

  // Declared first: the source outlives the driver.
  TScriptedRandom random_;
  std::unique_ptr<TModuleDriver> driver_;
};

// The result is in ascending order, so it can be compared directly with the driver's list of lit
// segments.
std::vector<int32_t> AllBut(int32_t count, const std::set<int32_t>& off) {
  std::vector<int32_t> lit;
  for (int32_t i = 0; i < count; ++i) {
    if (off.count(i) == 0) {
      lit.push_back(i);
    }
  }
  return lit;
}

// Both ends are included: LitRange(driver, 10, 15) looks at six segments.
std::vector<int32_t> LitRange(const TModuleDriver& driver, int32_t first, int32_t last) {
  std::vector<int32_t> lit;
  for (int32_t i = first; i <= last; ++i) {
    if (driver.Lit(i)) {
      lit.push_back(i);
    }
  }
  return lit;
}

// Every segment but PM and the cells that 2, 0 and 0 leave dark.
std::vector<int32_t> ClockSettingPicture() {
  // Five segments are dark: PM, two cells of the 2 and one cell of each 0.
  return AllBut(kCookSegmentCount, {3, 33, 36, 44, 51});
}

}  // namespace

TEST_F(CookEngineTest, FirstStepLightsEveryFigureAndResetRedrawsItWhileHeld) {
  EXPECT_EQ(Driver().Step(), kNoSound);
  EXPECT_EQ(Game().State, 0);
  EXPECT_EQ(Driver().LitSegments(), ClockSettingPicture());
  EXPECT_EQ(Display(), "12:00 AM");

  // Holding Reset during play shows the clock-setting picture at once and
  // keeps the demonstration's drop record.
  EnterPlay();
  Game().DemoDrops = 6;
  // Planted values that tell apart what Reset clears from what it keeps: the best score must go
  // back to 0, the drop record must still be 6.
  Game().BestScoreA = 12;
  Driver().Step(kKeyReset);
  EXPECT_EQ(Driver().LitSegments(), ClockSettingPicture());
  // Right would advance the minutes while the clock is being set. It is held together with Reset
  // here, and the clock must still read 12:00 AM afterwards.
  Driver().Run(3, kKeyReset | kKeyRight);
  EXPECT_EQ(Game().State, 0);
  EXPECT_EQ(Game().BestScoreA, 0);
  EXPECT_EQ(Game().DemoDrops, 6);
  EXPECT_EQ(Game().FoodHeight, (std::array<int32_t, 4>{0, 0, 0, 0}));
  EXPECT_EQ(Display(), "12:00 AM");
}

TEST_F(CookEngineTest, ClockIsSetByLeftAndRightAndTheAlarmRingsOutsidePlay) {
  Driver().Step();
  // A held key advances the clock once per 25 ticks: 50 ticks of Right add two minutes, 25 ticks
  // of Left take the hour from 12 to 1, which gives 1:02.
  Driver().Run(25 * 2, kKeyRight);
  Driver().Run(25, kKeyLeft);
  EXPECT_EQ(Display(), "1:02 AM");
  Driver().Step(kKeyAlarm);
  Driver().Step();
  EXPECT_EQ(Game().State, 2);
  EXPECT_EQ(Display(), "12:00 PM");
  EXPECT_TRUE(Lit(kBell));
  EXPECT_FALSE(Lit(kRinging));

  // Ringing in the clock: the bell with its ringing mark, sound 5.
  TCheckedRandom random(5, {2, 3, 4, 5});
  Driver().Step(kKeyTime);
  Driver().Run(2);
  // Noon is the alarm time shown above as 12:00 PM, so moving the clock there makes the alarm due.
  Driver().SetTime(12, 0);
  int32_t rings = 0;
  bool ringing = false;
  for (int32_t i = 0; i < 300; ++i) {
    rings += Driver().Step() == 5 ? 1 : 0;
    ringing = ringing || (Lit(kBell) && Lit(kRinging));
  }
  EXPECT_GE(rings, 3);
  EXPECT_TRUE(ringing);
  // In play it rings without a sound.
  Driver().RunUntil([&] { return Game().State != 11; }, 200);
  // One tick for the press, one for the release and 25 for the wait before the throw, which is why
  // 26 ticks follow the key.
  Driver().Step(kKeyGameA);
  Driver().Run(26);
  ASSERT_EQ(Game().State, 9);
  Game().AlarmState = 1;
  // Nobody moves the cook here, so an item may drop and end state 9 before the 300 ticks are over.
  // The loop stops then, since only play is meant to be silent.
  for (int32_t i = 0; i < 300 && Game().State == 9; ++i) {
    ASSERT_NE(Driver().Step(), 5) << i;
  }
  // Shows that the alarm did go off during play. Without this the silence checked above could also
  // mean that it never rang.
  EXPECT_GE(Game().AlarmState, 2);
}

TEST_F(CookEngineTest, HoldingAGameKeyShowsTheBestScoreAndReleaseThrowsTheItems) {
  // The key held, the segments expected while it is held and the heights after the throw. Game A
  // has no item 4, so cook segment 22 and pan segment 30 stay dark and the last height is -1.
  struct TCase {
    TGameKeys Key;
    std::vector<int32_t> Start;  // lit among 0..30 while the key is held
    std::array<int32_t, 4> Thrown;
  };
  const TCase cases[] = {
      {kKeyGameA, {0, kGameA, 10, 19, 20, 21, 27, 28, 29}, {1, 1, 1, -1}},
      {kKeyGameB, {0, kGameB, 10, 19, 20, 21, 22, 27, 28, 29, 30}, {1, 1, 1, 1}},
  };
  for (const TCase& c : cases) {
    Driver().Recreate();
    Driver().Step();
    // Two different values show that each key brings up the best score of its own game.
    Game().BestScoreA = 31;
    Game().BestScoreB = 47;
    Driver().Run(30, c.Key);
    EXPECT_EQ(Game().State, 4);
    EXPECT_EQ(Display(), c.Key == kKeyGameA ? "31" : "47");
    EXPECT_EQ(LitRange(Driver(), 0, 30), c.Start);
    EXPECT_EQ(Game().CookPosition, 1);
    // Play begins 250 ms after the release with the throw.
    EXPECT_TRUE(Driver().Run(25).empty());
    EXPECT_EQ(Driver().Step(), 4);
    EXPECT_EQ(Game().State, 9);
    EXPECT_EQ(Game().FoodHeight, c.Thrown);
    EXPECT_TRUE(Lit(kRaisedPan) && Lit(kRaisedPan + 1) && Lit(kRaisedPan + 2));
    EXPECT_EQ(Lit(kFood + 16), c.Key == kKeyGameB);  // item 4 at height 1
    // The full step delay of a game that starts at score 0.
    EXPECT_EQ(Game().Delay, 250);
  }
}

TEST_F(CookEngineTest, ItemsMoveInTurnOrderOneThreeTwoFour) {
  struct TCase {
    TGameKeys Key;
    std::vector<int32_t> Moved;  // the item (1..4) that moves in each play step
  };
  const TCase cases[] = {{kKeyGameB, {1, 3, 2, 4, 1, 3}}, {kKeyGameA, {1, 3, 2, 1, 3, 2}}};
  for (const TCase& c : cases) {
    Driver().Recreate();
    EnterPlay(c.Key);
    const int32_t items = c.Key == kKeyGameB ? 4 : 3;
    // All items start in the air at place 2. Six steps move an item at most twice, to place 4, so
    // none lands in the pan and neither a toss nor a drop disturbs the order.
    Game().FoodHeight = {2, 2, 2, items == 4 ? 2 : -1};
    Game().ServeIndex = 0;
    Game().CookPosition = 0;
    std::vector<int32_t> moved;
    for (size_t step = 0; step < c.Moved.size(); ++step) {
      // The hold is looked at every second step, then every item draws.
      if (step % 2 == 0) {
        // The arguments are the range of the draw and its result. Only a 0 toggles the hold, so a
        // 1 leaves it as it is.
        random_.Expect(4, 1);
      }
      // The third argument is the number of such draws, one for each item in the game. A result
      // other than 0 means no jump to the low arc, so only the item whose turn it is changes
      // place.
      random_.Expect(5, 1, items);
      const std::array<int32_t, 4> before = Game().FoodHeight;
      EXPECT_EQ(PlayStep(), 1);
      for (int32_t item = 0; item < 4; ++item) {
        if (Game().FoodHeight[static_cast<size_t>(item)] != before[static_cast<size_t>(item)]) {
          moved.push_back(item + 1);
        }
      }
      EXPECT_EQ(random_.Pending(), 0u);
    }
    EXPECT_EQ(moved, c.Moved);
    // Six steps in a cycle of four turns end at 6 - 4 = 2. Game A passes over the turn of the
    // absent item 4, so its six steps are two full rounds and end at 0.
    EXPECT_EQ(Game().ServeIndex, items == 4 ? 2 : 0);
    EXPECT_EQ(FoodShown()[3], items == 4 ? 3 : -1);
  }
}

TEST_F(CookEngineTest, TossNeedsTheCookUnderAnItemInThePanAndFreezesTheStep) {
  EnterPlay();
  // Item 2 lies in the pan at height 0 and the cook stands at position 1, directly under it:
  // positions count from 0, items from 1.
  Game().FoodHeight = {3, 0, 5, -1};
  Game().CookPosition = 1;
  // No draw at all: nothing moves in a step that finds a toss.
  EXPECT_EQ(PlayStep(), 1);
  EXPECT_EQ(Game().State, 10);
  EXPECT_EQ(random_.Calls().size(), 0u);
  EXPECT_EQ(Driver().Step(), 2);
  EXPECT_EQ(Game().Score, 1);
  EXPECT_EQ(Game().FoodHeight, (std::array<int32_t, 4>{3, 1, 5, -1}));
  EXPECT_EQ(Game().State, 9);
  EXPECT_EQ(Game().Delay, 250);
  EXPECT_EQ(Display(), "1");
  // During a toss the pan is raised at the cook's position and no low pan is lit, so 24 is the
  // only pan segment.
  EXPECT_EQ(LitRange(Driver(), kRaisedPan, kLowPan + 3), (std::vector<int32_t>{kRaisedPan + 1}));
  // Item 3 at height 5 lights segment 3, the same one as item 1 at height 3. Places above 4 are
  // the way down and reuse the segments of the way up.
  EXPECT_EQ(FoodShown(), (std::array<int32_t, 4>{3, 1, 3, -1}));

  // An item in the pan waits for its turn; the cook may arrive until then.
  Game().FoodHeight = {0, 4, 4, -1};
  Game().ServeIndex = 1;  // item 3's turn
  Game().CookPosition = 2;
  random_.Expect(4, 1).Expect(5, 1, 3);
  PlayStep();
  EXPECT_EQ(Game().FoodHeight, (std::array<int32_t, 4>{0, 4, 5, -1}));
  // The tick without keys releases Left between the two presses, so the cook takes two separate
  // steps, from 2 to 1 to 0.
  Driver().Step(kKeyLeft);
  Driver().Step();
  Driver().Step(kKeyLeft);
  EXPECT_EQ(Game().CookPosition, 0);
  EXPECT_TRUE(Lit(kCook) && Lit(kLowPan));
  EXPECT_FALSE(Lit(kCook + 1));
  PlayStep();
  // Item 1 is now over the cook, so the next play step finds a toss where it would otherwise have
  // gone on to another item's turn.
  EXPECT_EQ(Game().State, 10);
}

struct TDropCase {
  TGameKeys Key;
  int32_t Item;                // 1..4
  std::vector<int64_t> Ticks;  // ticks of the drop sounds after the play step
  std::vector<int32_t> Floor;  // the lit floor segment at each of them
};

// Adds the drop parameters to the fixture, so a case can use EnterPlay, PlayStep and the scripted
// random source like the other tests.
class CookDropTest : public CookEngineTest, public ::testing::WithParamInterface<TDropCase> {};

TEST_P(CookDropTest, DroppedItemSlidesAlongTheFloorThenCountsAMiss) {
  const TDropCase& c = GetParam();
  EnterPlay(c.Key);
  const size_t item = static_cast<size_t>(c.Item - 1);
  // The other items hang at place 3, away from the pan, so the only item that can drop is the one
  // under test.
  Game().FoodHeight = {3, 3, 3, c.Key == kKeyGameB ? 3 : -1};
  Game().FoodHeight[item] = 0;
  // Looks the item up in the turn table to make it its turn, because an item in the pan drops only
  // then. Item 2, for example, has index 1 and its turn comes third, so ServeIndex becomes 2.
  Game().ServeIndex = static_cast<int32_t>(
      std::find(kCookTurnItem.begin(), kCookTurnItem.end(), static_cast<int32_t>(item)) -
      kCookTurnItem.begin());
  // Any position but the item's own will do. Item 1 belongs to position 0, so the cook goes to 3
  // for it and to 0 for the others.
  Game().CookPosition = item == 0 ? 3 : 0;
  // The dropping item makes no draw of its own: three of the four items draw in game B, two of the
  // three in game A.
  random_.Expect(4, 1).Expect(5, 1, c.Key == kKeyGameB ? 3 : 2);
  EXPECT_EQ(PlayStep(), 1);
  EXPECT_EQ(Game().State, 11 + c.Item);
  EXPECT_EQ(Game().FoodHeight[item], -1);
  EXPECT_EQ(FoodShown()[item], -1);

  std::vector<int64_t> ticks;
  std::vector<int32_t> floor;
  int64_t throwTick = 0;
  // The throw follows the last drop sound by 97 ticks, so 100 more ticks are enough to see it.
  for (int64_t tick = 1; tick <= c.Ticks.back() + 100; ++tick) {
    const SoundNumber sound = Driver().Step();
    if (sound == 3) {
      ticks.push_back(tick);
      floor.push_back(FloorShown());
    } else if (sound == 4) {
      throwTick = tick;
    }
  }
  EXPECT_EQ(ticks, c.Ticks);
  EXPECT_EQ(floor, c.Floor);
  EXPECT_EQ(Game().Misses, 1);
  EXPECT_TRUE(Lit(kFirstMiss) && Lit(kMissLabel));
  EXPECT_FALSE(Lit(kSecondMiss));
  // 720 ms after the miss the cook is back at place 1, 250 ms later the throw.
  EXPECT_EQ(throwTick, c.Ticks.back() + 72 + 25);
  EXPECT_EQ(Game().CookPosition, 1);
  // The dropped item is thrown again with the rest and is back at height 1.
  EXPECT_EQ(Game().FoodHeight[item], 1);
}

// An item first shows at floor segment 10 plus its number and slides to 15. The first stay lasts
// 72 ticks, each further segment 18, and 15 again 72 before the floor goes dark and the miss
// counts. Item 3: sounds at 1, 73, 91 and 163, on segments 13, 14, 15 and none. An item further
// along has a shorter way and fewer sounds.
INSTANTIATE_TEST_SUITE_P(
    Items, CookDropTest,
    ::testing::Values(TDropCase{kKeyGameA, 1, {1, 73, 91, 109, 127, 199}, {11, 12, 13, 14, 15, -1}},
                      TDropCase{kKeyGameA, 2, {1, 73, 91, 109, 181}, {12, 13, 14, 15, -1}},
                      TDropCase{kKeyGameB, 3, {1, 73, 91, 163}, {13, 14, 15, -1}},
                      TDropCase{kKeyGameB, 4, {1, 73, 145}, {14, 15, -1}}));

TEST_F(CookEngineTest, HeldItemOneStaysAtPlaceSixAndTheOthersGoOn) {
  EnterPlay();
  // Place 2 shows that the held item is put straight to place 6, not moved there one place at a
  // time.
  Game().FoodHeight = {2, 1, 1, -1};
  Game().Hold = true;
  // With the timer at 1 this step does not look at the hold, so no draw of range 4 is scripted.
  // The timer is then 0, and the next step does look.
  Game().HoldTimer = 1;
  Game().ServeIndex = 0;
  Game().CookPosition = 3;
  // Item 1 is held: it draws nothing and does not move on its turn.
  random_.Expect(5, 1, 2);
  PlayStep();
  EXPECT_EQ(Game().FoodHeight, (std::array<int32_t, 4>{6, 1, 1, -1}));
  EXPECT_TRUE(Lit(kHoldOn));
  EXPECT_FALSE(Lit(kHoldOff));
  EXPECT_EQ(Game().HoldTimer, 0);
  // The three turns belong to item 3, item 2 and again item 1. The first two go from 1 to 2, while
  // item 1 stays at 6 on its turn. The hold is looked at in the first and third step.
  for (int32_t step = 0; step < 3; ++step) {
    if (step % 2 == 0) {
      random_.Expect(4, 1);
    }
    random_.Expect(5, 1, 2);
    PlayStep();
    EXPECT_EQ(Game().FoodHeight[0], 6);
  }
  EXPECT_EQ(Game().FoodHeight, (std::array<int32_t, 4>{6, 2, 2, -1}));
  random_.Expect(5, 1, 2);
  PlayStep();
  EXPECT_EQ(Game().FoodHeight, (std::array<int32_t, 4>{6, 2, 3, -1}));
  // The hold toggles on a draw of 0, looked at every second step; then
  // item 1 draws again and moves on its next turn.
  random_.Expect(4, 0).Expect(5, 1, 3);
  PlayStep();
  EXPECT_FALSE(Game().Hold);
  EXPECT_TRUE(Lit(kHoldOff));
  EXPECT_EQ(Game().FoodHeight, (std::array<int32_t, 4>{6, 3, 3, -1}));
  random_.Expect(5, 1, 3);
  PlayStep();
  EXPECT_EQ(Game().FoodHeight, (std::array<int32_t, 4>{7, 3, 3, -1}));
}

TEST_F(CookEngineTest, LowArcDrawIsMadeForEveryItemThatMoves) {
  EnterPlay(kKeyGameB);
  Game().FoodHeight = {2, 3, 4, 0};
  // Keeps the draw for the hold out of this step, so only the four low arc draws are scripted.
  Game().HoldTimer = 1;
  Game().ServeIndex = 0;
  // Item 4 lies in the pan, but the cook is under item 2, so the step finds no toss and runs on to
  // the draws.
  Game().CookPosition = 1;
  // Place 2 jumps to 6 and moves on its turn; place 3 jumps to 5; the
  // others draw as well and stay.
  random_.Expect(5, 0, 4);
  PlayStep();
  EXPECT_EQ(Game().FoodHeight, (std::array<int32_t, 4>{7, 5, 4, 0}));
  // Heights 7 and 5 are on the way down and show as segments 1 and 3, which is 8 minus the height.
  // Heights 4 and 0 show as themselves.
  EXPECT_EQ(FoodShown(), (std::array<int32_t, 4>{1, 3, 4, 0}));
}

TEST_F(CookEngineTest, StepDelayAndTheAutomaticPlayersPeriodFollowTheScore) {
  // Ten points take 10 ms off: 99 points give 250 - 9 * 10 = 160. Going from 199 to 200 raises the
  // delay again, from 150 to 210. From 200 to 399 the automatic player decides less often than the
  // items step, and at 900 its period of 160 is twice the step delay.
  struct TCase {
    int32_t Score;
    int32_t StepDelay;
    int32_t AutoplayPeriod;  // the countdown a decision starts
  };
  const TCase cases[] = {{0, 250, 250},   {99, 160, 160},  {100, 240, 240}, {199, 150, 150},
                         {200, 210, 230}, {299, 120, 140}, {300, 190, 220}, {399, 100, 130},
                         {400, 210, 210}, {450, 160, 160}, {899, 80, 80},   {900, 80, 160},
                         {999, 80, 70}};
  EnterPlay();
  for (const TCase& c : cases) {
    Game().Score = c.Score;
    EXPECT_EQ(Game().StepDelay(), c.StepDelay) << c.Score;
    // With the memory cleared the next call makes a new decision, so the countdown read afterwards
    // is a full period.
    CookAutoplayMemory = {};
    Autoplay();
    EXPECT_EQ(CookAutoplayMemory.AutoplayCountdown, c.AutoplayPeriod) << c.Score;
  }
}

TEST_F(CookEngineTest, BonusAtTwoHundredNeedsAMissAndScoreWrapsAtAThousand) {
  EnterPlay();
  // The coming toss makes it 200 with two misses on the board, which together bring the bonus.
  Game().Score = 199;
  Game().Misses = 2;
  Game().FoodHeight = {0, 4, 4, -1};
  Game().CookPosition = 0;
  PlayStep();
  EXPECT_EQ(Driver().Step(), 2);
  EXPECT_EQ(Game().State, 21);
  std::vector<TSoundEvent> sounds;
  std::vector<bool> marks;
  // Five sounds come 50 ticks apart, the first after 21 ticks, so the last one falls on tick 21 +
  // 4 * 50 = 221, where the loop ends. The miss marks alternate between dark and lit at the sounds
  // and end dark.
  for (int64_t tick = 1; tick <= 21 + 4 * 50; ++tick) {
    if (Driver().Step() != kNoSound) {
      sounds.push_back({tick, Driver().LastSound()});
      marks.push_back(Lit(kFirstMiss));
    }
  }
  EXPECT_EQ(sounds, (std::vector<TSoundEvent>{{21, 3}, {71, 3}, {121, 3}, {171, 3}, {221, 3}}));
  EXPECT_EQ(marks, (std::vector<bool>{false, true, false, true, false}));
  EXPECT_EQ(Game().Misses, 0);
  EXPECT_EQ(Game().State, 9);
  // The loop ends on the tick that starts this delay, so its full value can still be read.
  EXPECT_EQ(Game().Delay, 500);

  // No misses, no bonus.
  Game().Score = 499;
  // The cook still stands at position 0, so item 1 in the pan leads to a toss here and again
  // below.
  Game().FoodHeight = {0, 4, 4, -1};
  PlayStep();
  Driver().Step();
  EXPECT_EQ(Game().Score, 500);
  EXPECT_EQ(Game().State, 9);

  Game().Score = 999;
  Game().FoodHeight = {0, 4, 4, -1};
  PlayStep();
  Driver().Step();
  EXPECT_EQ(Game().Score, 0);
  // The best score keeps 999 although the score itself has wrapped to 0, so the wrap does not cost
  // the player the record.
  EXPECT_EQ(Game().BestScoreA, 999);
  EXPECT_EQ(Display(), "0");
}

TEST_F(CookEngineTest, ThirdMissEndsTheGameTheCookStillMovesThenTheDemoReturns) {
  // The game runs on into the demonstration here, so the draws come from a seeded source. The list
  // holds the ranges the scripted tests name: 4 and 3 for the hold in play and in the
  // demonstration, 5 for the low arc, 2 for the way the demonstration's cook walks.
  TCheckedRandom random(11, {2, 3, 4, 5});
  EnterPlay();
  Game().Misses = 2;
  Game().Score = 64;
  Game().BestScoreA = 50;
  Game().BestScoreB = 80;
  Game().FoodHeight = {0, 4, 4, -1};
  Game().ServeIndex = 0;
  Game().CookPosition = 2;
  PlayStep();
  ASSERT_EQ(Game().State, 12);
  // Item 1 counts its miss 199 ticks after the play step, as in the drop cases above.
  Driver().Run(199);
  EXPECT_EQ(Game().State, 26);
  EXPECT_EQ(Game().Misses, 3);
  // The score of 64 beats the 50 of game A and is stored there. Game B keeps its 80, since it was
  // not the game played.
  EXPECT_EQ(Game().BestScoreA, 64);
  EXPECT_EQ(Game().BestScoreB, 80);
  EXPECT_EQ(Game().Delay, 300000);
  EXPECT_TRUE(Lit(kFirstMiss) && Lit(kSecondMiss) && Lit(kThirdMiss));
  EXPECT_EQ(Display(), "64");
  EXPECT_TRUE(Lit(kCook + 2) && Lit(kLowPan + 2));
  EXPECT_TRUE(LitRange(Driver(), kRaisedPan, kRaisedPan + 3).empty());
  Driver().Step(kKeyRight);
  EXPECT_EQ(Game().CookPosition, 3);
  EXPECT_TRUE(Lit(kCook + 3));
  // The wait of 300000 ms is 30000 ticks. The step with Right was the first, these 29998 bring the
  // count to 29999, and the single step below ends the wait.
  Driver().Run(29999 - 1);
  EXPECT_EQ(Game().State, 26);
  Driver().Step();
  EXPECT_EQ(Game().State, 7);
  Driver().Step();
  EXPECT_EQ(Game().State, 8);
  EXPECT_EQ(Game().DemoDrops, 1);
  // The clock has gone on during the game and the five minutes of waiting.
  EXPECT_EQ(Display(), "12:05 AM");
  EXPECT_EQ(LitRange(Driver(), 19, 30), (std::vector<int32_t>{19, 20, 21, 22, 27, 28, 29, 30}));
}

TEST_F(CookEngineTest, DemonstrationDropsRecordsAndRestartsOnceAllFourAreDown) {
  EnterDemo();
  EXPECT_EQ(Game().FoodHeight, (std::array<int32_t, 4>{1, 1, 1, 1}));
  EXPECT_EQ(Game().DemoDrops, 1);
  EXPECT_TRUE(Lit(kFloorEmpty));

  // Items 2 to 4 are down; item 1 lies in the pan on its turn, the cook
  // stands elsewhere: it drops, its turn is not skipped since none is left.
  Game().DemoDrops = 1 | 4 | 8 | 16;
  // Item 1 is the only one left and its turn is next, while the cook stands two places away.
  Game().FoodHeight = {0, -1, -1, -1};
  Game().ServeIndex = 0;
  Game().CookPosition = 2;
  // The first draw leaves the hold alone, the second sends the cook from 2 to 1. There is no low
  // arc draw, because no item is left in the air.
  random_.Expect(3, 1).Expect(2, 0);
  Driver().Run(100);
  EXPECT_EQ(random_.Pending(), 0u);
  // DemoDrops is a bit mask over the floor segments, with bit 0 for segment 10. The drop clears
  // the 1 of the empty floor and adds 2 for item 1: 4 + 8 + 16 + 2 = 30, which lights 11 to 14.
  // The later 32 stands for segment 15 alone.
  EXPECT_EQ(Game().DemoDrops, 30);
  EXPECT_EQ(Game().ServeIndex, 1);
  EXPECT_EQ(Game().CookPosition, 1);
  EXPECT_EQ(LitRange(Driver(), 10, 15), (std::vector<int32_t>{11, 12, 13, 14}));
  EXPECT_EQ(Game().State, 1);
  EXPECT_EQ(Display(), "12:00 AM");

  // The next demo step restarts: the food reaches the end of the floor.
  random_.Expect(2, 1);
  Driver().Run(100);
  EXPECT_EQ(Game().DemoDrops, 32);
  EXPECT_EQ(Game().CookPosition, 2);
  EXPECT_EQ(LitRange(Driver(), 10, 15), (std::vector<int32_t>{15}));
  EXPECT_EQ(Game().State, 7);
  // No draws are scripted from here on: the restart puts the cook, the floor and the items at
  // fixed places.
  Driver().Run(100);
  EXPECT_EQ(Game().State, 8);
  EXPECT_EQ(Game().CookPosition, 1);
  EXPECT_EQ(Game().DemoDrops, 1);
  Driver().Run(100);
  EXPECT_EQ(Game().State, 1);
  EXPECT_EQ(Game().FoodHeight, (std::array<int32_t, 4>{1, 1, 1, 1}));
}

TEST_F(CookEngineTest, DemonstrationSkipsTheTurnsOfDroppedItems) {
  EnterDemo();
  Game().FoodHeight = {3, 3, -1, -1};
  Game().ServeIndex = 0;
  Game().CookPosition = 0;
  // A 0 turns the hold on, and item 1 still draws and moves from 3 to 4 in that same step. The
  // cook is at the left end and can only go right, so no direction is drawn.
  random_.Expect(3, 0).Expect(5, 1, 2);
  Driver().Run(100);
  EXPECT_TRUE(Game().Hold);
  EXPECT_TRUE(Lit(kHoldOn));
  EXPECT_EQ(Game().FoodHeight, (std::array<int32_t, 4>{4, 3, -1, -1}));
  EXPECT_EQ(Game().ServeIndex, 2);  // item 3's turn skipped
  EXPECT_EQ(Game().CookPosition, 1);

  // An item lands in the pan and the cook walks away: not its turn yet.
  Game().FoodHeight = {5, 7, -1, -1};
  Game().Hold = false;
  random_.Expect(3, 1).Expect(5, 1, 2).Expect(2, 1);
  Driver().Run(100);
  // Item 2 moves on from place 7, the last one, and is in the pan at 0.
  EXPECT_EQ(Game().FoodHeight, (std::array<int32_t, 4>{5, 0, -1, -1}));
  EXPECT_EQ(Game().CookPosition, 2);
  EXPECT_EQ(Game().State, 1);
  // The turn after item 2 is item 4's, but that item is down, so the index goes from 2 straight to
  // 0.
  EXPECT_EQ(Game().ServeIndex, 0);
}

TEST_F(CookEngineTest, DemonstrationTossLiftsThePanAndGoesOn) {
  EnterDemo();
  Game().FoodHeight = {5, 7, -1, -1};
  Game().ServeIndex = 2;  // item 2's turn: it lands in the pan
  Game().CookPosition = 0;
  random_.Expect(3, 1).Expect(5, 1, 2);
  Driver().Run(100);
  EXPECT_EQ(Game().FoodHeight, (std::array<int32_t, 4>{5, 0, -1, -1}));
  // The cook has walked under item 2 in the same step that landed it, so the demonstration goes to
  // state 11 for the toss.
  EXPECT_EQ(Game().CookPosition, 1);
  EXPECT_EQ(Game().State, 11);
  Driver().Run(100);
  EXPECT_EQ(Game().State, 1);
  EXPECT_EQ(Game().FoodHeight[1], 1);
  // A toss in the demonstration does not count, and the display goes on showing the clock.
  EXPECT_EQ(Game().Score, 0);
  EXPECT_EQ(LitRange(Driver(), kRaisedPan, kLowPan + 3), (std::vector<int32_t>{kRaisedPan + 1}));
  EXPECT_EQ(Display(), "12:00 AM");
}

TEST_F(CookEngineTest, AutoplayValuesWeighPlaceAndTurn) {
  // The values fit 4 * height + 3 - the number of turns until the item's own, with the pan counted
  // as height 8. First row: item 1 gets 32 + 3 - 0 = 35, item 2 gets 28 + 3 - 2 = 29, item 3 gets
  // 4 + 3 - 1 = 6. The place thus weighs more than the turn, which only decides between items at
  // equal places. An absent item has height -1 and stays at or below -1.
  struct TCase {
    std::array<int32_t, 4> Heights;
    int32_t ServeIndex;
    std::array<int32_t, 4> Values;
  };
  const TCase cases[] = {
      {{0, 7, 1, -1}, 0, {35, 29, 6, -4}},
      {{0, 7, 1, -1}, 1, {32, 30, 7, -3}},
      {{6, 5, 4, 3}, 2, {25, 23, 16, 14}},
      {{2, 0, 7, 0}, 3, {10, 32, 29, 35}},
  };
  EnterPlay(kKeyGameB);
  for (const TCase& c : cases) {
    Game().FoodHeight = c.Heights;
    Game().ServeIndex = c.ServeIndex;
    for (int32_t item = 0; item < 4; ++item) {
      EXPECT_EQ(CookAutoplayValue(Game(), item), c.Values[static_cast<size_t>(item)])
          << c.ServeIndex << " item " << item + 1;
    }
  }
}

TEST_F(CookEngineTest, AutoplayWalksTowardTheItemThatComesDownFirst) {
  // The player goes for the highest value, provided it is at least 28, the least an item at place
  // 7 can have. Four items at place 6 reach 27 at most, so no key is pressed. In the last row item
  // 4 is three turns away and has exactly 28, which is enough.
  struct TCase {
    std::array<int32_t, 4> Heights;
    int32_t ServeIndex;
    uint8_t Cook;
    TGameKeys Keys;
  };
  const TCase cases[] = {
      {{7, 1, 1, 1}, 0, 2, kKeyLeft},   // item 1 about to land
      {{7, 1, 1, 1}, 0, 0, 0},          // already under it
      {{6, 6, 6, 6}, 3, 0, 0},          // nothing below 28
      {{6, 1, 1, 0}, 1, 0, kKeyRight},  // item 4 in the pan
      {{7, 7, 7, 7}, 1, 3, kKeyLeft},   // item 3 comes first: its turn
      {{7, 0, 7, -1}, 2, 3, kKeyLeft},  // the pan beats place 7
      {{-1, -1, -1, 7}, 0, 1, kKeyRight},
  };
  EnterPlay(kKeyGameB);
  for (const TCase& c : cases) {
    Game().FoodHeight = c.Heights;
    Game().ServeIndex = c.ServeIndex;
    Game().CookPosition = c.Cook;
    // Without this the countdown of the previous row would still run and its key would be returned
    // instead of a new decision.
    CookAutoplayMemory = {};
    EXPECT_EQ(Autoplay(), c.Keys) << c.ServeIndex << " cook " << static_cast<int32_t>(c.Cook);
    EXPECT_EQ(CookAutoplayMemory.AutoplayKeys, c.Keys);
  }
}

TEST_F(CookEngineTest, AutoplayHoldsItsKeyForHalfThePeriodAndDecidesOnlyInPlay) {
  struct TCase {
    int32_t Score;
    int32_t Pressed;
    int32_t Released;
  };
  // A period of 250 ms is 25 calls, 13 with the key and 12 without. The 70 ms at 999 points are 7
  // calls, 4 and 3. The odd call goes to the pressed half.
  const TCase cases[] = {{0, 13, 12}, {999, 4, 3}};
  EnterPlay();
  for (const TCase& c : cases) {
    Game().Score = c.Score;
    Game().FoodHeight = {7, 1, 1, -1};
    Game().CookPosition = 2;
    Game().ServeIndex = 0;
    CookAutoplayMemory = {};
    // Three windows in a row show that a new decision follows at once when the countdown has run
    // out.
    for (int32_t window = 0; window < 3; ++window) {
      for (int32_t call = 0; call < c.Pressed + c.Released; ++call) {
        EXPECT_EQ(Autoplay(), call < c.Pressed ? kKeyLeft : 0u) << c.Score << " " << call;
      }
    }
  }
  // The countdown is kept across a new session; outside play nothing is
  // pressed.
  CookAutoplayMemory = {};
  Game().Score = 0;
  EXPECT_EQ(Autoplay(), kKeyLeft);
  Driver().Recreate();
  EXPECT_EQ(Autoplay(), kKeyLeft);
  // The second call only took 10 ms off the 250 and returned the remembered key, although the new
  // module is not in play.
  EXPECT_EQ(CookAutoplayMemory.AutoplayCountdown, 240);
  CookAutoplayMemory = {};
  Driver().Step();
  // The same picture that made the player press Left in play, so the zeros below come from the
  // state of the game and not from the items.
  Game().FoodHeight = {7, 1, 1, -1};
  Game().CookPosition = 2;
  for (int32_t call = 0; call < 600; ++call) {
    EXPECT_EQ(Autoplay(), 0u);
  }
  Driver().Procs().Destroy();
  EXPECT_EQ(Autoplay(), 0u);
  // Puts an instance back after the check without one, so the fixture is torn down with the module
  // in place.
  Driver().Procs().Create();
}

TEST_F(CookEngineTest, LongAutomaticGameScores) {
  for (const TGameKeys key : {kKeyGameA, kKeyGameB}) {
    TCheckedRandom random(key == kKeyGameA ? 1 : 2, {2, 3, 4, 5});
    Driver().Recreate();
    EnterPlay(key);
    int32_t tosses = 0;
    int64_t step = 0;
    // Game over is state 26. Leaving the loop early would show in the step count below.
    for (; step < 300000 && Game().State != 26; ++step) {
      tosses += Driver().Step(Autoplay()) == 2 ? 1 : 0;
    }
    // Fifty minutes of play: the score wraps past 999 more than twice.
    EXPECT_GE(tosses, 2000) << key;
    EXPECT_EQ(step, 300000) << key;
    // Only one game is played after each Recreate(), so the other best score is 0 and the sum is
    // the best score of the game just played.
    EXPECT_EQ(Game().BestScoreA + Game().BestScoreB, 999) << key;
  }
}

// Long runs with random keys: every byte, digit and field stays in range.
TEST(CookLongRun, KeepsItsInvariants) {
  CookAutoplayMemory = {};
  TCheckedRandom random(20261231, {2, 3, 4, 5});
  // Six bytes more than the module has segments. They must stay 0, which shows that nothing is
  // written past its own range.
  TModuleDriver driver(u"IM04_MerryCook", kCookSegmentCount + 6);
  TCookGame& game = *EngineInstance<TCookGame>;
  // A fixed seed makes the key sequence the same in each run, so the step number printed by a
  // failed check leads back to the same situation.
  std::mt19937 keys(4711);
  const TGameKeys choices[] = {0,         0,         0,         0,         kKeyLeft,
                               kKeyRight, kKeyLeft,  kKeyRight, kKeyGameA, kKeyGameB,
                               kKeyTime,  kKeyAlarm, 1u << 7,   kKeyUpLeft};
  TGameKeys mask = 0;
  int64_t holdFor = 0;
  bool autoplay = false;
  std::set<int32_t> statesSeen;
  for (int64_t step = 0; step < 400000; ++step) {
    // The counter is tested before it is lowered, so a drawn value of n keeps the keys for n + 1
    // steps, from 1 to 40.
    if (holdFor-- <= 0) {
      mask = choices[keys() % std::size(choices)];
      holdFor = static_cast<int64_t>(keys() % 40);
      // Reset is rare on purpose of the odds: it returns the game to clock setting and clears the
      // best scores, so frequent resets would leave little play to check.
      if (keys() % 20000 == 0) {
        mask = kKeyReset;
      }
      if (keys() % 100 == 0) {
        autoplay = !autoplay;
      }
    }
    if (keys() % 50000 == 0) {
      // Hours run from -3 to 26 and minutes from -5 to 64, so times outside the day are passed as
      // well. The check on Hour and Minute below must hold for them too.
      driver.SetTime(static_cast<int32_t>(keys() % 30) - 3, static_cast<int32_t>(keys() % 70) - 5);
    }
    if (keys() % 30000 == 0) {
      driver.ClearMisses();
    }
    TGameKeys stepKeys = mask;
    if (autoplay) {
      driver.Procs().Autoplay(stepKeys);
      // The automatic player overwrites the keys, so the game keys are put back from the random
      // mask. Games can then still be started while it plays.
      stepKeys |= mask & (kKeyGameA | kKeyGameB);
    }
    const SoundNumber sound = driver.Step(stepKeys);
    ASSERT_TRUE(sound == kNoSound || (sound >= 1 && sound <= 5)) << step;
    const SegmentStates& segments = driver.Segments();
    for (size_t i = 0; i < segments.size(); ++i) {
      if (static_cast<int32_t>(i) < kCookSegmentCount) {
        ASSERT_LE(segments[i], 1) << step << " segment " << i;
      } else {
        ASSERT_EQ(segments[i], 0) << step << " byte beyond the module's segments";
      }
    }
    // A negative result means cells that form no known figure, such as a digit redrawn only in
    // part.
    for (const TDigitCells& digit : kCookClockDisplay.Digits) {
      ASSERT_GE(DecodeDigit(segments, digit), 0) << step;
    }
    // At most one segment of each item is lit.
    for (int32_t item = 0; item < 4; ++item) {
      int32_t lit = 0;
      for (int32_t segment = 0; segment < 5; ++segment) {
        lit += segments[static_cast<size_t>(kFood + 5 * item + segment)];
      }
      // State 0 lights every food segment as part of the clock-setting picture, so all five may be
      // on there.
      ASSERT_LE(lit, game.State == 0 ? 5 : 1) << step << " item " << item;
    }
    // Game A plays without item 4.
    if (game.State == 9 && game.GameB == 0) {
      ASSERT_EQ(game.FoodHeight[3], -1) << step;
      ASSERT_EQ(LitRange(driver, kFood + 15, kFood + 19).size(), 0u) << step;
    }
    ASSERT_TRUE(game.State >= 0 && game.State <= 26) << step;
    statesSeen.insert(game.State);
    ASSERT_LE(game.AlarmState, 4);
    ASSERT_LE(game.CookPosition, 3);
    for (const int32_t place : game.FoodHeight) {
      ASSERT_TRUE(place >= -1 && place <= 7) << step;
    }
    ASSERT_TRUE(game.ServeIndex >= 0 && game.ServeIndex <= 3);
    ASSERT_TRUE(game.HoldTimer >= 0 && game.HoldTimer <= 1);
    ASSERT_TRUE(game.DemoDrops >= 0 && game.DemoDrops <= 32);
    ASSERT_TRUE(game.Misses >= 0 && game.Misses <= 3);
    ASSERT_TRUE(game.Score >= 0 && game.Score <= 999);
    ASSERT_TRUE(game.BestScoreA >= 0 && game.BestScoreA <= 999);
    ASSERT_TRUE(game.Hour >= 0 && game.Hour <= 23 && game.Minute >= 0 && game.Minute <= 59);
  }
  // The range checks above say little about a state that is not entered, so the run must have
  // passed through these, among them play, a toss, a drop and game over.
  for (const int32_t state : {1, 4, 7, 9, 10, 12, 20, 26}) {
    EXPECT_EQ(statesSeen.count(state), 1u) << state;
  }
  EXPECT_GT(random.Draws(), 10000);
}

TEST(CookSegmentMap, NamesEverySegmentAndPlacesTheItemsAboveTheirPlaces) {
  std::set<std::string_view> names;
  for (const TSegmentInfo& info : kCookSegmentMap) {
    EXPECT_FALSE(info.Name.empty());
    EXPECT_FALSE(info.Group.empty());
    names.insert(info.Name);
  }
  // A set drops duplicates, so equal sizes mean that no two segments share a name.
  EXPECT_EQ(names.size(), kCookSegmentMap.size());
  for (int32_t item = 0; item < 4; ++item) {
    const TSegmentInfo& cook = kCookSegmentMap[static_cast<size_t>(kCook + item)];
    EXPECT_EQ(cook.Order, item);
    for (int32_t segment = 0; segment < 5; ++segment) {
      const TSegmentInfo& info = kCookSegmentMap[static_cast<size_t>(kFood + 5 * item + segment)];
      EXPECT_EQ(info.Group, "item " + std::to_string(item + 1));
      // An item and the cook figure that catches it share a column, which ties the picture to the
      // rule that position and item index must match for a toss.
      EXPECT_EQ(info.Column, cook.Column);
      EXPECT_EQ(info.Order, segment);
    }
  }
  // Checks the map against the table used for decoding the display: the cell's index within its
  // digit must be its order in the map.
  for (size_t digit = 0; digit < kCookClockDisplay.Digits.size(); ++digit) {
    for (size_t cell = 0; cell < 7; ++cell) {
      const TSegmentInfo& info =
          kCookSegmentMap[static_cast<size_t>(kCookClockDisplay.Digits[digit][cell])];
      EXPECT_EQ(info.Group, "digit " + std::to_string(digit + 1));
      EXPECT_EQ(info.Order, static_cast<int8_t>(cell));
    }
  }
}
