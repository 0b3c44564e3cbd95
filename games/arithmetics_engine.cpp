// The arithmetics engine's tick, judging and rendering.
#include "games/arithmetics_engine.h"

#include <algorithm>

#include "core/system/random_source.h"

namespace {

// Segment numbers.
constexpr int16_t kFirstMiss = 37;
// Marker number n lights segment kMarkerBase + n, so number 3 uses segment 43. The base itself is
// lit whenever the marker is drawn, even with no choice made.
constexpr int16_t kMarkerBase = 40;
constexpr int16_t kMarkers = 41;  // 41..44 at numbers 1..4

// Delays are in milliseconds. This one paces the setting of the clock and alarm time, the next one
// the idle demo.
constexpr int32_t kClockSettingDelay = 250;
constexpr int32_t kClockDelay = 1000;
constexpr int32_t kNextQuestionDelay = 250;
// The pause after a first or second miss is twenty times the normal gap between questions, and the
// marked wrong pick stays on the display throughout it.
constexpr int32_t kAfterMissDelay = 5000;
// Five minutes of showing the final score before the idle clock comes back, unless an idle key
// ends it sooner.
constexpr int32_t kGameOverDelay = 300000;

constexpr SoundNumber kSoundStart = 1;
constexpr SoundNumber kSoundGameOver = 2;
constexpr SoundNumber kSoundWrong = 3;

// An armed alarm has no segment; segment 2 lights in the ringing phase.
constexpr TEngineRules kArithmeticsRules = {
    .IdleStates = StateSet({0, 1, 2, 6, 20}),
    .NoAlarmStates = StateSet({0, 2, 3, 6}),
    .QuietStates = StateSet({5, 7}),
    .AlarmSound = 4,
    .AlarmIndicator = {.Segments = {2, kNoSegment, kNoSegment, kNoSegment},
                       .Lit = {{{}, {}, {}, {2}, {}}}},
    .Display = {},
};

}  // namespace

