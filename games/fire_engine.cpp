// The fire engine's tick, play rules and rendering.
#include "games/fire_engine.h"

#include <algorithm>

#include "core/system/random_source.h"

namespace {

// Segment numbers.
constexpr int16_t kGameA = 0;
constexpr int16_t kGameB = 1;
constexpr int16_t kMissLabel = 6;
constexpr int16_t kFirstMissMark = 10;
// Mark numbers don't follow the miss count: the second miss lights 12 and the third lights 11.
// FillSegments uses 6..12 as one range, so it ends at kSecondMissMark.
constexpr int16_t kThirdMissMark = 11;
constexpr int16_t kSecondMissMark = 12;
constexpr int16_t kFlicker = 34;  // 34..37
constexpr int16_t kFallenLeft = 38;
constexpr int16_t kCatcherLeft = 41;
constexpr int16_t kJumperAtStart = 44;      // position 2
constexpr int16_t kJumperAtHighStart = 45;  // position 1

constexpr int32_t kNormalStart = 2;
constexpr int32_t kHighStart = 1;
// The index in this table is also the catcher's place: 0 for position 6, 1 for 14, 2 for 20.
constexpr std::array<int32_t, 3> kLandingPoints = {6, 14, 20};

constexpr int32_t kSettingDelay = 250;
constexpr int32_t kClockDelay = 1000;
constexpr int32_t kFirstFallDelay = 500;
constexpr int32_t kFallDelay = 250;
constexpr int32_t kRoundDelay = 500;
constexpr int32_t kBonusDelay = 500;
constexpr int32_t kGameOverDelay = 300000;

constexpr SoundNumber kSoundStep = 1;
constexpr SoundNumber kSoundCaught = 2;
constexpr SoundNumber kSoundFall = 3;
constexpr SoundNumber kSoundRound = 4;

constexpr TEngineRules kFireRules = {
    .IdleStates = StateSet({0, 1, 2, 6, 20}),
    .NoAlarmStates = StateSet({0, 2, 3, 6}),
    .QuietStates = StateSet({5, 7}),
    .AlarmSound = 5,
    .AlarmIndicator = {.Segments = {7, 8, 9, kNoSegment},
                       .Lit = {{{}, {7, 8}, {7, 8}, {7, 9}, {7, 8}}}},
    .Display = kFireClockDisplay,
};

}  // namespace

// Rows: 0 top, 2 bottom; columns: 0 left, 2 right; -1 where nothing is said.
// The path runs from the start at the left to its end at the right; Order is
// the path position.
const std::array<TSegmentInfo, kFireSegmentCount> kFireSegmentMap = {{
    {"GAME A", "mode", -1, -1, 0},
    {"GAME B", "mode", -1, -1, 1},
    {"AM", "clock", -1, -1, -1},
    {"PM", "clock", -1, -1, -1},
    {"leading one", "clock", -1, -1, -1},
    {"colon", "clock", -1, -1, -1},
    {"miss label", "misses", -1, -1, 0},
    {"alarm bell", "alarm", -1, -1, 0},
    {"ringing picture", "alarm", -1, -1, 1},
    {"second ringing picture", "alarm", -1, -1, 2},
    {"miss mark 1", "misses", -1, -1, 1},
    {"miss mark 3", "misses", -1, -1, 3},
    {"miss mark 2", "misses", -1, -1, 2},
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
    {"flicker 1", "flicker", -1, -1, 0},
    {"flicker 2", "flicker", -1, -1, 1},
    {"flicker 3", "flicker", -1, -1, 2},
    {"flicker 4", "flicker", -1, -1, 3},
    {"fallen jumper left", "fallen", 2, 0, 1},
    {"fallen jumper middle", "fallen", 2, 1, 2},
    {"fallen jumper right", "fallen", 2, 2, 3},
    {"catcher left", "catcher", 2, 0, 0},
    {"catcher middle", "catcher", 2, 1, 1},
    {"catcher right", "catcher", 2, 2, 2},
    {"jumper at 2 (start)", "path", -1, 0, 2},
    {"jumper at 1 (second start)", "path", -1, 0, 1},
    {"jumper at 3", "path", -1, 0, 3},
    {"jumper at 4", "path", -1, 0, 4},
    {"jumper at 5", "path", -1, 0, 5},
    {"jumper at 6 (left landing)", "path", 1, 0, 6},
    {"jumper at 7", "path", -1, -1, 7},
    {"jumper at 8", "path", -1, -1, 8},
    {"jumper at 9", "path", -1, -1, 9},
    {"jumper at 10", "path", -1, -1, 10},
    {"jumper at 11", "path", -1, -1, 11},
    {"jumper at 12", "path", -1, -1, 12},
    {"jumper at 13", "path", -1, -1, 13},
    {"jumper at 14 (middle landing)", "path", 1, 1, 14},
    {"jumper at 15", "path", -1, -1, 15},
    {"jumper at 16", "path", -1, -1, 16},
    {"jumper at 17", "path", -1, -1, 17},
    {"jumper at 18", "path", -1, -1, 18},
    {"jumper at 19", "path", -1, -1, 19},
    {"jumper at 20 (right landing)", "path", 1, 2, 20},
    {"jumper at 21", "path", -1, 2, 21},
    {"jumper at 22", "path", -1, 2, 22},
    {"jumper at 23 (end)", "path", -1, 2, 23},
}};

