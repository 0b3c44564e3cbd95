// The arithmetics engine driven through its module: the four-digit clock,
// the demonstration, Game A and Game B, questions and their judging,
// scoring, misses, game over and long seeded runs.
#include "games/arithmetics_engine.h"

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
constexpr int32_t kAm = 0;
constexpr int32_t kPm = 1;
constexpr int32_t kRinging = 2;
constexpr int32_t kColon = 31;
constexpr int32_t kFirstMiss = 37;
constexpr int32_t kMarkerBase = 40;
constexpr int32_t kMarkers = 41;

// Tests drive the module step by step through driver_, read the result from its segments, and
// reach into the engine object to check or shorten its state. One step is 10 ms, so a Delay of 250
// lasts 25 steps. Random draws are scripted with Expect(bound, value) before the step that makes
// them.
class ArithmeticsEngineTest : public ::testing::Test {
 protected:
  ArithmeticsEngineTest()
      : driver_(
            std::make_unique<TModuleDriver>(u"IM50_MerryArithmetics", kArithmeticsSegmentCount)) {}

  TModuleDriver& Driver() { return *driver_; }
  // The global pointer is read at each call, so a test that uses Recreate() keeps no reference to
  // an earlier engine.
  TArithmeticsGame& Game() { return *EngineInstance<TArithmeticsGame>; }
  bool Lit(int32_t segment) { return driver_->Lit(segment); }

  // The four-digit display: "12:00 AM", "9:05 PM", "42".
  std::string Display() {
    std::string text;
    for (size_t i = 0; i < kArithmeticsDisplay.Digits.size(); ++i) {
      // DecodeDigit gives a negative value for a pattern that is no digit, 0 to 9 for a digit and
      // 10 or more for a dark cell. Dark cells add nothing here, so 9:05 reads "9:05" without a
      // blank in front.
      const int32_t digit = DecodeDigit(driver_->Segments(), kArithmeticsDisplay.Digits[i]);
      if (digit < 0) {
        text += '?';
      } else if (digit < 10) {
        text += static_cast<char>('0' + digit);
      }
      if (i == 1 && Lit(kColon)) {
        text += ':';
      }
    }
    if (Lit(kAm)) {
      text += " AM";
    }
    if (Lit(kPm)) {
      text += " PM";
    }
    return text;
  }

  // The corner numbers as shown, "007" and so on.
  std::vector<std::string> Numbers() {
    std::vector<std::string> numbers;
    for (const TCornerNumber& corner : kArithmeticsNumbers) {
      std::string text;
      for (const TDigitCells& cells : corner.Digits) {
        const int32_t digit = DecodeDigit(driver_->Segments(), cells);
        // Unlike in Display(), a dark cell becomes a blank, so each number has three characters
        // and a dark one compares equal to "   ".
        text += digit < 0 ? '?' : (digit < 10 ? static_cast<char>('0' + digit) : ' ');
      }
      numbers.push_back(text);
    }
    return numbers;
  }

  // The marker segments 41..44 that are lit, as numbers 1..4.
  std::vector<int32_t> Marked() {
    std::vector<int32_t> marked;
    for (int32_t number = 1; number <= 4; ++number) {
      if (Lit(kMarkers + number - 1)) {
        marked.push_back(number);
      }
    }
    return marked;
  }

  // From a fresh module to a question with these numbers (State 7).
  void EnterQuestion(const std::array<int32_t, 4>& numbers) {
    // The first step sets the module up, the next presses Game B, and the release starts the game
    // with sound 1. The four draws must be queued before the 25 steps that bring the question, and
    // Pending() of 0 proves that it took each one.
    Driver().Step();
    Driver().Step(kKeyGameB);
    ASSERT_EQ(Driver().Step(), 1);
    for (const int32_t number : numbers) {
      random_.Expect(1000, number);
    }
    Driver().Run(25);
    ASSERT_EQ(Game().State, 7);
    ASSERT_EQ(random_.Pending(), 0u);
  }

