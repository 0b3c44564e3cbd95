// What every LCD game engine shares: the clock, the alarm, score, misses and
// best scores, the pieces of the 10 ms tick (Wait, the clock, the alarm
// machine, the key handlers and their latches) and the digit drawing.
//
// An engine derives from TLcdGameRecords, passes its TEngineRules to the
// base, calls Reset at the end of its constructor and writes its own Tick
// and Render from these pieces. Fields are public: the module routines and
// the tests read and set them directly.
#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>

#include "games/game_types.h"

// A set of state numbers 0..63.
using TStateSet = uint64_t;

constexpr TStateSet StateSet(std::initializer_list<int32_t> states) {
  TStateSet set = 0;
  for (const int32_t state : states) {
    if (state >= 0 && state < 64) {
      set |= TStateSet{1} << state;
    }
  }
  return set;
}

constexpr TStateSet StateRange(int32_t first, int32_t last) {
  TStateSet set = 0;
  for (int32_t state = first; state <= last; ++state) {
    if (state >= 0 && state < 64) {
      set |= TStateSet{1} << state;
    }
  }
  return set;
}

constexpr bool InStateSet(TStateSet set, int32_t state) {
  return state >= 0 && state < 64 && ((set >> state) & 1u) != 0;
}

// Large enough for the engine with the most segments.
inline constexpr int32_t kMaxEngineSegments = 160;
inline constexpr int16_t kNoSegment = -1;

// Seven segment numbers of one digit, in the order a (top), b (upper right),
// c (lower right), d (bottom), e (lower left), f (upper left), g (middle).
using TDigitCells = std::array<int16_t, 7>;

inline constexpr int32_t kBlankDigit = 10;

// Rows 0..9 are the standard patterns, row 10 is a blank digit.
inline constexpr std::array<std::array<uint8_t, 7>, 11> kDigitTable = {{
    {1, 1, 1, 1, 1, 1, 0},  // 0
    {0, 1, 1, 0, 0, 0, 0},  // 1
    {1, 1, 0, 1, 1, 0, 1},  // 2
    {1, 1, 1, 1, 0, 0, 1},  // 3
    {0, 1, 1, 0, 0, 1, 1},  // 4
    {1, 0, 1, 1, 0, 1, 1},  // 5
    {1, 0, 1, 1, 1, 1, 1},  // 6
    {1, 1, 1, 0, 0, 0, 0},  // 7
    {1, 1, 1, 1, 1, 1, 1},  // 8
    {1, 1, 1, 1, 0, 1, 1},  // 9
    {0, 0, 0, 0, 0, 0, 0},  // blank
}};

// The segments of the common three-digit time and number display.
struct TClockDisplay {
  int16_t Am = kNoSegment;
  int16_t Pm = kNoSegment;
  int16_t Colon = kNoSegment;
  int16_t LeadingOne = kNoSegment;
  // Hour ones or hundreds, minute tens or tens, minute ones or ones.
  std::array<TDigitCells, 3> Digits{};
};

// Up to two segments; unnamed ones are kNoSegment.
struct TLitSegments {
  int16_t First = kNoSegment;
  int16_t Second = kNoSegment;
};

// The alarm indicator: all its segments, and those lit for AlarmState 0..4.
struct TAlarmIndicator {
  std::array<int16_t, 4> Segments{kNoSegment, kNoSegment, kNoSegment, kNoSegment};
  std::array<TLitSegments, 5> Lit{};
};

// What differs between engines in the common tick.
struct TEngineRules {
  TStateSet IdleStates = 0;     // where Game A, Game B, Time and Alarm act
  TStateSet NoAlarmStates = 0;  // where the alarm machine does not run
  TStateSet QuietStates = 0;    // where the ringing alarm sets no sound
  SoundNumber AlarmSound = kNoSound;
  TAlarmIndicator AlarmIndicator;
  TClockDisplay Display;
};

// Which key flags a Step takes from the button mask.
enum class TKeyReading : uint8_t {
  kDiagonal,    // Game A, Game B, Time, Alarm, Reset and the four diagonals
  kLeftRight,   // Game A, Game B, Time, Alarm, Reset, Left, Right
  kAutoslalom,  // as kDiagonal for the upper keys; Left or Down-Left, Right or Down-Right
  kClockOnly,   // Time, Alarm, Reset, Left, Right
};

// Which time value a direction key steps in the setting states.
enum class TKeyHand : uint8_t { kLeftHand, kRightHand };

// The outcome of the common part of a direction handler.
enum class TDirectionPress : uint8_t {
  kNone,      // not held (a latch was cleared): the handler returns false
  kHeld,      // held and dealt with: the handler returns true
  kNewPress,  // pressed anew outside the setting states: the engine moves its
              // player there (and sets the latch), then returns true
};

class TLcdGame {
 public:
  virtual ~TLcdGame() = default;
  TLcdGame(const TLcdGame&) = delete;
  TLcdGame& operator=(const TLcdGame&) = delete;

