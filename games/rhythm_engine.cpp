// The rhythm clock's tick and rendering.
#include "games/rhythm_engine.h"

namespace {

constexpr int16_t kBell = 1;

constexpr int32_t kSettingDelay = 250;
constexpr int32_t kClockDelay = 1000;

constexpr TEngineRules kRhythmRules = {
    .IdleStates = StateSet({0, 1, 2, 4}),
    .NoAlarmStates = StateSet({0, 2, 3, 4}),
    .QuietStates = 0,
    .AlarmSound = 1,
    // The bell goes dark in the second ringing phase, so it blinks.
    .AlarmIndicator = {.Segments = {kBell, kNoSegment, kNoSegment, kNoSegment},
                       .Lit = {{{}, {kBell}, {kBell}, {}, {kBell}}}},
    .Display = kRhythmClockDisplay,
};

}  // namespace

// A plain clock face: AM and PM at the left, the bell at the top right.
const std::array<TSegmentInfo, kRhythmSegmentCount> kRhythmSegmentMap = {{
    {"AM", "clock", 0, 0, -1},          {"alarm bell", "alarm", 0, 2, 0},
    {"colon", "clock", 1, 1, -1},       {"leading one", "clock", 1, 0, -1},
    {"PM", "clock", 2, 0, -1},          {"digit 1 a", "digit 1", -1, 0, 0},
    {"digit 1 b", "digit 1", -1, 0, 1}, {"digit 1 c", "digit 1", -1, 0, 2},
    {"digit 1 d", "digit 1", -1, 0, 3}, {"digit 1 e", "digit 1", -1, 0, 4},
    {"digit 1 f", "digit 1", -1, 0, 5}, {"digit 1 g", "digit 1", -1, 0, 6},
    {"digit 2 a", "digit 2", -1, 1, 0}, {"digit 2 b", "digit 2", -1, 1, 1},
    {"digit 2 c", "digit 2", -1, 1, 2}, {"digit 2 d", "digit 2", -1, 1, 3},
    {"digit 2 e", "digit 2", -1, 1, 4}, {"digit 2 f", "digit 2", -1, 1, 5},
    {"digit 2 g", "digit 2", -1, 1, 6}, {"digit 3 a", "digit 3", -1, 2, 0},
    {"digit 3 b", "digit 3", -1, 2, 1}, {"digit 3 c", "digit 3", -1, 2, 2},
    {"digit 3 d", "digit 3", -1, 2, 3}, {"digit 3 e", "digit 3", -1, 2, 4},
    {"digit 3 f", "digit 3", -1, 2, 5}, {"digit 3 g", "digit 3", -1, 2, 6},
}};

TRhythmClock::TRhythmClock() : TLcdGameRecords(kRhythmRules) {
  Reset();
}

// The key flags and the latch are cleared by the base levels.
void TRhythmClock::Reset() {
  TLcdGameRecords::Reset();
}

void TRhythmClock::Tick() {
  if (!BeginTick()) {
    return;
  }
  switch (State) {
    case 0:
    case 2:
      SettingTick();
      break;
    case 1:
      RunningTick();
      break;
    case 3:
      Render();
      State = 4;
      Delay = 0;
      break;
    case 4:
      TimeReleasedTick();
      break;
    default:
      break;
  }
}

// States 0 and 2: the time or the alarm time is set, a step each 250 ms.
void TRhythmClock::SettingTick() {
  if (ClockKeys() || Wait()) {
    return;
  }
  LeftKey();
  RightKey();
  Render();
  Delay = kSettingDelay;
}

void TRhythmClock::RunningTick() {
  if (ClockKeys() || Wait()) {
    return;
  }
  Render();
  Delay = kClockDelay;
}

void TRhythmClock::TimeReleasedTick() {
  if (ClockKeys() || Wait()) {
    return;
  }
  Render();
  State = 1;
  Delay = kClockDelay;
}

// The clock has no game keys.
bool TRhythmClock::ClockKeys() {
  return TimeKey() || AlarmKey();
}

// Nothing latches the clock's keys: a held key steps at every call.
bool TRhythmClock::LeftKey() {
  return DirectionKey(KeyLeft, MoveLatchLeft, TKeyHand::kLeftHand) != TDirectionPress::kNone;
}

bool TRhythmClock::RightKey() {
  return DirectionKey(KeyRight, MoveLatchRight, TKeyHand::kRightHand) != TDirectionPress::kNone;
}

void TRhythmClock::Render() {
  switch (State) {
    case 0:
      SetSegment(kBell, true);
      ShowTime(Hour, Minute);
      break;
    case 1:
    case 4:
      SetSegment(kBell, false);
      DrawAlarmIndicator();
      ShowTime(Hour, Minute);
      break;
    case 2:
    case 3:
      SetSegment(kBell, false);
      ShowTime(AlarmHour, AlarmMinute);
      DrawAlarmIndicator();
      break;
    default:
      break;
  }
}