// Rows: 0 top, 2 bottom; columns: 0 left, 2 right.
const std::array<TSegmentInfo, kArithmeticsSegmentCount> kArithmeticsSegmentMap = {{
    {"AM", "clock", -1, -1, -1},
    {"PM", "clock", -1, -1, -1},
    {"alarm ringing", "alarm", -1, -1, 0},
    {"digit 1 a", "digit 1", -1, -1, 0},
    {"digit 1 b", "digit 1", -1, -1, 1},
    {"digit 1 c", "digit 1", -1, -1, 2},
    {"digit 1 d", "digit 1", -1, -1, 3},
    {"digit 1 e", "digit 1", -1, -1, 4},
    {"digit 1 f", "digit 1", -1, -1, 5},
    {"digit 1 g", "digit 1", -1, -1, 6},
    {"digit 2 a", "digit 2", -1, -1, 0},
    {"digit 2 b", "digit 2", -1, -1, 1},
    {"digit 2 c", "digit 2", -1, -1, 2},
    {"digit 2 d", "digit 2", -1, -1, 3},
    {"digit 2 e", "digit 2", -1, -1, 4},
    {"digit 2 f", "digit 2", -1, -1, 5},
    {"digit 2 g", "digit 2", -1, -1, 6},
    {"digit 3 a", "digit 3", -1, -1, 0},
    {"digit 3 b", "digit 3", -1, -1, 1},
    {"digit 3 c", "digit 3", -1, -1, 2},
    {"digit 3 d", "digit 3", -1, -1, 3},
    {"digit 3 e", "digit 3", -1, -1, 4},
    {"digit 3 f", "digit 3", -1, -1, 5},
    {"digit 3 g", "digit 3", -1, -1, 6},
    {"digit 4 a", "digit 4", -1, -1, 0},
    {"digit 4 b", "digit 4", -1, -1, 1},
    {"digit 4 c", "digit 4", -1, -1, 2},
    {"digit 4 d", "digit 4", -1, -1, 3},
    {"digit 4 e", "digit 4", -1, -1, 4},
    {"digit 4 f", "digit 4", -1, -1, 5},
    {"digit 4 g", "digit 4", -1, -1, 6},
    {"colon", "clock", -1, -1, -1},
    {"decoration 1", "decoration", -1, -1, 0},
    {"decoration 2", "decoration", -1, -1, 1},
    {"decoration 3", "decoration", -1, -1, 2},
    {"decoration 4", "decoration", -1, -1, 3},
    {"decoration 5", "decoration", -1, -1, 4},
    {"miss mark 1", "misses", -1, -1, 0},
    {"miss mark 2", "misses", -1, -1, 1},
    {"miss mark 3", "misses", -1, -1, 2},
    {"choice marker base", "marker", -1, -1, 0},
    {"choice marker at number 1", "marker", 0, 0, 1},
    {"choice marker at number 2", "marker", 0, 2, 2},
    {"choice marker at number 3", "marker", 2, 0, 3},
    {"choice marker at number 4", "marker", 2, 2, 4},
    {"number 1 group 1", "number 1 group", 0, 0, 0},
    {"number 1 group 2", "number 1 group", 0, 0, 1},
    {"number 1 group 3", "number 1 group", 0, 0, 2},
    {"number 1 group 4", "number 1 group", 0, 0, 3},
    {"number 1 group 5", "number 1 group", 0, 0, 4},
    {"number 1 hundreds a", "number 1 hundreds", 0, 0, 0},
    {"number 1 hundreds b", "number 1 hundreds", 0, 0, 1},
    {"number 1 hundreds c", "number 1 hundreds", 0, 0, 2},
    {"number 1 hundreds d", "number 1 hundreds", 0, 0, 3},
    {"number 1 hundreds e", "number 1 hundreds", 0, 0, 4},
    {"number 1 hundreds f", "number 1 hundreds", 0, 0, 5},
    {"number 1 hundreds g", "number 1 hundreds", 0, 0, 6},
    {"number 1 tens a", "number 1 tens", 0, 0, 0},
    {"number 1 tens b", "number 1 tens", 0, 0, 1},
    {"number 1 tens c", "number 1 tens", 0, 0, 2},
    {"number 1 tens d", "number 1 tens", 0, 0, 3},
    {"number 1 tens e", "number 1 tens", 0, 0, 4},
    {"number 1 tens f", "number 1 tens", 0, 0, 5},
    {"number 1 tens g", "number 1 tens", 0, 0, 6},
    {"number 1 units a", "number 1 units", 0, 0, 0},
    {"number 1 units b", "number 1 units", 0, 0, 1},
    {"number 1 units c", "number 1 units", 0, 0, 2},
    {"number 1 units d", "number 1 units", 0, 0, 3},
    {"number 1 units e", "number 1 units", 0, 0, 4},
    {"number 1 units f", "number 1 units", 0, 0, 5},
    {"number 1 units g", "number 1 units", 0, 0, 6},
    {"number 2 hundreds a", "number 2 hundreds", 0, 2, 0},
    {"number 2 hundreds b", "number 2 hundreds", 0, 2, 1},
    {"number 2 hundreds c", "number 2 hundreds", 0, 2, 2},
    {"number 2 hundreds d", "number 2 hundreds", 0, 2, 3},
    {"number 2 hundreds e", "number 2 hundreds", 0, 2, 4},
    {"number 2 hundreds f", "number 2 hundreds", 0, 2, 5},
    {"number 2 hundreds g", "number 2 hundreds", 0, 2, 6},
    {"number 2 tens a", "number 2 tens", 0, 2, 0},
    {"number 2 tens b", "number 2 tens", 0, 2, 1},
    {"number 2 tens c", "number 2 tens", 0, 2, 2},
    {"number 2 tens d", "number 2 tens", 0, 2, 3},
    {"number 2 tens e", "number 2 tens", 0, 2, 4},
    {"number 2 tens f", "number 2 tens", 0, 2, 5},
    {"number 2 tens g", "number 2 tens", 0, 2, 6},
    {"number 2 units a", "number 2 units", 0, 2, 0},
    {"number 2 units b", "number 2 units", 0, 2, 1},
    {"number 2 units c", "number 2 units", 0, 2, 2},
    {"number 2 units d", "number 2 units", 0, 2, 3},
    {"number 2 units e", "number 2 units", 0, 2, 4},
    {"number 2 units f", "number 2 units", 0, 2, 5},
    {"number 2 units g", "number 2 units", 0, 2, 6},
    {"number 2 group 1", "number 2 group", 0, 2, 0},
    {"number 2 group 2", "number 2 group", 0, 2, 1},
    {"number 2 group 3", "number 2 group", 0, 2, 2},
    {"number 2 group 4", "number 2 group", 0, 2, 3},
    {"number 2 group 5", "number 2 group", 0, 2, 4},
    {"number 3 group 1", "number 3 group", 2, 0, 0},
    {"number 3 group 2", "number 3 group", 2, 0, 1},
    {"number 3 group 3", "number 3 group", 2, 0, 2},
    {"number 3 group 4", "number 3 group", 2, 0, 3},
    {"number 3 group 5", "number 3 group", 2, 0, 4},
    {"number 3 hundreds a", "number 3 hundreds", 2, 0, 0},
    {"number 3 hundreds b", "number 3 hundreds", 2, 0, 1},
    {"number 3 hundreds c", "number 3 hundreds", 2, 0, 2},
    {"number 3 hundreds d", "number 3 hundreds", 2, 0, 3},
    {"number 3 hundreds e", "number 3 hundreds", 2, 0, 4},
    {"number 3 hundreds f", "number 3 hundreds", 2, 0, 5},
    {"number 3 hundreds g", "number 3 hundreds", 2, 0, 6},
    {"number 3 tens a", "number 3 tens", 2, 0, 0},
    {"number 3 tens b", "number 3 tens", 2, 0, 1},
    {"number 3 tens c", "number 3 tens", 2, 0, 2},
    {"number 3 tens d", "number 3 tens", 2, 0, 3},
    {"number 3 tens e", "number 3 tens", 2, 0, 4},
    {"number 3 tens f", "number 3 tens", 2, 0, 5},
    {"number 3 tens g", "number 3 tens", 2, 0, 6},
    {"number 3 units a", "number 3 units", 2, 0, 0},
    {"number 3 units b", "number 3 units", 2, 0, 1},
    {"number 3 units c", "number 3 units", 2, 0, 2},
    {"number 3 units d", "number 3 units", 2, 0, 3},
    {"number 3 units e", "number 3 units", 2, 0, 4},
    {"number 3 units f", "number 3 units", 2, 0, 5},
    {"number 3 units g", "number 3 units", 2, 0, 6},
    {"number 4 hundreds a", "number 4 hundreds", 2, 2, 0},
    {"number 4 hundreds b", "number 4 hundreds", 2, 2, 1},
    {"number 4 hundreds c", "number 4 hundreds", 2, 2, 2},
    {"number 4 hundreds d", "number 4 hundreds", 2, 2, 3},
    {"number 4 hundreds e", "number 4 hundreds", 2, 2, 4},
    {"number 4 hundreds f", "number 4 hundreds", 2, 2, 5},
    {"number 4 hundreds g", "number 4 hundreds", 2, 2, 6},
    {"number 4 tens a", "number 4 tens", 2, 2, 0},
    {"number 4 tens b", "number 4 tens", 2, 2, 1},
    {"number 4 tens c", "number 4 tens", 2, 2, 2},
    {"number 4 tens d", "number 4 tens", 2, 2, 3},
    {"number 4 tens e", "number 4 tens", 2, 2, 4},
    {"number 4 tens f", "number 4 tens", 2, 2, 5},
    {"number 4 tens g", "number 4 tens", 2, 2, 6},
    {"number 4 units a", "number 4 units", 2, 2, 0},
    {"number 4 units b", "number 4 units", 2, 2, 1},
    {"number 4 units c", "number 4 units", 2, 2, 2},
    {"number 4 units d", "number 4 units", 2, 2, 3},
    {"number 4 units e", "number 4 units", 2, 2, 4},
    {"number 4 units f", "number 4 units", 2, 2, 5},
    {"number 4 units g", "number 4 units", 2, 2, 6},
    {"number 4 group 1", "number 4 group", 2, 2, 0},
    {"number 4 group 2", "number 4 group", 2, 2, 1},
    {"number 4 group 3", "number 4 group", 2, 2, 2},
    {"number 4 group 4", "number 4 group", 2, 2, 3},
    {"number 4 group 5", "number 4 group", 2, 2, 4},
}};