// The two starts are stored in swapped order, so they are handled apart. From 3 on, the segment is
// position + 43: the left landing 6 gives 49 and the end 23 gives 66, the last segment. Position 0
// or one beyond the path gives -1, which callers must test before drawing.
int32_t FireJumperSegment(int32_t position) {
  if (position == kNormalStart) {
    return kJumperAtStart;
  }
  if (position == kHighStart) {
    return kJumperAtHighStart;
  }
  if (position >= 3 && position <= kFirePathEnd) {
    return position + 43;
  }
  return -1;
}

TFireGame::TFireGame() : TLcdGameRecords(kFireRules) {
  Reset();
}

void TFireGame::Reset() {
  TLcdGameRecords::Reset();
  Catcher = 0;
  Jumpers = {};
  FallenAt = 0;
  JumperTurn = 0;
  FlickerBits = {};
}

// The delay drops 10 ms for each ten points and 10 ms for each full hundred, but the tens start
// over at a new hundred. Score 0 gives 250, 99 gives 160, 100 goes back up to 240, and 899 gives
// 80. From 900 it stays at 70.
int32_t TFireGame::StepDelay() const {
  if (Score >= 900) {
    return 70;
  }
  return 250 - 10 * ((Score % 100) / 10) - 10 * (Score / 100);
}

int32_t TFireGame::CountJumpers() const {
  return static_cast<int32_t>(
      std::count_if(Jumpers.begin(), Jumpers.end(), [](int32_t p) { return p != 0; }));
}

// The tens digit of the score plus one limits the jumpers on the path: score 37 allows four, and
// score 100 drops back to one. In the nineties that limit would be ten, so the slot count caps it
// at nine. No jumper may be on positions 1..3 either.
bool TFireGame::CanServe() const {
  const int32_t count = CountJumpers();
  return count < (Score / 10) % 10 + 1 && count < kFireJumperSlots &&
         std::all_of(Jumpers.begin(), Jumpers.end(), ClearOfStart);
}

// A jumper from the high start goes from 1 straight to 4, so positions 4 and 5 must be free as
// well.
bool TFireGame::CanServeHigh() const {
  return CanServe() && std::all_of(Jumpers.begin(), Jumpers.end(), ClearOfTop);
}

// The demo ignores the score, so free slots and a clear start are enough.
bool TFireGame::DemoCanServe() const {
  return CountJumpers() < kFireJumperSlots &&
         std::all_of(Jumpers.begin(), Jumpers.end(), ClearOfStart);
}

bool TFireGame::IsCatchAt(int32_t position) const {
  for (size_t place = 0; place < kLandingPoints.size(); ++place) {
    if (position == kLandingPoints[place]) {
      return Catcher == place;
    }
  }
  return false;
}