  // The next question, once State 5 runs out.
  void NextQuestion(const std::array<int32_t, 4>& numbers) {
    ASSERT_EQ(Game().State, 5);
    for (const int32_t number : numbers) {
      random_.Expect(1000, number);
    }
    // Leaves one 10 ms step of the wait, however long it was, so that the very next step draws the
    // question.
    Game().Delay = 10;
    Driver().Step();
    ASSERT_EQ(Game().State, 7);
  }

  // Ends the current wait in the next step.
  SoundNumber Now(TGameKeys keys = 0) {
    // The keys are handed to the same step in which the wait runs out. Returns the sound of that
    // step.
    Game().Delay = 10;
    return Driver().Step(keys);
  }

  // From a fresh module to the clock with its demonstration marker; the
  // next demo step comes 100 ticks later.
  void EnterClock() {
    Driver().Step();
    Driver().Step(kKeyTime);
    Driver().Run(2);
    ASSERT_EQ(Game().State, 1);
    EXPECT_EQ(Marked(), (std::vector<int32_t>{2}));
  }

  // Declared first: the source outlives the driver.
  TScriptedRandom random_;
  std::unique_ptr<TModuleDriver> driver_;
};

// Ascending order matters, because the result is compared as a vector with the driver's lit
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

}  // namespace

TEST_F(ArithmeticsEngineTest, FirstStepLightsEverythingButTheDarkCellsOfTheTime) {
  EXPECT_EQ(Driver().Procs().Autoplay, nullptr);  // no automatic player here
  EXPECT_EQ(Driver().Step(), kNoSound);
  EXPECT_EQ(Game().State, 0);
  EXPECT_EQ(Game().Choice, 1);
  // PM, and the cells that 1, 2, 0 and 0 leave dark.
  EXPECT_EQ(Driver().LitSegments(),
            AllBut(kArithmeticsSegmentCount, {kPm, 3, 6, 7, 8, 9, 12, 15, 23, 30}));
  EXPECT_EQ(Display(), "12:00 AM");

  // Holding Reset starts afresh on every tick without drawing.
  Driver().Run(25 * 2, kKeyUpRight);
  // A copy, not a reference: the comparison after the reset steps would otherwise hold the
  // segments against themselves.
  const SegmentStates before = Driver().Segments();
  Driver().Run(3, kKeyReset);
  EXPECT_EQ(Driver().Segments(), before);
  EXPECT_EQ(Game().Minute, 0);
  // The first step without Reset draws the fresh state. Until then the old picture stands although
  // Minute is already 0.
  Driver().Step();
  EXPECT_EQ(Display(), "12:00 AM");
}

TEST_F(ArithmeticsEngineTest, ClockUsesFourDigitsAndTheCornerKeysSetIt) {
  struct TCase {
    int32_t Hour;
    int32_t Minute;
    const char* Shown;
  };
  // Midnight and noon both show as 12, hours below 10 leave the first cell dark, and afternoon
  // hours lose 12: 13:07 reads "1:07 PM".
  const TCase cases[] = {{0, 0, "12:00 AM"},  {9, 5, "9:05 AM"},  {10, 30, "10:30 AM"},
                         {12, 0, "12:00 PM"}, {13, 7, "1:07 PM"}, {23, 59, "11:59 PM"}};
  Driver().Step();
  for (const TCase& c : cases) {
    Driver().SetTime(c.Hour, c.Minute);
    Driver().Run(25);
    EXPECT_EQ(Display(), c.Shown) << c.Hour;
  }
  Driver().SetTime(0, 0);
  Driver().Run(25);
  // A held corner key takes effect once in 25 steps. The five periods here add two hours and three
  // minutes to 12:00 AM, giving 2:03.
  Driver().Run(25 * 2, kKeyUpRight);
  Driver().Run(25, kKeyDownRight);
  Driver().Run(25, kKeyUpLeft);
  Driver().Run(25, kKeyDownLeft);
  EXPECT_EQ(Display(), "2:03 AM");
  // The alarm time likewise, from noon.
  Driver().Step(kKeyAlarm);
  Driver().Step();
  EXPECT_EQ(Game().State, 2);
  EXPECT_EQ(Display(), "12:00 PM");
  Driver().Run(25, kKeyDownRight);
  Driver().Run(25, kKeyDownLeft);
  EXPECT_EQ(Display(), "1:01 PM");
}