// The virtual call resolves to this class's own Reset, because the object is already a
// TArithmeticsGame in its constructor body.
TArithmeticsGame::TArithmeticsGame() : TLcdGameRecords(kArithmeticsRules) {
  Reset();
}

void TArithmeticsGame::Reset() {
  Choice = 1;
  Numbers = {};
  GameASelector = 0;
  TLcdGameRecords::Reset();
}

// The wait shrinks by 10 for each ten points within the current hundred and by 2 for each full
// hundred. Score 0 gives 250, 95 gives 160, 100 goes back up to 248, and 347 gives 250 - 40 - 6 =
// 204. With Score kept in 0..999 the result stays between 142 and 250, so it never reaches zero.
int32_t TArithmeticsGame::StepDelay() const {
  return 250 - ((Score % 100) / 10) * 10 - (Score / 100) * 2;
}

// Runs the handler of the current state, one per tick. A handler that changes State hands over to
// the next handler only on a later tick, but a Render it calls after the change already draws the
// new state.
void TArithmeticsGame::Tick() {
  if (!BeginTick()) {
    return;
  }
  switch (State) {
    case 0:
    case 2:
      SettingTick();
      break;
    case 1:
      DemoTick();
      break;
    case 3:
      // Drawn while State is still 3, so the alarm time appears. Setting State to 6 first would
      // draw the clock instead. The zero delay lets state 6 follow without a pause.
      Render();
      State = 6;
      Delay = 0;
      break;
    case 4:
      StartTick();
      break;
    case 5:
      QuestionTick();
      break;
    case 6:
      DemoRestartTick();
      break;
    case 7:
      AnswerTick();
      break;
    case 8:
      RightTick();
      break;
    case 9:
      WrongTick();
      break;
    case 20:
      GameOverTick();
      break;
    default:
      break;
  }
}