// Not the plain opposite of IsCatchAt: away from the landing points, and for an empty slot at 0,
// both are false.
bool TFireGame::IsMissAt(int32_t position) const {
  const bool landing =
      std::find(kLandingPoints.begin(), kLandingPoints.end(), position) != kLandingPoints.end();
  return landing && !IsCatchAt(position);
}

// The high start skips 2 and 3. An empty slot must stay 0, or the sum below would turn it into a
// jumper at 1. At the end, (23 + 1) % 24 gives 0, which frees the slot.
int32_t TFireGame::NextPosition(int32_t position) {
  if (position == kHighStart) {
    return 4;
  }
  if (position == 0) {
    return 0;
  }
  // From the end the jumper leaves the path, saved.
  return (position + 1) % (kFirePathEnd + 1);
}

// State selects the handler. A game runs 4, 5, 7; a catch goes through 8 back to 7; a fall goes
// through 10..14 to 5, or to 20 after the third miss; 15..19 forgive misses and return to 7; 20
// leads through 6 to the demo in 1. Render also selects by State, so whether a handler draws
// before or after changing it decides which picture appears.
void TFireGame::Tick() {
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
      // Drawn while State is still 3, so the alarm time is shown; state 6 would show the clock.
      Render();
      State = 6;
      Delay = 0;
      break;
    case 4:
      StartTick();
      break;
    case 5:
      RoundStartTick();
      break;
    case 6:
      BackToClockTick();
      break;
    case 7:
      PlayTick();
      break;
    case 8:
      BounceTick();
      break;
    case 10:
    case 11:
    case 12:
    case 13:
      FallTick();
      break;
    case 14:
      MissCountedTick();
      break;
    case 15:
    case 16:
    case 17:
    case 18:
    case 19:
      BonusTick();
      break;
    case 20:
      GameOverTick();
      break;
    default:
      break;
  }
}

// States 0 and 2: the clock or the alarm time is set, a step each 250 ms.
void TFireGame::SettingTick() {
  if (CommonKeys() || Wait()) {
    return;
  }
  // Both keys are asked here, while PlayMoveKeys skips Right once LeftKey returns true. The
  // results can be dropped because Render follows anyway.
  LeftKey();
  RightKey();
  Render();
  Delay = kSettingDelay;
}

// One demo step a second. Jumpers move before the catcher does, so a landing is judged against the
// place that was last drawn. A caught jumper simply walks on, with no bounce state and no score.
void TFireGame::DemoTick() {
  if (CommonKeys() || Wait()) {
    return;
  }
  for (int32_t jumper = 0; jumper < kFireJumperSlots; ++jumper) {
    DemoAdvanceJumper(jumper);
  }
  AdvanceTurn();
  for (int32_t slot = 0; slot < kFireJumperSlots; ++slot) {
    DemoServeJumper(slot);
  }
  // From the middle the catcher goes to a random side, and from a side back to the middle, so it
  // never jumps across.
  if (Catcher == 1) {
    Catcher = Random(2) == 0 ? 0 : 2;
  } else {
    Catcher = 1;
  }
  DrawFlickerBits();
  Render();
  // The fallen jumper is shown for one second only.
  FallenAt = 0;
  Delay = kClockDelay;
}

// Prepares a new game and shows the best score of the chosen mode for as long as a game key is
// held.
void TFireGame::StartTick() {
  if (Wait()) {
    return;
  }
  Misses = 0;
  Score = 0;
  Catcher = 0;
  ClearPath();
  Render();
  // State stays 4 while a key is down, so the next tick runs this handler again. Play is prepared
  // only after both keys are released.
  if (KeyGameA || KeyGameB) {
    Delay = 0;
  } else {
    State = 5;
    Delay = kSettingDelay;
  }
}

// Used at the start of a game and after the first and second miss. Jumpers, Catcher and JumperTurn
// are left alone, so the remaining jumpers go on from where they were.
void TFireGame::RoundStartTick() {
  if (Wait()) {
    return;
  }
  Render();
  SetSound(kSoundRound);
  State = 7;
  Delay = StepDelay();
}