TEST_F(ArithmeticsEngineTest, NumbersShowWithoutLeadingZerosOnTheClockDigits) {
  struct TCase {
    int32_t Value;
    const char* Shown;
  };
  const TCase cases[] = {{0, "0"}, {7, "7"}, {42, "42"}, {999, "999"}, {1234, "1234"}};
  for (const TCase& c : cases) {
    Game().ShowNumber(c.Value);
    // Read from the engine's own buffer, since ShowNumber is called directly and no step has run
    // to bring the result to the driver.
    SegmentStates segments(Game().EngineSegments.begin(),
                           Game().EngineSegments.begin() + kArithmeticsSegmentCount);
    std::string text;
    for (const TDigitCells& cells : kArithmeticsDisplay.Digits) {
      const int32_t digit = DecodeDigit(segments, cells);
      // A bad pattern is not hidden by this test: a value of -1 adds '/', the character before
      // '0', and the comparison fails.
      if (digit < 10) {
        text += static_cast<char>('0' + digit);
      }
    }
    EXPECT_EQ(text, c.Shown);
    EXPECT_EQ(segments[kColon] + segments[kAm] + segments[kPm], 0);
  }
}

TEST_F(ArithmeticsEngineTest, DemonstrationMovesTheMarkerOverTheFirstThreeNumbers) {
  EnterClock();
  EXPECT_EQ(Display(), "12:00 AM");
  EXPECT_TRUE(Lit(kMarkerBase));
  // The demonstration draws with bound 4 once in 100 steps. The value is the number to mark and 0
  // marks none, so the fourth number is out of reach.
  const struct {
    int32_t Draw;
    std::vector<int32_t> Marked;
  } draws[] = {{0, {}}, {3, {3}}, {1, {1}}};
  for (const auto& draw : draws) {
    random_.Expect(4, draw.Draw);
    Driver().Run(100);
    EXPECT_EQ(Marked(), draw.Marked);
    EXPECT_TRUE(Lit(kMarkerBase));
    EXPECT_EQ(random_.Pending(), 0u);
  }
  // The numbers stay dark outside a game.
  EXPECT_EQ(Numbers(), (std::vector<std::string>{"   ", "   ", "   ", "   "}));
}

TEST_F(ArithmeticsEngineTest, GameAChoosesNothingAndNeverStartsAGame) {
  EnterClock();
  // Set to the opposite beforehand, so that the 0 found later must have been written by the Game A
  // key.
  Game().GameB = 1;
  // Held, it ends every tick: the demonstration stands, no draw is made.
  Driver().Run(500, kKeyGameA);
  EXPECT_EQ(Game().State, 1);
  EXPECT_EQ(Game().GameB, 0);
  // The selector moves on with each held step and wraps at 6: 500 is 83 * 6 + 2, which leaves 2.
  EXPECT_EQ(Game().GameASelector, 500 % 6);
  EXPECT_TRUE(random_.Calls().empty());
  // The demonstration step held back by the key is already due, so the first free step makes the
  // draw.
  random_.Expect(4, 2);
  Driver().Step();
  EXPECT_EQ(Game().State, 1);
  EXPECT_EQ(Marked(), (std::vector<int32_t>{2}));
  EXPECT_EQ(Game().MilliSecond, 5030);  // the clock ran all along
  // Only Game B starts a game.
  Driver().Step(kKeyGameB);
  EXPECT_EQ(Game().State, 4);
}

