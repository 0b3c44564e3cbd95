// The shared engine pieces on a small probe engine: number display, the
// alarm machine's phases and the key handlers' latches.
#include "games/engine_base.h"

#include <iterator>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "tests/games/engine_driver.h"

namespace {

// Checks the shared engine base through a probe engine whose rules and segment numbers are chosen
// here, so no real game's rules are involved. Tests that need an engine build a fresh one, write
// its public fields such as State, Delay or the key flags, and call the handlers directly. Results
// are read from those fields, from return values, or from EngineSegments decoded into text. State
// decides what a handler does, so it has to be set before the call; 5 and 9 are in none of the
// probe's state sets and serve as busy states.
constexpr TClockDisplay kProbeDisplay = {
    .Am = 0,
    .Pm = 1,
    .Colon = 2,
    .LeadingOne = 3,
    .Digits = {{{10, 11, 12, 13, 14, 15, 16},
                {20, 21, 22, 23, 24, 25, 26},
                {30, 31, 32, 33, 34, 35, 36}}},
};

// States 0 and 2 are both idle and without alarm, so a game key acts there while the alarm machine
// stands still. State 1 is only idle, 3 only without alarm and 7 only quiet. The case tables below
// depend on this split.
constexpr TEngineRules kProbeRules = {
    .IdleStates = StateSet({0, 1, 2, 6}),
    .NoAlarmStates = StateSet({0, 2, 3}),
    .QuietStates = StateSet({7}),
    .AlarmSound = 4,
    .AlarmIndicator = {.Segments = {40, 41}, .Lit = {{{}, {40}, {40}, {40, 41}, {40}}}},
    .Display = kProbeDisplay,
};

class TProbeEngine final : public TLcdGameRecords {
 public:
  // Reset gives the start values the tests build on: State 0, time 0:00, alarm at 12:00 and
  // AlarmState 0. Several tests set only the fields that differ.
  TProbeEngine() : TLcdGameRecords(kProbeRules) { Reset(); }

  std::string Shown() const {
    const SegmentStates segments(EngineSegments.begin(), EngineSegments.end());
    return DecodeDisplay(segments, kProbeDisplay);
  }
};

}  // namespace

TEST(EngineBase, ResetGivesMidnightAndAnAlarmAtNoon) {
  TProbeEngine engine;
  engine.Score = 5;
  engine.BestScoreB = 9;
  engine.GameB = 1;
  engine.AlarmLatch = true;
  engine.Reset();
  EXPECT_EQ(engine.State, 0);
  EXPECT_EQ(engine.Score, 0);
  EXPECT_EQ(engine.BestScoreB, 0);
  EXPECT_EQ(engine.GameB, 0);
  EXPECT_FALSE(engine.AlarmLatch);
  EXPECT_EQ(engine.AlarmHour, 12);
  EXPECT_EQ(engine.AlarmMinute, 0);
  EXPECT_EQ(engine.AlarmState, 0);
  // Misses are capped at 3, so 7 is stored as 3.
  engine.SetMisses(7);
  EXPECT_EQ(engine.Misses, 3);
}

TEST(EngineBase, ShowsNumbersWithoutLeadingZeros) {
  const struct {
    int32_t Value;
    const char* Shown;
  } cases[] = {{0, "0"},     {7, "7"},     {10, "10"},     {42, "42"},
               {100, "100"}, {999, "999"}, {1000, "1000"}, {1234, "1234"}};
  TProbeEngine engine;
  // Starts from 1:00 PM so that the colon, PM and the leading one are lit; if ShowNumber left one
  // on, the decoded text would differ from the plain number.
  engine.ShowTime(13, 0);
  for (const auto& c : cases) {
    engine.ShowNumber(c.Value);
    EXPECT_EQ(engine.Shown(), c.Shown) << c.Value;
  }
  // ShowNumber(7) lights only the ones digit.
  engine.ShowNumber(7);
  // Segments 0 to 29 take in AM, PM, the colon, the leading one and the first two digits; the ones
  // digit starts at 30. The leading one was lit by 1234, the last case of the loop, so it has to
  // be cleared here.
  for (int32_t segment = 0; segment < 30; ++segment) {
    EXPECT_EQ(engine.EngineSegments[static_cast<size_t>(segment)], 0) << segment;
  }
}

TEST(EngineBase, DigitTableHasTheStandardPatterns) {
  // The cells lit in rows 0..9 and the blank row, a top to g middle; a count
  // alone would let two patterns of the same size trade places.
  const std::string_view lit[] = {"abcdef", "bc",  "abdeg",   "abcdg",  "bcfg", "acdfg",
                                  "acdefg", "abc", "abcdefg", "abcdfg", ""};
  ASSERT_EQ(kDigitTable.size(), std::size(lit));
  for (size_t row = 0; row < kDigitTable.size(); ++row) {
    for (size_t cell = 0; cell < 7; ++cell) {
      // Cell 0 is letter a and cell 6 is g, so row 1 with "bc" expects 0, 1, 1, 0, 0, 0, 0.
      const bool on = lit[row].find(static_cast<char>('a' + cell)) != std::string_view::npos;
      EXPECT_EQ(kDigitTable[row][cell], on ? 1 : 0) << "row " << row << " cell " << cell;
    }
  }
}