void TFireGame::BackToClockTick() {
  if (CommonKeys() || Wait()) {
    return;
  }
  // State 6 draws jumpers and the fallen one, so the leftovers of the last game must go before
  // Render.
  ClearPath();
  Catcher = 1;
  Render();
  State = 1;
  Delay = kClockDelay;
}

// Keys are read in each tick, but jumpers move only when the delay has run out. A step then either
// starts a bounce or moves one jumper, passes the turn on and tries to serve a new one.
void TFireGame::PlayTick() {
  // A press in the tick of a play step still counts for that step.
  if (PlayMoveKeys()) {
    Render();
  }
  if (Wait()) {
    return;
  }
  DrawFlickerBits();
  // Any jumper on a landing point above the catcher bounces, whoever's turn
  // it is.
  for (const int32_t position : Jumpers) {
    if (IsCatchAt(position)) {
      Render();
      SetSound(kSoundCaught);
      State = 8;
      Delay = StepDelay();
      // No jumper moves in a step that finds a catch; BounceTick does the rest one step delay
      // later.
      return;
    }
  }
  // Set first: a fall replaces it with 0 and the step still goes on.
  Delay = StepDelay();
  for (int32_t jumper = 0; jumper < kFireJumperSlots; ++jumper) {
    AdvanceJumper(jumper);
  }
  // The turn passes before serving, so a new jumper first waits on its start position. With an
  // empty path the turn goes full circle and ends where it was.
  AdvanceTurn();
  for (int32_t slot = 0; slot < kFireJumperSlots; ++slot) {
    ServeJumper(slot);
  }
  Render();
  SetSound(kSoundStep);
}

// Finishes the catch found by PlayTick. No move keys are read here, so the catcher is still in
// place when the positions are tested again. One point is added, however many jumpers bounce.
void TFireGame::BounceTick() {
  if (Wait()) {
    return;
  }
  for (int32_t jumper = 0; jumper < kFireJumperSlots; ++jumper) {
    BounceIfCaught(jumper);
  }
  // After 999 the score wraps to 0, so the best score is set to 999 directly below; comparing it
  // with the wrapped score would lose the result.
  Score = (Score + 1) % 1000;
  Render();
  if (Score == 0) {
    ChosenBestScore() = 999;
  }
  // The score rises by one, so it can't skip 200 or 500. Without misses there is nothing to
  // forgive and play resumes at once.
  State = (Score == 200 || Score == 500) && Misses > 0 ? 15 : 7;
  Delay = StepDelay();
}

// States 10..13: the fallen jumper blinks.
void TFireGame::FallTick() {
  if (Wait()) {
    return;
  }
  SetSound(kSoundFall);
  // Drawn before State moves on: 10 and 12 show the fallen jumper, 11 and 13 hide it. The delays
  // are 500, 250, 250 and 250 ms, so MissCountedTick acts 1250 ms after the first picture.
  Render();
  Delay = State == 10 ? kFirstFallDelay : kFallDelay;
  ++State;
}

// Counts the miss after the blinking. With one or two misses the round restarts through state 5;
// the third ends the game, and its picture stays for up to five minutes.
void TFireGame::MissCountedTick() {
  if (Wait()) {
    return;
  }
  SetSound(kSoundFall);
  Misses = std::min(Misses + 1, 3);
  Render();
  if (Misses < 3) {
    State = 5;
    Delay = kRoundDelay;
    return;
  }
  RaiseBestScore();
  State = 20;
  Delay = kGameOverDelay;
  // A second Render is needed because state 14 updates just the alarm indicator and the misses,
  // while state 20 draws the whole picture.
  Render();
}

// States 15..19: the misses blink, then they are forgiven.
void TFireGame::BonusTick() {
  if (Wait()) {
    return;
  }
  // Render hides the marks in state 19 as in 15 and 17; with Misses now 0 they stay dark when play
  // draws them again.
  if (State == 19) {
    Misses = 0;
  }
  Render();
  SetSound(kSoundFall);
  State = State == 19 ? 7 : State + 1;
  Delay = kBonusDelay;
}

// The catcher can still be moved while the final picture stands; the delay running out leads back
// to the clock through state 6.
void TFireGame::GameOverTick() {
  if (CommonKeys()) {
    return;
  }
  if (PlayMoveKeys()) {
    Render();
  }
  if (Wait()) {
    return;
  }
  State = 6;
  Delay = 0;
}