TEST_F(ArithmeticsEngineTest, QuestionShowsFourNumbersWithLeadingZeros) {
  Driver().Step();
  // A value of its own, to prove that a held Game B key shows the best score of Game B.
  Game().BestScoreB = 42;
  Driver().Run(20, kKeyGameB);
  EXPECT_EQ(Game().State, 4);
  EXPECT_EQ(Display(), "42");
  EXPECT_EQ(Game().GameB, 1);
  // The game starts on release: sound 1, the question 250 ms later.
  EXPECT_EQ(Driver().Step(), 1);
  EXPECT_EQ(Game().State, 5);
  EXPECT_EQ(Display(), "42");  // drawn before the state changed
  // Draws fill the numbers in order 1 to 4. The small values 5 and 7 check the leading zeros, and
  // the pair of 999 the upper limit.
  random_.Expect(1000, 5).Expect(1000, 999).Expect(1000, 999).Expect(1000, 7);
  EXPECT_TRUE(Driver().Run(25).empty());
  EXPECT_EQ(Game().State, 7);
  EXPECT_EQ(Numbers(), (std::vector<std::string>{"005", "999", "999", "007"}));
  EXPECT_EQ(Game().Choice, 0);
  EXPECT_TRUE(Lit(kMarkerBase));
  EXPECT_TRUE(Marked().empty());
  // The five-segment groups are dark in play.
  for (const TCornerNumber& corner : kArithmeticsNumbers) {
    for (int32_t i = 0; i < 5; ++i) {
      EXPECT_FALSE(Lit(corner.Group + i));
    }
  }
  EXPECT_EQ(Game().Delay, 250);

  // Without a choice the question stays: redrawn, never replaced.
  Driver().Run(1000);
  // 1000 steps span 40 delays of 250 ms, yet the call count stays at the four draws of the first
  // question.
  EXPECT_EQ(Game().State, 7);
  EXPECT_EQ(random_.Calls().size(), 4u);
  EXPECT_EQ(Numbers(), (std::vector<std::string>{"005", "999", "999", "007"}));
}

TEST_F(ArithmeticsEngineTest, RightAnswerCountsAStepLaterAndTheNextQuestionFollows) {
  EnterQuestion({5, 999, 999, 7});
  ASSERT_EQ(Game().Delay, 250);
  // Tick 1 chooses; the judging at tick 25, the point at tick 50, the next
  // question at tick 75.
  Driver().Step(kKeyUpRight);
  EXPECT_EQ(Marked(), (std::vector<int32_t>{2}));
  // With the choosing step this makes 24 steps, 10 ms short of the judging, so a delay that is one
  // step too short would fail here.
  EXPECT_TRUE(Driver().Run(23).empty());
  EXPECT_EQ(Game().State, 7);
  EXPECT_EQ(Driver().Step(), kNoSound);
  EXPECT_EQ(Game().State, 8);
  EXPECT_EQ(Display(), "0");
  Driver().Run(24);
  EXPECT_EQ(Game().Score, 0);
  Driver().Step();
  EXPECT_EQ(Game().Score, 1);
  EXPECT_EQ(Display(), "1");
  EXPECT_EQ(Game().State, 5);
  random_.Expect(1000, 1, 4);
  Driver().Run(24);
  // After 24 of 25 steps no draw may have been made. Checking just the final state would miss an
  // early one.
  EXPECT_EQ(random_.Pending(), 4u);
  Driver().Step();
  EXPECT_EQ(Game().State, 7);
  EXPECT_EQ(Numbers(), (std::vector<std::string>{"001", "001", "001", "001"}));
}