// States 0 and 2: the clock or the alarm time is set, a step each 250 ms.
void TArithmeticsGame::SettingTick() {
  // Keys are tested before the wait, so they are answered on every tick and not just when a step
  // is due. While one is held, Wait is not called at all.
  if (IdleKeys() || Wait()) {
    return;
  }
  // The result is ignored on purpose of the redraw below, which happens on every step whether or
  // not a key was held.
  AllCornerKeys();
  Render();
  Delay = kClockSettingDelay;
}

// The marker wanders over numbers 1 to 3 and sometimes leaves.
void TArithmeticsGame::DemoTick() {
  if (IdleKeys() || Wait()) {
    return;
  }
  Choice = static_cast<uint8_t>(Random(4));
  Render();
  Delay = kClockDelay;
}

// State 4 shows the best score of the chosen game and clears the last game's results.
void TArithmeticsGame::StartTick() {
  if (Wait()) {
    return;
  }
  Misses = 0;
  Score = 0;
  Choice = 0;
  Numbers = {};
  Render();
  // While Game A or Game B is held the state stays 4 and the best score stays visible. The game
  // begins on the first tick that finds both keys up.
  if (KeyGameA || KeyGameB) {
    Delay = 0;
  } else {
    SetSound(kSoundStart);
    State = 5;
    Delay = kNextQuestionDelay;
  }
}