// The catcher stays at the edge; the key latches all the same.
bool TFireGame::LeftKey() {
  return MoveKey(KeyLeft, MoveLatchLeft, TKeyHand::kLeftHand, StateSet({7, 20}), [this] {
    // Catcher is unsigned, so going below 0 would wrap to 255 and match no place.
    if (Catcher > 0) {
      --Catcher;
    }
  });
}

bool TFireGame::RightKey() {
  return MoveKey(KeyRight, MoveLatchRight, TKeyHand::kRightHand, StateSet({7, 20}), [this] {
    if (Catcher < 2) {
      ++Catcher;
    }
  });
}

// Right is asked only when Left is not held.
bool TFireGame::PlayMoveKeys() {
  return LeftKey() || RightKey();
}

// Finds the next occupied slot after the current one, wrapping from 8 to 0. At most nine slots are
// looked at, so a lone jumper gets the turn again and an empty path can't loop forever.
void TFireGame::AdvanceTurn() {
  for (int32_t i = 0; i < kFireJumperSlots; ++i) {
    JumperTurn = (JumperTurn + 1) % kFireJumperSlots;
    if (Jumpers[static_cast<size_t>(JumperTurn)] != 0) {
      return;
    }
  }
}

// A jumper on a landing point without the catcher falls; true when it did.
bool TFireGame::FallAt(int32_t jumper) {
  int32_t& position = Jumpers[static_cast<size_t>(jumper)];
  if (!IsMissAt(position)) {
    return false;
  }
  for (size_t place = 0; place < kLandingPoints.size(); ++place) {
    if (position == kLandingPoints[place]) {
      // Stored one higher than the place because 0 means nobody fell: a miss at 14 is place 1 and
      // gives 2.
      FallenAt = static_cast<uint8_t>(place + 1);
    }
  }
  // Frees the slot, so ServeJumper or DemoServeJumper may fill it in the same step.
  position = 0;
  return true;
}

// Called for each slot, but acts just for the one whose turn it is, so a jumper may wait on a
// landing point until its turn before it falls.
void TFireGame::AdvanceJumper(int32_t jumper) {
  if (JumperTurn != jumper) {
    return;
  }
  if (FallAt(jumper)) {
    // Draws the whole picture in state 7 without the lost jumper. States 10..14 don't clear the
    // segments, so without this call it would stay lit at the landing point.
    Render();
    State = 10;
    Delay = 0;
    return;
  }
  int32_t& position = Jumpers[static_cast<size_t>(jumper)];
  position = NextPosition(position);
}

// A fall in the demo changes no state; the Render at the end of DemoTick shows it.
void TFireGame::DemoAdvanceJumper(int32_t jumper) {
  if (JumperTurn != jumper || FallAt(jumper)) {
    return;
  }
  int32_t& position = Jumpers[static_cast<size_t>(jumper)];
  position = NextPosition(position);
}

// PlayTick offers each slot in turn, yet at most one jumper is served per step, because a jumper
// at 1 or 2 makes CanServe false for the rest.
void TFireGame::ServeJumper(int32_t slot) {
  int32_t& position = Jumpers[static_cast<size_t>(slot)];
  if (position != 0 || !CanServe()) {
    return;
  }
  // Game A uses the normal start and draws no random number. In game B half the draws ask for the
  // high start; if that is blocked, this slot stays empty and the next free one draws again.
  if (GameB == 0 || Random(2) == 0) {
    position = kNormalStart;
  } else if (CanServeHigh()) {
    position = kHighStart;
  }
}

void TFireGame::DemoServeJumper(int32_t slot) {
  int32_t& position = Jumpers[static_cast<size_t>(slot)];
  if (position == 0 && DemoCanServe()) {
    position = kNormalStart;
  }
}

void TFireGame::BounceIfCaught(int32_t jumper) {
  int32_t& position = Jumpers[static_cast<size_t>(jumper)];
  if (IsCatchAt(position)) {
    // Moves off the landing point, for example from 14 to 15, so the next play step doesn't count
    // the same catch again.
    ++position;
  }
}