TEST_F(ArithmeticsEngineTest, JudgesTheLastChoiceAndCountsTiesAsRight) {
  struct TCase {
    std::vector<TGameKeys> Presses;  // each pressed for one step, released for one
    int32_t Choice;
    int32_t State;
    SoundNumber Sound;
  };
  // The right answer is the largest number. With 5, 999, 999 and 7 the choices 2 and 3 both hold
  // it and lead to State 8, while 1 and 4 lead to State 9 with sound 3.
  const TCase cases[] = {
      {{kKeyUpRight}, 2, 8, kNoSound},
      {{kKeyDownLeft}, 3, 8, kNoSound},                 // the tie
      {{kKeyDownRight}, 4, 9, 3},                       // wrong
      {{kKeyUpRight, kKeyUpLeft}, 1, 9, 3},             // changed to a wrong one
      {{kKeyDownRight, kKeyDownLeft}, 3, 8, kNoSound},  // changed to a right one
      {{kKeyUpLeft | kKeyDownLeft}, 1, 9, 3},           // only the first held key
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Choice);
    Driver().Recreate();
    EnterQuestion({5, 999, 999, 7});
    for (const TGameKeys key : c.Presses) {
      Driver().Step(key);
      // The key must be released in between, as a held corner key blocks the ones after it. Even
      // two presses use just 4 of the 25 steps, so the judging waits for Now().
      Driver().Step();
    }
    EXPECT_EQ(Game().Choice, c.Choice);
    EXPECT_EQ(Marked(), (std::vector<int32_t>{c.Choice}));
    EXPECT_EQ(Now(), c.Sound);
    EXPECT_EQ(Game().State, c.State);
  }
}

TEST_F(ArithmeticsEngineTest, HeldCornerKeyChoosesOnceAndBlocksTheKeysAfterIt) {
  EnterQuestion({1, 2, 3, 4});
  // 28 steps follow, more than the 25 of the normal delay, so without the longer wait the judging
  // would interrupt the key checks.
  Game().Delay = 100000;
  Driver().Step(kKeyUpRight);
  // The first key stays down, so adding a second one must not move the choice from 2 to 4.
  Driver().Run(5, kKeyUpRight | kKeyDownRight);
  EXPECT_EQ(Game().Choice, 2);
  Driver().Step();
  Driver().Step(kKeyDownRight);
  EXPECT_EQ(Game().Choice, 4);
  // Time, Alarm and the Game keys do nothing while a question stands.
  for (const TGameKeys key : {kKeyGameA, kKeyGameB, kKeyTime, kKeyAlarm}) {
    Driver().Run(5, key);
    EXPECT_EQ(Game().State, 7);
    EXPECT_EQ(Game().AlarmState, 0);
  }
}

TEST_F(ArithmeticsEngineTest, MissesWaitFiveSecondsAndTheThirdEndsTheGame) {
  EnterQuestion({10, 20, 30, 40});
  // 12 lies above the best of Game B and below that of Game A. At the end B must have risen to 12
  // and A must still be 30, which shows that the score goes to the game being played.
  Game().Score = 12;
  Game().BestScoreA = 30;
  Game().BestScoreB = 9;
  for (int32_t miss = 1; miss <= 3; ++miss) {
    SCOPED_TRACE(miss);
    Driver().Step(kKeyUpLeft);
    // A miss takes two waits: the first ends in the judging with sound 3 and State 9, the second
    // counts the miss and lights its mark.
    EXPECT_EQ(Now(), 3);
    EXPECT_EQ(Game().State, 9);
    const SoundNumber counted = Now();
    EXPECT_EQ(Game().Misses, miss);
    for (int32_t mark = 0; mark < 3; ++mark) {
      // The marks fill up from the first: after two misses segments 37 and 38 are lit and 39 is
      // dark.
      EXPECT_EQ(Lit(kFirstMiss + mark), mark < miss);
    }
    if (miss < 3) {
      EXPECT_EQ(counted, kNoSound);
      EXPECT_EQ(Game().State, 5);
      EXPECT_EQ(Game().Delay, 5000);
      // Cuts the 5000 ms short and queues the same numbers again, so that number 1, holding 10, is
      // wrong in each round.
      NextQuestion({10, 20, 30, 40});
    } else {
      EXPECT_EQ(counted, 2);
    }
  }
  EXPECT_EQ(Game().State, 20);
  EXPECT_EQ(Game().Delay, 300000);
  EXPECT_EQ(Game().BestScoreB, 12);
  EXPECT_EQ(Game().BestScoreA, 30);
  EXPECT_EQ(Display(), "12");
  EXPECT_EQ(Numbers(), (std::vector<std::string>{"010", "020", "030", "040"}));

  // In game over the marker still moves; Game A cuts the wait short.
  Driver().Step(kKeyDownRight);
  EXPECT_EQ(Marked(), (std::vector<int32_t>{4}));
  Driver().Step(kKeyGameA);
  EXPECT_EQ(Game().State, 20);
  // Game A works on release here: the game-over state holds while the key is down, and two more
  // steps lead over State 6 to the clock.
  Driver().Step();
  EXPECT_EQ(Game().State, 6);
  Driver().Step();
  EXPECT_EQ(Game().State, 1);
  EXPECT_EQ(Marked(), (std::vector<int32_t>{2}));
  EXPECT_TRUE(Lit(kColon));
}