// Asks a new question. Clearing Choice first matters: a pick left from the last question would
// otherwise be judged against the new numbers.
void TArithmeticsGame::QuestionTick() {
  if (Wait()) {
    return;
  }
  Choice = 0;
  for (int32_t& number : Numbers) {
    // The four draws are independent, so two corners can hold the same number, and IsRightAnswer
    // has to cope with ties.
    number = Random(1000);
  }
  Render();
  State = 7;
  Delay = StepDelay();
}

// Entry to the idle demo, reached with no delay from the alarm display and from the end of a game.
// It puts the marker on number 2 for one second, then state 1 moves it at random.
void TArithmeticsGame::DemoRestartTick() {
  if (IdleKeys() || Wait()) {
    return;
  }
  Choice = 2;
  Render();
  State = 1;
  Delay = kClockDelay;
}

// A question waits as long as no choice is made; a choice is judged when
// the wait in which it was made runs out, so it can still be changed.
void TArithmeticsGame::AnswerTick() {
  if (ChoiceKeys()) {
    Render();
  }
  if (Wait()) {
    return;
  }
  // With no choice the state stays 7 and a fresh wait begins with the same numbers, so an
  // unanswered question costs nothing.
  if (Choice != 0) {
    if (IsRightAnswer()) {
      State = 8;
    } else {
      State = 9;
      SetSound(kSoundWrong);
    }
  }
  // State may already be 8 or 9 here, and Render draws those without clearing first, so the marker
  // of the judged pick stays lit.
  Render();
  // Serves either as the next answering wait or as the pause before the score or miss is counted,
  // so both get shorter as the score rises.
  Delay = StepDelay();
}

void TArithmeticsGame::RightTick() {
  if (Wait()) {
    return;
  }
  // The point is added only after the pause that follows judging. After 999 the score starts again
  // at 0 and the game goes on.
  Score = (Score + 1) % 1000;
  Render();
  // A score of 0 right after a point means it has just wrapped. The best score must be set here,
  // because the later RaiseBestScore sees only the restarted score.
  if (Score == 0) {
    ChosenBestScore() = 999;
  }
  State = 5;
  Delay = kNextQuestionDelay;
}

void TArithmeticsGame::WrongTick() {
  if (Wait()) {
    return;
  }
  // Counted before the redraw, which still runs as state 9 and so lights the new miss mark over
  // the unchanged numbers.
  ++Misses;
  Render();
  if (Misses < 3) {
    State = 5;
    Delay = kAfterMissDelay;
    return;
  }
  // The third miss ends the game. State becomes 20 before the second Render so that the whole game
  // picture is redrawn, with score, misses, numbers and the last pick.
  RaiseBestScore();
  State = 20;
  Delay = kGameOverDelay;
  Render();
  SetSound(kSoundGameOver);
}

void TArithmeticsGame::GameOverTick() {
  if (IdleKeys()) {
    return;
  }
  // The marker can still be moved over the last question, but nothing judges it in this state.
  if (ChoiceKeys()) {
    Render();
  }
  if (Wait()) {
    return;
  }
  State = 6;
  Delay = 0;
}

// Game A chooses Game A but starts nothing; only Game B starts a game.
bool TArithmeticsGame::GameAKey() {
  if (!KeyGameA) {
    return false;
  }
  // The game choice changes only in an idle state, yet the method returns true for a held key in
  // any state, so the caller skips the rest of its tick. State is left alone, and the zero delay
  // lets the idle display go on at once after release.
  if (InStateSet(Rules.IdleStates, State)) {
    GameB = 0;
    SilenceAlarm();
    Delay = 0;
    GameASelector = (GameASelector + 1) % 6;
  }
  return true;
}