// The ringing phases follow the Delay at the start of the tick.
TEST(EngineBase, AlarmPhasesFollowTheDelayRemainder) {
  // The remainder of Delay by 1000 picks the phase: 501 keeps state 2, while 500, -30 and 1000
  // (remainder 0) move it to 3 with sound 4. State 3 goes back to 2 at 990. In quiet State 7 the
  // phase still changes but no sound is given, and States 2 and 3 change nothing. Once the alarm
  // minute has passed, 2, 3 and 4 all return to 1.
  const struct {
    int32_t State;
    uint8_t Before;
    bool AtAlarmTime;
    int32_t Delay;
    uint8_t After;
    SoundNumber Sound;
    bool Drawn;
  } cases[] = {
      {1, 0, true, 500, 0, kNoSound, false},  {1, 1, true, 700, 2, kNoSound, false},
      {1, 1, false, 700, 1, kNoSound, false}, {1, 2, true, 501, 2, kNoSound, true},
      {1, 2, true, 500, 3, 4, true},          {1, 2, true, -30, 3, 4, true},
      {1, 2, true, 1000, 3, 4, true},         {7, 2, true, 100, 3, kNoSound, true},
      {1, 2, false, 100, 1, kNoSound, false}, {1, 3, true, 500, 3, kNoSound, false},
      {1, 3, true, 990, 2, kNoSound, false},  {1, 3, false, 990, 1, kNoSound, false},
      {1, 4, true, 100, 4, kNoSound, false},  {1, 4, false, 100, 1, kNoSound, false},
      {2, 1, true, 100, 1, kNoSound, false},  {3, 2, true, 100, 2, kNoSound, false},
  };
  for (const auto& c : cases) {
    TProbeEngine engine;
    engine.State = c.State;
    engine.AlarmState = c.Before;
    engine.Hour = 12;
    // The alarm stays at 12:00 from Reset, so minute 0 matches it and minute 1 does not.
    engine.Minute = c.AtAlarmTime ? 0 : 1;
    engine.Delay = c.Delay;
    engine.EngineSegments[40] = 7;  // not a segment value: shows whether it was drawn
    engine.AlarmMachine();
    EXPECT_EQ(engine.AlarmState, c.After) << c.Delay;
    EXPECT_EQ(engine.SoundVariable, c.Sound) << c.Delay;
    EXPECT_EQ(engine.EngineSegments[40] != 7, c.Drawn) << c.Delay;
  }
}

TEST(EngineBase, KeyHandlersActOnlyInIdleStatesButReportTheKey) {
  TProbeEngine engine;
  engine.State = 9;
  engine.KeyGameB = true;
  EXPECT_TRUE(engine.CommonKeys());
  EXPECT_EQ(engine.State, 9);
  engine.State = 1;
  engine.AlarmState = 3;
  EXPECT_TRUE(engine.CommonKeys());
  EXPECT_EQ(engine.State, 4);
  EXPECT_EQ(engine.GameB, 1);
  EXPECT_EQ(engine.AlarmState, 4);  // silenced

  // Alarm in a busy state reports the key without latching it.
  engine.KeyGameB = false;
  engine.KeyAlarm = true;
  engine.State = 9;
  EXPECT_TRUE(engine.AlarmKey());
  EXPECT_FALSE(engine.AlarmLatch);
  // The key is still held from the busy state, and it acts now because no latch was taken there.
  engine.State = 6;
  EXPECT_TRUE(engine.AlarmKey());
  EXPECT_EQ(engine.AlarmState, 0);  // switched off from silenced
  EXPECT_TRUE(engine.AlarmLatch);
  EXPECT_FALSE(engine.AlarmKey());  // latched and held
  engine.KeyAlarm = false;
  EXPECT_FALSE(engine.AlarmKey());
  EXPECT_FALSE(engine.AlarmLatch);
}