TEST_F(ArithmeticsEngineTest, GameOverReturnsToTheClockAfterFiveMinutes) {
  EnterQuestion({10, 20, 30, 40});
  // Starts one short of the limit, so a single wrong answer ends the game. The first Now() judges
  // it, the second counts it.
  Game().Misses = 2;
  Driver().Step(kKeyUpLeft);
  Now();
  Now();
  ASSERT_EQ(Game().State, 20);
  // 300000 ms are 30000 steps. Stopping one before the end pins the wait down from both sides.
  Driver().Run(29999);
  EXPECT_EQ(Game().State, 20);
  Driver().Step();
  EXPECT_EQ(Game().State, 6);
}

TEST_F(ArithmeticsEngineTest, ScoreWrapsAtAThousandKeepingNineHundredNinetyNine) {
  EnterQuestion({1, 2, 3, 900});
  // The next point would make 1000. The score wraps to 0, but the best score must keep the 999 and
  // not take the wrapped value.
  Game().Score = 999;
  Driver().Step(kKeyDownRight);
  Now();
  Now();
  EXPECT_EQ(Game().Score, 0);
  EXPECT_EQ(Game().BestScoreB, 999);
  EXPECT_EQ(Display(), "0");
}

TEST_F(ArithmeticsEngineTest, StepDelayFollowsTheScore) {
  const struct {
    int32_t Score;
    // The table fits 250 less 10 for each ten and 2 for each hundred, with the units ignored: 550
    // gives 250 - 50 - 10 = 190. The delay therefore jumps back up from 160 at 99 to 248 at 100.
    int32_t StepDelay;
  } cases[] = {{0, 250}, {9, 250}, {10, 240}, {99, 160}, {100, 248}, {550, 190}, {999, 142}};
  for (const auto& c : cases) {
    Game().Score = c.Score;
    EXPECT_EQ(Game().StepDelay(), c.StepDelay) << c.Score;
  }
}

TEST_F(ArithmeticsEngineTest, AlarmLightsItsSegmentOnlyWhileRingingAndIsQuietInQuestions) {
  Driver().Step();
  Driver().Step(kKeyAlarm);
  Driver().Step();
  EXPECT_EQ(Game().AlarmState, 1);
  EXPECT_FALSE(Lit(kRinging));  // an armed alarm has no segment
  Driver().Step(kKeyTime);
  Driver().Run(2);
  ASSERT_EQ(Game().State, 1);
  // Noon is the alarm time a fresh module starts with, so this makes the armed alarm due at once.
  Driver().SetTime(12, 0);
  // The demonstration goes on drawing with bound 4 during these 500 steps. A standing answer
  // serves it, since the draws are not what is tested here.
  random_.Otherwise(4, 1);
  int32_t rings = 0;
  bool on = false;
  bool off = false;
  for (int32_t i = 0; i < 500; ++i) {
    rings += Driver().Step() == 4 ? 1 : 0;
    on = on || Lit(kRinging);
    off = off || !Lit(kRinging);
  }
  EXPECT_GE(rings, 5);
  // Seeing the segment both lit and dark shows that it blinks while ringing.
  EXPECT_TRUE(on && off);

  // Questions ring without a sound.
  Driver().Step(kKeyGameB);
  Driver().Step();
  // Armed again while the clock still shows noon, so the alarm falls due during the question. The
  // fallback is removed next, so that the question takes its four scripted numbers.
  Game().AlarmState = 1;
  random_.ClearFallback();
  random_.Expect(1000, 1, 4);
  for (int32_t i = 0; i < 1000; ++i) {
    ASSERT_NE(Driver().Step(), 4) << i;
  }
  EXPECT_EQ(Game().State, 7);
  // A state of 2 or more shows that the alarm did go off. Without this, the silence checked above
  // could simply mean that it never rang.
  EXPECT_GE(Game().AlarmState, 2);
}