bool TArithmeticsGame::IdleKeys() {
  // The order is a priority: Game A hides Game B, which hides Time, then Alarm. Callers return at
  // once on true, since a key may have changed the state they were handling.
  return GameAKey() || GameBKey() || TimeKey() || AlarmKey();
}

// Passes one corner button to MoveKey with its own latch, its hand and the states 7 and 20, where
// a choice can be made or moved. The callback stores the corner number, which is also the marker
// number and the index into Numbers plus one.
bool TArithmeticsGame::CornerKey(bool held, bool& latch, TKeyHand hand, uint8_t corner) {
  return MoveKey(held, latch, hand, StateSet({7, 20}), [this, corner] { Choice = corner; });
}

// Four separate calls, so each button and its latch is handled in the same tick, unlike
// ChoiceKeys, which stops at the first one that answers.
void TArithmeticsGame::AllCornerKeys() {
  CornerKey(KeyUpLeft, MoveLatchUpLeft, TKeyHand::kLeftHand, 1);
  CornerKey(KeyUpRight, MoveLatchUpRight, TKeyHand::kRightHand, 2);
  CornerKey(KeyDownLeft, MoveLatchDownLeft, TKeyHand::kLeftHand, 3);
  CornerKey(KeyDownRight, MoveLatchDownRight, TKeyHand::kRightHand, 4);
}

// Only the first held key of the chain is handled.
bool TArithmeticsGame::ChoiceKeys() {
  return CornerKey(KeyUpLeft, MoveLatchUpLeft, TKeyHand::kLeftHand, 1) ||
         CornerKey(KeyUpRight, MoveLatchUpRight, TKeyHand::kRightHand, 2) ||
         CornerKey(KeyDownLeft, MoveLatchDownLeft, TKeyHand::kLeftHand, 3) ||
         CornerKey(KeyDownRight, MoveLatchDownRight, TKeyHand::kRightHand, 4);
}

// Ties count as right.
bool TArithmeticsGame::IsRightAnswer() const {
  // Keeps the index below within 0..3, since Choice is 0 when nothing is picked.
  if (Choice < 1 || Choice > 4) {
    return false;
  }
  // With the numbers 120, 845, 845 and 7, choices 2 and 3 are both right and choices 1 and 4 are
  // wrong.
  const int32_t largest = *std::max_element(Numbers.begin(), Numbers.end());
  return Numbers[static_cast<size_t>(Choice - 1)] == largest;
}

// Midnight and noon both show as 12 and differ only in AM and PM: 0:05 gives 12:05 AM, 12:05 gives
// 12:05 PM, and 13:05 gives 1:05 PM with the first digit blank.
void TArithmeticsGame::ShowTime(int32_t hour, int32_t minute) {
  const bool am = hour >= 0 && hour <= 11;
  SetSegment(kArithmeticsDisplay.Am, am);
  SetSegment(kArithmeticsDisplay.Pm, !am);
  SetSegment(kArithmeticsDisplay.Colon, true);
  int32_t shown = hour;
  if (hour == 0) {
    shown = 12;
  } else if (hour >= 13 && hour <= 23) {
    shown = hour - 12;
  }
  const auto& digits = kArithmeticsDisplay.Digits;
  DrawDigit(digits[0], shown >= 10 ? shown / 10 : kBlankDigit);
  DrawDigit(digits[1], shown % 10);
  DrawDigit(digits[2], minute / 10);
  DrawDigit(digits[3], minute % 10);
}

