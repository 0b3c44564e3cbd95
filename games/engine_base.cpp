// The shared engine pieces: reset chain, clock, alarm machine, key handlers
// and the time and number display.
#include "games/engine_base.h"

#include <algorithm>

namespace {

// An engine assembles its tick from these pieces: SetKeyFlags turns the button mask into flags,
// BeginTick handles reset, clock and alarm, and the key handlers then change State and clear
// Delay. State selects which handlers act, while Delay serves both as the countdown in Wait and as
// the blink phase of the alarm. Drawing goes into EngineSegments, which persist between ticks, so
// the drawing routines also switch off what they do not light.
int32_t Clamp(int32_t value, int32_t low, int32_t high) {
  return std::clamp(value, low, high);
}

}  // namespace

void TLcdGame::SetMisses(int32_t value) {
  Misses = Clamp(value, 0, 3);
}

// EngineSegments is not touched, so segments lit before a reset stay lit until something redraws
// them.
void TLcdGame::Reset() {
  State = 0;
  Hour = 0;
  Minute = 0;
  MilliSecond = 0;
  Score = 0;
  Misses = 0;
  Delay = 0;
  // Every engine clears its key flags and latches in its Reset; they live
  // here, so this level does it for all of them.
  KeyGameA = KeyGameB = KeyTime = KeyAlarm = KeyReset = false;
  KeyLeft = KeyRight = KeyUpLeft = KeyUpRight = KeyDownLeft = KeyDownRight = false;
  AlarmLatch = false;
  MoveLatchLeft = MoveLatchRight = false;
  MoveLatchUpLeft = MoveLatchUpRight = MoveLatchDownLeft = MoveLatchDownRight = false;
}

void TLcdGame::SetHour(int32_t value) {
  Hour = Clamp(value, 0, 23);
}

void TLcdGame::SetMinute(int32_t value) {
  Minute = Clamp(value, 0, 59);
}

void TLcdGame::SetKeyFlags(TGameKeys keys, TKeyReading reading) {
  const auto bit = [keys](TGameKeys mask) { return (keys & mask) != 0; };
  const bool clockOnly = reading == TKeyReading::kClockOnly;
  // A clock-only engine has its game flags forced to false, so GameAKey and GameBKey cannot start
  // a game there.
  KeyGameA = !clockOnly && bit(kKeyGameA);
  KeyGameB = !clockOnly && bit(kKeyGameB);
  KeyTime = bit(kKeyTime);
  KeyAlarm = bit(kKeyAlarm);
  KeyReset = bit(kKeyReset);
  switch (reading) {
    case TKeyReading::kDiagonal:
      KeyUpLeft = bit(kKeyUpLeft);
      KeyUpRight = bit(kKeyUpRight);
      KeyDownLeft = bit(kKeyDownLeft);
      KeyDownRight = bit(kKeyDownRight);
      break;
    case TKeyReading::kLeftRight:
    case TKeyReading::kClockOnly:
      KeyLeft = bit(kKeyLeft);
      KeyRight = bit(kKeyRight);
      break;
    case TKeyReading::kAutoslalom:
      KeyUpLeft = bit(kKeyUpLeft);
      KeyUpRight = bit(kKeyUpRight);
      KeyLeft = bit(kKeyLeft) || bit(kKeyDownLeft);
      KeyRight = bit(kKeyRight) || bit(kKeyDownRight);
      break;
  }
}

bool TLcdGame::Wait() {
  // A Delay of 1000 waits through 99 calls and passes on the 100th, when it reaches 0. A Delay of
  // 0 passes at once and is left at -10.
  Delay -= 10;
  return Delay > 0;
}

void TLcdGame::AdvanceClock() {
  if (State == 0) {
    return;
  }
  MilliSecond = (MilliSecond + 10) % 60000;
  // The carry needs MilliSecond to be a multiple of 10: 59990 wraps to exactly 0, while a start at
  // 5 would never hit 0 and the minute would stand still.
  if (MilliSecond == 0) {
    Minute = (Minute + 1) % 60;
    if (Minute == 0) {
      Hour = (Hour + 1) % 24;
    }
  }
}

void TLcdGame::SetSegment(int32_t index, bool on) {
  // Numbers out of range are ignored, kNoSegment among them, so a layout may leave cells unnamed
  // without its callers testing for that.
  if (index >= 0 && index < kMaxEngineSegments) {
    EngineSegments[static_cast<size_t>(index)] = on ? 1 : 0;
  }
}