void TFireGame::DrawFlickerBits() {
  for (bool& bit : FlickerBits) {
    bit = Random(2) == 0;
  }
}

// JumperTurn is kept: AdvanceTurn skips empty slots, so any value in range will do.
void TFireGame::ClearPath() {
  Jumpers = {};
  FallenAt = 0;
}

// Leaves out 2..5 and 13..33, the clock signs and digits. The alarm segments 7..9 are inside the
// middle range, so a caller that clears must draw the alarm indicator afterwards.
void TFireGame::FillSegments(uint8_t value) {
  FillSegmentRange(kGameA, kGameB, value);
  FillSegmentRange(kMissLabel, kSecondMissMark, value);
  FillSegmentRange(kFlicker, kFireSegmentCount - 1, value);
}

void TFireGame::DrawGameMode() {
  SetSegment(kGameA, GameB == 0);
  SetSegment(kGameB, GameB != 0);
}

void TFireGame::DrawCatcher() {
  for (int32_t place = 0; place < 3; ++place) {
    SetSegment(kCatcherLeft + place, Catcher == place);
  }
}

// Only switches segments on: every state that draws jumpers clears first.
void TFireGame::DrawJumpers() {
  for (const int32_t position : Jumpers) {
    const int32_t segment = FireJumperSegment(position);
    if (segment >= 0) {
      SetSegment(segment, true);
    }
  }
}

void TFireGame::DrawFallen(bool shown) {
  for (int32_t point = 0; point < 3; ++point) {
    SetSegment(kFallenLeft + point, shown && FallenAt == point + 1);
  }
}

// The label is lit together with the first mark, so without misses the whole group is dark.
void TFireGame::DrawMisses(bool shown) {
  SetSegment(kFirstMissMark, shown && Misses > 0);
  SetSegment(kSecondMissMark, shown && Misses > 1);
  SetSegment(kThirdMissMark, shown && Misses > 2);
  SetSegment(kMissLabel, shown && Misses > 0);
}

void TFireGame::DrawFlicker() {
  for (size_t bit = 0; bit < FlickerBits.size(); ++bit) {
    SetSegment(kFlicker + static_cast<int32_t>(bit), FlickerBits[bit]);
  }
}

// Draws for the current State. States 0..8 and 20 start by filling the segments; 10..19 change
// just the blinking group and the alarm indicator and rely on the picture left by the state
// before. A new state has to follow one of these two ways.
void TFireGame::Render() {
  switch (State) {
    case 0:
      // Lights everything outside the clock, alarm signs included, so no alarm indicator is drawn
      // here.
      FillSegments(1);
      ShowTime(Hour, Minute);
      break;
    case 1:
    case 6:
      FillSegments(0);
      DrawAlarmIndicator();
      ShowTime(Hour, Minute);
      DrawCatcher();
      DrawJumpers();
      DrawFallen(true);
      DrawFlicker();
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
      ShowNumber(GameB == 0 ? BestScoreA : BestScoreB);
      DrawCatcher();
      DrawGameMode();
      break;
    case 5:
      // The waiting jumpers are not shown until play resumes.
      FillSegments(0);
      DrawAlarmIndicator();
      ShowNumber(Score);
      DrawCatcher();
      DrawGameMode();
      DrawMisses(true);
      DrawFlicker();
      break;
    case 7:
    case 8:
    case 20:
      FillSegments(0);
      DrawAlarmIndicator();
      ShowNumber(Score);
      DrawCatcher();
      DrawMisses(true);
      DrawGameMode();
      DrawJumpers();
      DrawFlicker();
      break;
    case 10:
    case 12:
      DrawAlarmIndicator();
      DrawFallen(true);
      break;
    case 11:
    case 13:
      DrawAlarmIndicator();
      DrawFallen(false);
      break;
    case 14:
    case 16:
    case 18:
      DrawAlarmIndicator();
      DrawMisses(true);
      break;
    case 15:
    case 17:
    case 19:
      DrawAlarmIndicator();
      DrawMisses(false);
      break;
    default:
      break;
  }
}