// The score shares its four digits with the clock, so AM, PM and the colon must be switched off
// first.
void TArithmeticsGame::ShowNumber(int32_t value) {
  SetSegment(kArithmeticsDisplay.Am, false);
  SetSegment(kArithmeticsDisplay.Pm, false);
  SetSegment(kArithmeticsDisplay.Colon, false);
  const int32_t shown = value % 10000;
  const auto& digits = kArithmeticsDisplay.Digits;
  // Each test looks at the whole value and not at the single digit, so only leading zeros are
  // blanked: 407 shows as a blank, 4, 0, 7, and 0 shows as a single 0.
  DrawDigit(digits[0], shown > 999 ? shown / 1000 : kBlankDigit);
  DrawDigit(digits[1], shown > 99 ? (shown % 1000) / 100 : kBlankDigit);
  DrawDigit(digits[2], shown > 9 ? (shown % 100) / 10 : kBlankDigit);
  DrawDigit(digits[3], shown % 10);
}

// Sets everything except AM, PM, the clock digits and the colon (0, 1 and 3 to 31). Those are
// rewritten by ShowTime or ShowNumber, one of which must follow each call. Both range ends are
// included, 148 being the last segment.
void TArithmeticsGame::FillSegments(uint8_t value) {
  FillSegmentRange(2, 2, value);
  FillSegmentRange(32, 148, value);
}

void TArithmeticsGame::DrawMarker() {
  SetSegment(kMarkerBase, true);
  for (int32_t number = 1; number <= 4; ++number) {
    // Every position is written, not just the chosen one, so the old marker goes out when the
    // choice moves. Choice 0 matches none and leaves only the base lit.
    SetSegment(kMarkers + number - 1, Choice == number);
  }
}

void TArithmeticsGame::DrawMisses() {
  for (int32_t miss = 0; miss < 3; ++miss) {
    // Marks fill from the first one: two misses light 37 and 38 and switch 39 off.
    SetSegment(kFirstMiss + miss, Misses > miss);
  }
}

// Every corner number shows three digits, leading zeros included.
void TArithmeticsGame::DrawNumbers() {
  for (size_t i = 0; i < kArithmeticsNumbers.size(); ++i) {
    const TCornerNumber& corner = kArithmeticsNumbers[i];
    const int32_t number = Numbers[i];
    // The number 7 is drawn as 007, and 120 as 1, 2, 0.
    DrawDigit(corner.Digits[0], (number / 100) % 10);
    DrawDigit(corner.Digits[1], (number / 10) % 10);
    DrawDigit(corner.Digits[2], number % 10);
    // Switches off the five group segments beside the digits, for number 1 segments 45 to 49.
    FillSegmentRange(corner.Group, corner.Group + 4, 0);
  }
}

// Draws the picture of the current state, so callers must set State, Score, Misses and Choice
// before the call. A state without a case leaves the display as it was.
void TArithmeticsGame::Render() {
  switch (State) {
    case 0:
      // While the clock is set, all segments outside the clock are lit, so each corner number
      // reads 888.
      FillSegments(1);
      ShowTime(Hour, Minute);
      break;
    case 1:
    case 6:
      FillSegments(0);
      // The alarm indicator uses segment 2, which FillSegments also writes, so it has to be drawn
      // after the fill here and in the other cases.
      DrawAlarmIndicator();
      ShowTime(Hour, Minute);
      DrawMarker();
      break;
    case 2:
    case 3:
      FillSegments(0);
      ShowTime(AlarmHour, AlarmMinute);
      DrawAlarmIndicator();
      break;
    case 4:
      FillSegments(0);
      DrawAlarmIndicator();
      ShowNumber(ChosenBestScore());
      break;
    case 5:
    case 7:
    case 20:
      FillSegments(0);
      ShowNumber(Score);
      DrawMarker();
      DrawMisses();
      DrawAlarmIndicator();
      DrawNumbers();
      break;
    // States 8 and 9 draw over the picture left by state 7. Adding a fill here would put out the
    // marker, and in state 9 the numbers too, since neither case draws them again.
    case 8:
      DrawAlarmIndicator();
      ShowNumber(Score);
      DrawNumbers();
      break;
    case 9:
      DrawAlarmIndicator();
      DrawMisses();
      break;
    default:
      break;
  }
}