void TLcdGame::FillSegmentRange(int32_t first, int32_t last, uint8_t value) {
  for (int32_t index = first; index <= last; ++index) {
    SetSegment(index, value != 0);
  }
}

void TLcdGame::DrawDigit(const TDigitCells& cells, int32_t value) {
  const auto row = static_cast<size_t>(value >= 0 && value <= 9 ? value : kBlankDigit);
  for (size_t cell = 0; cell < cells.size(); ++cell) {
    SetSegment(cells[cell], kDigitTable[row][cell] != 0);
  }
}

void TLcdGame::ShowTime(int32_t hour, int32_t minute) {
  const TClockDisplay& display = Rules.Display;
  const bool am = hour >= 0 && hour <= 11;
  SetSegment(display.Am, am);
  SetSegment(display.Pm, !am);
  SetSegment(display.Colon, true);
  // Hour 0 shows as 12 AM, 12 as 12 PM and 13 as 1 PM. For 22, shown is 10: the leading one lights
  // and the first digit is 0.
  int32_t shown = hour;
  if (hour == 0) {
    shown = 12;
  } else if (hour >= 13 && hour <= 23) {
    shown = hour - 12;
  }
  SetSegment(display.LeadingOne, shown > 9);
  DrawDigit(display.Digits[0], shown % 10);
  DrawDigit(display.Digits[1], minute / 10);
  DrawDigit(display.Digits[2], minute % 10);
}

void TLcdGame::ShowNumber(int32_t value) {
  const TClockDisplay& display = Rules.Display;
  SetSegment(display.Am, false);
  SetSegment(display.Pm, false);
  SetSegment(display.Colon, false);
  SetSegment(display.LeadingOne, value > 999);
  int32_t digits = 1;
  if (value > 999) {
    digits = 4;
  } else if (value > 99) {
    digits = 3;
  } else if (value > 9) {
    digits = 2;
  }
  // Zeros inside a number must be drawn: 1005 has digits 4 and shows 0, 0, 5 behind the leading
  // one, while 5 alone blanks the first two cells.
  DrawDigit(display.Digits[0], digits >= 3 ? (value % 1000) / 100 : kBlankDigit);
  DrawDigit(display.Digits[1], digits >= 2 ? (value % 100) / 10 : kBlankDigit);
  DrawDigit(display.Digits[2], value % 10);
}

void TLcdGame::StepHour() {
  Hour = (Hour + 1) % 24;
}

void TLcdGame::StepMinute() {
  Minute = (Minute + 1) % 60;
  if (Minute == 0) {
    StepHour();
  }
}

void TLcdGameAB::Reset() {
  TLcdGame::Reset();
  GameB = 0;
}

void TLcdGameAlarm::Reset() {
  TLcdGameAB::Reset();
  AlarmState = 0;
  AlarmHour = 12;
  AlarmMinute = 0;
}

bool TLcdGameAlarm::BeginTick() {
  if (KeyReset) {
    // The call is virtual, so it runs the derived engine's whole reset chain, again on each tick
    // while the key is held.
    Reset();
    return false;
  }
  // The clock moves first, so the alarm is compared with the new minute in the same tick.
  AdvanceClock();
  AlarmMachine();
  return true;
}

// During the alarm minute the state swings between 2 and 3 with Delay: a phase of 500 or less
// moves 2 to 3 and requests the sound once, a phase above 500 moves it back. When the minute has
// passed, states 2, 3 and 4 return to 1, which arms the alarm for the next day.
void TLcdGameAlarm::AlarmMachine() {
  if (InStateSet(Rules.NoAlarmStates, State)) {
    return;
  }
  const bool atAlarmTime = Hour == AlarmHour && Minute == AlarmMinute;
  // Truncating remainder: a negative Delay counts as the second half.
  const int32_t phase = Delay % 1000;
  switch (AlarmState) {
    case 1:
      if (atAlarmTime) {
        AlarmState = 2;
      }
      break;
    case 2:
      if (!atAlarmTime) {
        AlarmState = 1;
        break;
      }
      if (phase <= 500) {
        AlarmState = 3;
        if (!InStateSet(Rules.QuietStates, State)) {
          SetSound(Rules.AlarmSound);
        }
      }
      // Drawn on every ringing tick of this phase, so the bell blinks even
      // where Render runs only once a second.
      DrawAlarmIndicator();
      break;
    case 3:
      if (!atAlarmTime) {
        AlarmState = 1;
      } else if (phase > 500) {
        AlarmState = 2;
      }
      break;
    case 4:
      if (!atAlarmTime) {
        AlarmState = 1;
      }
      break;
    default:
      break;
  }
}