TEST(EngineBase, DirectionKeySetsTimesAndLatchesOnlyInPlay) {
  TProbeEngine engine;
  bool latch = false;
  engine.Hour = 23;
  engine.Minute = 59;
  // The right hand steps the minute with a carry: 23:59 becomes 0:00.
  EXPECT_EQ(engine.DirectionKey(true, latch, TKeyHand::kRightHand), TDirectionPress::kHeld);
  EXPECT_EQ(engine.Hour, 0);
  EXPECT_EQ(engine.Minute, 0);
  // In State 2 the same keys set the alarm: the minute carries 12:59 to 13:00, then the left hand
  // steps the hour to 14.
  engine.State = 2;
  engine.AlarmMinute = 59;
  EXPECT_EQ(engine.DirectionKey(true, latch, TKeyHand::kRightHand), TDirectionPress::kHeld);
  EXPECT_EQ(engine.AlarmHour, 13);
  EXPECT_EQ(engine.DirectionKey(true, latch, TKeyHand::kLeftHand), TDirectionPress::kHeld);
  EXPECT_EQ(engine.AlarmHour, 14);
  EXPECT_FALSE(latch);
  engine.State = 7;
  EXPECT_EQ(engine.DirectionKey(false, latch, TKeyHand::kLeftHand), TDirectionPress::kNone);
  EXPECT_EQ(engine.DirectionKey(true, latch, TKeyHand::kLeftHand), TDirectionPress::kNewPress);
  // The test sets the latch itself, in the place of a caller that has acted on the new press. With
  // it set, a held key reports kHeld, and the release clears it.
  latch = true;
  EXPECT_EQ(engine.DirectionKey(true, latch, TKeyHand::kLeftHand), TDirectionPress::kHeld);
  EXPECT_EQ(engine.DirectionKey(false, latch, TKeyHand::kLeftHand), TDirectionPress::kNone);
  EXPECT_FALSE(latch);
}

// One press moves once, however long it is held; a held key still reports
// itself, so a chain of handlers stops at it; outside the move states a
// press reports itself and neither moves nor latches.
TEST(EngineBase, MoveKeyMovesOncePerPressInItsMoveStates) {
  TProbeEngine engine;
  engine.State = 7;
  bool latch = false;
  int32_t moves = 0;
  const auto press = [&](bool held) {
    // The lambda captures engine and latch by reference, so later changes to State or latch apply
    // to the next press. Moves are allowed only in States 7 and 20.
    return engine.MoveKey(held, latch, TKeyHand::kLeftHand, StateSet({7, 20}), [&] { ++moves; });
  };
  for (int32_t step = 0; step < 5; ++step) {
    EXPECT_TRUE(press(true));
  }
  EXPECT_EQ(moves, 1);
  EXPECT_TRUE(latch);
  EXPECT_FALSE(press(false));
  EXPECT_FALSE(latch);
  EXPECT_TRUE(press(true));
  EXPECT_EQ(moves, 2);

  engine.State = 5;
  latch = false;
  EXPECT_TRUE(press(true));
  EXPECT_TRUE(press(true));
  EXPECT_EQ(moves, 2);
  EXPECT_FALSE(latch);

  // The setting states step the hour at every call instead.
  engine.State = 0;
  engine.Hour = 4;
  EXPECT_TRUE(press(true));
  EXPECT_TRUE(press(true));
  EXPECT_EQ(engine.Hour, 6);
  EXPECT_EQ(moves, 2);
  EXPECT_FALSE(latch);
}

// One tick takes 59990 ms over the minute, so 0:59 becomes 1:00, which is the alarm time set here.
// AlarmState reaches 2 in that same tick, which holds only if the clock runs before the alarm
// machine.
TEST(EngineBase, BeginTickResetsWhileResetIsHeldElseRunsTheClockAndTheAlarm) {
  TProbeEngine engine;
  engine.State = 1;
  engine.Minute = 59;
  engine.MilliSecond = 59990;
  engine.AlarmHour = 1;
  engine.AlarmState = 1;
  EXPECT_TRUE(engine.BeginTick());
  EXPECT_EQ(engine.Hour, 1);
  EXPECT_EQ(engine.Minute, 0);
  EXPECT_EQ(engine.AlarmState, 2);

  engine.BestScoreB = 40;
  engine.KeyReset = true;
  EXPECT_FALSE(engine.BeginTick());
  EXPECT_EQ(engine.State, 0);
  EXPECT_EQ(engine.Hour, 0);
  EXPECT_EQ(engine.AlarmState, 0);
  EXPECT_EQ(engine.BestScoreB, 0);
}

TEST(EngineBase, StateSetsHoldTheirStates) {
  // State 43 would not fit in a 32-bit mask. Asking for -1 or 64 has to give false, and StateRange
  // includes its last state.
  constexpr TStateSet idle = StateSet({0, 1, 2, 7, 8, 43});
  EXPECT_TRUE(InStateSet(idle, 43));
  EXPECT_FALSE(InStateSet(idle, 3));
  EXPECT_FALSE(InStateSet(idle, -1));
  EXPECT_FALSE(InStateSet(idle, 64));
  EXPECT_TRUE(InStateSet(StateRange(14, 19), 19));
  EXPECT_FALSE(InStateSet(StateRange(14, 19), 20));
}