  virtual void SetMisses(int32_t value);
  // The whole chain of resets; engines override it and call the level above.
  virtual void Reset();

  void SetHour(int32_t value);
  void SetMinute(int32_t value);

  // Sets the key flags from the mask, every step.
  void SetKeyFlags(TGameKeys keys, TKeyReading reading);

  // Delay -= 10; true while the current state must still wait.
  bool Wait();
  // Ten milliseconds more on the clock; it stands still in State 0.
  void AdvanceClock();

  void SetSound(SoundNumber sound) { SoundVariable = sound; }

  void SetSegment(int32_t index, bool on);
  void FillSegmentRange(int32_t first, int32_t last, uint8_t value);
  void DrawDigit(const TDigitCells& cells, int32_t value);
  // 12-hour time: AM, PM, colon and the leading one of the hour.
  void ShowTime(int32_t hour, int32_t minute);
  // Up to 999 without leading zeros; the leading one above 999.
  void ShowNumber(int32_t value);

  // Time setting in State 0 by the direction keys.
  void StepHour();
  void StepMinute();

  int32_t State = 0;
  int32_t Hour = 0;
  int32_t Minute = 0;
  int32_t MilliSecond = 0;
  int32_t Score = 0;
  int32_t Misses = 0;
  int32_t Delay = 0;

  bool KeyGameA = false;
  bool KeyGameB = false;
  bool KeyTime = false;
  bool KeyAlarm = false;
  bool KeyReset = false;
  bool KeyLeft = false;
  bool KeyRight = false;
  bool KeyUpLeft = false;
  bool KeyUpRight = false;
  bool KeyDownLeft = false;
  bool KeyDownRight = false;

  // Once-per-press latches.
  bool AlarmLatch = false;
  bool MoveLatchLeft = false;
  bool MoveLatchRight = false;
  bool MoveLatchUpLeft = false;
  bool MoveLatchUpRight = false;
  bool MoveLatchDownLeft = false;
  bool MoveLatchDownRight = false;

  // Written by the sound setters during a step; -1 when none was set.
  SoundNumber SoundVariable = kNoSound;
  // The engine's segment states; they keep their values between steps.
  std::array<uint8_t, kMaxEngineSegments> EngineSegments{};

 protected:
  explicit TLcdGame(const TEngineRules& rules) : Rules(rules) {}

  const TEngineRules& Rules;
};

class TLcdGameAB : public TLcdGame {
 public:
  void Reset() override;

  int32_t GameB = 0;  // 0 Game A chosen, 1 Game B chosen

 protected:
  using TLcdGame::TLcdGame;
};

class TLcdGameAlarm : public TLcdGameAB {
 public:
  void Reset() override;

  // The start of every tick: while Reset is held the engine is reset and the
  // tick ends there (false); otherwise the clock runs on and the alarm
  // machine looks at it (true).
  bool BeginTick();
  // The alarm part of the tick (it skips itself in the rules' NoAlarmStates).
  void AlarmMachine();
  void DrawAlarmIndicator();
  void SilenceAlarm();

  // The common key handlers: each returns true while its key is held; they
  // act only in the rules' idle states.
  bool GameAKey();
  bool GameBKey();
  bool TimeKey();
  bool AlarmKey();
  // GameAKey, GameBKey, TimeKey and AlarmKey, stopping at the first true.
  bool CommonKeys();

  // The shared part of a direction handler; see TDirectionPress.
  TDirectionPress DirectionKey(bool held, bool& latch, TKeyHand hand);
  // A whole direction handler: the setting states step the time, and a new
  // press in one of moveStates runs move and latches the key, so that one
  // press moves once. True while the key is held.
  template <typename TMove>
  bool MoveKey(bool held, bool& latch, TKeyHand hand, TStateSet moveStates, TMove&& move) {
    const TDirectionPress press = DirectionKey(held, latch, hand);
    if (press == TDirectionPress::kNewPress && InStateSet(moveStates, State)) {
      move();
      latch = true;
    }
    return press != TDirectionPress::kNone;
  }

  // Alarm setting in State 2 by the direction keys.
  void StepAlarmHour();
  void StepAlarmMinute();

  uint8_t AlarmState = 0;  // 0 off, 1 armed, 2 and 3 ringing, 4 silenced
  int32_t AlarmHour = 12;
  int32_t AlarmMinute = 0;

 protected:
  using TLcdGameAB::TLcdGameAB;
};

class TLcdGameRecords : public TLcdGameAlarm {
 public:
  void Reset() override;

  // The best score of the chosen game mode.
  int32_t& ChosenBestScore() { return GameB == 0 ? BestScoreA : BestScoreB; }
  // Game over: the chosen mode's best score rises to Score when greater.
  void RaiseBestScore();

  int32_t BestScoreA = 0;
  int32_t BestScoreB = 0;

 protected:
  using TLcdGameAlarm::TLcdGameAlarm;
};