// Long runs with random keys: every byte, digit and field stays in range.
TEST(ArithmeticsLongRun, KeepsItsInvariants) {
  TCheckedRandom random(20261231, {4, 1000});
  // The segment array is 6 bytes longer than the module needs. The loop requires those bytes to
  // stay 0, which reveals a write past the module's own segments.
  TModuleDriver driver(u"IM50_MerryArithmetics", kArithmeticsSegmentCount + 6);
  TArithmeticsGame& game = *EngineInstance<TArithmeticsGame>;
  // Fixed seeds make a failure repeat at the same step. The generator's raw output is reduced with
  // %, because the standard leaves the results of its distribution classes to each library.
  std::mt19937 keys(4711);
  const TGameKeys choices[] = {0,
                               0,
                               0,
                               0,
                               kKeyUpLeft,
                               kKeyUpRight,
                               kKeyDownLeft,
                               kKeyDownRight,
                               kKeyGameA,
                               kKeyGameB,
                               kKeyTime,
                               kKeyAlarm,
                               kKeyLeft,
                               1u << 8};
  TGameKeys mask = 0;
  int64_t holdFor = 0;
  std::set<int32_t> statesSeen;
  for (int64_t step = 0; step < 400000; ++step) {
    // The test reads holdFor before lowering it, so a drawn value h keeps the mask for h + 1
    // steps, between 1 and 40. Both short taps and holds past the 25-step key repeat occur.
    if (holdFor-- <= 0) {
      mask = choices[keys() % std::size(choices)];
      holdFor = static_cast<int64_t>(keys() % 40);
      // Kept rare, because a reset throws away the game in progress and frequent ones would keep
      // the run from reaching the later states.
      if (keys() % 20000 == 0) {
        mask = kKeyReset;
      }
    }
    if (keys() % 50000 == 0) {
      // Hours from -3 to 26 and minutes from -5 to 64 go beyond the clock on purpose, and the
      // check on Hour and Minute below must still hold. The casts come before the subtraction,
      // which would wrap around in unsigned arithmetic.
      driver.SetTime(static_cast<int32_t>(keys() % 30) - 3, static_cast<int32_t>(keys() % 70) - 5);
    }
    if (keys() % 30000 == 0) {
      driver.ClearMisses();
    }
    const SoundNumber sound = driver.Step(mask);
    ASSERT_TRUE(sound == kNoSound || (sound >= 1 && sound <= 4)) << step;
    const SegmentStates& segments = driver.Segments();
    for (size_t i = 0; i < segments.size(); ++i) {
      if (static_cast<int32_t>(i) < kArithmeticsSegmentCount) {
        ASSERT_LE(segments[i], 1) << step << " segment " << i;
      } else {
        ASSERT_EQ(segments[i], 0) << step << " byte beyond the module's segments";
      }
    }
    for (const TDigitCells& digit : kArithmeticsDisplay.Digits) {
      // Only patterns that form no digit are rejected; a dark cell decodes to 10 or more and
      // passes.
      ASSERT_GE(DecodeDigit(segments, digit), 0) << step;
    }
    for (const TCornerNumber& corner : kArithmeticsNumbers) {
      for (const TDigitCells& digit : corner.Digits) {
        ASSERT_GE(DecodeDigit(segments, digit), 0) << step;
      }
    }
    ASSERT_TRUE(game.State >= 0 && game.State <= 20) << step;
    // Collected so that the end of the test can prove the run got far enough.
    statesSeen.insert(game.State);
    ASSERT_LE(game.AlarmState, 4);
    ASSERT_LE(game.Choice, 4);
    for (const int32_t number : game.Numbers) {
      ASSERT_TRUE(number >= 0 && number <= 999);
    }
    ASSERT_TRUE(game.GameASelector >= 0 && game.GameASelector <= 5);
    ASSERT_TRUE(game.Misses >= 0 && game.Misses <= 3);
    ASSERT_TRUE(game.Score >= 0 && game.Score <= 999);
    ASSERT_EQ(game.BestScoreA, 0) << step;  // Game A never plays
    ASSERT_TRUE(game.BestScoreB >= 0 && game.BestScoreB <= 999);
    ASSERT_TRUE(game.Hour >= 0 && game.Hour <= 23 && game.Minute >= 0 && game.Minute <= 59);
  }
  // Range checks say little about states that were never entered, so the run must have passed
  // through the clock, the alarm setting, play, both judgements and game over.
  for (const int32_t state : {1, 2, 4, 5, 7, 8, 9, 20}) {
    EXPECT_EQ(statesSeen.count(state), 1u) << state;
  }
  EXPECT_GT(random.Draws(), 1000);
}