void TLcdGameAlarm::DrawAlarmIndicator() {
  const TAlarmIndicator& indicator = Rules.AlarmIndicator;
  // Clearing comes first because the previous state's segments would otherwise stay lit.
  for (const int16_t segment : indicator.Segments) {
    SetSegment(segment, false);
  }
  if (AlarmState < indicator.Lit.size()) {
    const TLitSegments& lit = indicator.Lit[AlarmState];
    SetSegment(lit.First, true);
    SetSegment(lit.Second, true);
  }
}

void TLcdGameAlarm::SilenceAlarm() {
  if (State == 1 && AlarmState >= 2 && AlarmState <= 4) {
    // State 4 lasts until the alarm minute is over; going back to 1 here would start the ringing
    // again within the same minute.
    AlarmState = 4;
  }
}

bool TLcdGameAlarm::GameAKey() {
  if (!KeyGameA) {
    return false;
  }
  if (InStateSet(Rules.IdleStates, State)) {
    GameB = 0;
    // SilenceAlarm acts only in State 1, so it has to run before State is overwritten.
    SilenceAlarm();
    State = 4;
    Delay = 0;
  }
  // The key counts as handled even outside the idle states, so CommonKeys stops here and ignores
  // the keys after it.
  return true;
}

bool TLcdGameAlarm::GameBKey() {
  if (!KeyGameB) {
    return false;
  }
  if (InStateSet(Rules.IdleStates, State)) {
    GameB = 1;
    SilenceAlarm();
    State = 4;
    Delay = 0;
  }
  return true;
}

bool TLcdGameAlarm::TimeKey() {
  if (!KeyTime) {
    return false;
  }
  if (InStateSet(Rules.IdleStates, State)) {
    SilenceAlarm();
    State = 3;
    Delay = 0;
  }
  return true;
}

bool TLcdGameAlarm::AlarmKey() {
  // Without the latch a held key would toggle the alarm at every call in an idle state. While
  // latched, the handler returns false even with the key down, so the caller carries on as if it
  // were released.
  if (AlarmLatch) {
    if (!KeyAlarm) {
      AlarmLatch = false;
    }
    return false;
  }
  if (!KeyAlarm) {
    return false;
  }
  if (InStateSet(Rules.IdleStates, State)) {
    // Any state other than off, ringing and silenced included, turns off.
    AlarmState = AlarmState == 0 ? 1 : 0;
    State = 2;
    Delay = 0;
    AlarmLatch = true;
  }
  return true;
}

bool TLcdGameAlarm::CommonKeys() {
  // The order sets priority: with Game A and Game B both held, Game A wins. AlarmLatch can clear
  // only on a call where the first three return false.
  return GameAKey() || GameBKey() || TimeKey() || AlarmKey();
}

TDirectionPress TLcdGameAlarm::DirectionKey(bool held, bool& latch, TKeyHand hand) {
  if (latch) {
    // A latched key still counts as held, so it blocks the keys after it.
    if (!held) {
      latch = false;
      return TDirectionPress::kNone;
    }
    return TDirectionPress::kHeld;
  }
  if (!held) {
    return TDirectionPress::kNone;
  }
  const bool leftHand = hand == TKeyHand::kLeftHand;
  // The setting states leave the latch alone, so a held key steps the value again at each call.
  if (State == 0) {
    leftHand ? StepHour() : StepMinute();
    return TDirectionPress::kHeld;
  }
  if (State == 2) {
    leftHand ? StepAlarmHour() : StepAlarmMinute();
    return TDirectionPress::kHeld;
  }
  return TDirectionPress::kNewPress;
}

void TLcdGameAlarm::StepAlarmHour() {
  AlarmHour = (AlarmHour + 1) % 24;
}

void TLcdGameAlarm::StepAlarmMinute() {
  AlarmMinute = (AlarmMinute + 1) % 60;
  if (AlarmMinute == 0) {
    StepAlarmHour();
  }
}

void TLcdGameRecords::Reset() {
  TLcdGameAlarm::Reset();
  BestScoreA = 0;
  BestScoreB = 0;
}

void TLcdGameRecords::RaiseBestScore() {
  // The record is picked by GameB, so this must run before another mode is chosen.
  int32_t& best = ChosenBestScore();
  if (Score > best) {
    best = Score;
  }
}