TEST(ArithmeticsSegmentMap, NamesEverySegmentAndPutsTheNumbersInTheirCorners) {
  std::set<std::string_view> names;
  for (const TSegmentInfo& info : kArithmeticsSegmentMap) {
    EXPECT_FALSE(info.Name.empty());
    EXPECT_FALSE(info.Group.empty());
    names.insert(info.Name);
  }
  // A set drops duplicates, so equal sizes mean that no two segments share a name.
  EXPECT_EQ(names.size(), kArithmeticsSegmentMap.size());
  const struct {
    int8_t Row;
    int8_t Column;
  } corners[] = {{0, 0}, {0, 2}, {2, 0}, {2, 2}};
  for (size_t number = 0; number < 4; ++number) {
    const TCornerNumber& corner = kArithmeticsNumbers[number];
    const std::string name = "number " + std::to_string(number + 1);
    for (size_t digit = 0; digit < 3; ++digit) {
      for (size_t cell = 0; cell < 7; ++cell) {
        const TSegmentInfo& info =
            kArithmeticsSegmentMap[static_cast<size_t>(corner.Digits[digit][cell])];
        // Only the start of the group name is compared, as the text after "number 1" may differ
        // between the digits of one number.
        EXPECT_EQ(info.Group.substr(0, name.size()), name);
        EXPECT_EQ(info.Row, corners[number].Row);
        EXPECT_EQ(info.Column, corners[number].Column);
        // Order must equal the index of the cell within its digit, so the segment map and the
        // digit tables cannot drift apart unnoticed.
        EXPECT_EQ(info.Order, static_cast<int8_t>(cell));
      }
    }
    for (int32_t i = 0; i < 5; ++i) {
      // Here the whole name must match, such as "number 1 group", which keeps the five extra
      // segments apart from the digits of the same corner.
      EXPECT_EQ(kArithmeticsSegmentMap[static_cast<size_t>(corner.Group + i)].Group,
                name + " group");
    }
  }
  for (size_t digit = 0; digit < kArithmeticsDisplay.Digits.size(); ++digit) {
    for (size_t cell = 0; cell < 7; ++cell) {
      const TSegmentInfo& info =
          kArithmeticsSegmentMap[static_cast<size_t>(kArithmeticsDisplay.Digits[digit][cell])];
      EXPECT_EQ(info.Group, "digit " + std::to_string(digit + 1));
      EXPECT_EQ(info.Order, static_cast<int8_t>(cell));
    }
  }
}
