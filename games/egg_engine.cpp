// The egg engine's tick, play rules and rendering.
#include "games/egg_engine.h"

#include <algorithm>
#include <bit>

#include "core/system/random_source.h"

namespace {

// Segment numbers.
constexpr int16_t kArmsLowerLeft = 1;
constexpr int16_t kArmsLowerRight = 2;
constexpr int16_t kArmsUpperLeft = 3;
constexpr int16_t kArmsUpperRight = 4;
constexpr int16_t kFirstMissMark = 9;
constexpr int16_t kSecondMissMark = 10;
constexpr int16_t kThirdMissMark = 11;
constexpr int16_t kLeftAnimation = 12;   // frames 1..4 on 12..15
constexpr int16_t kRightAnimation = 16;  // frames 1..4 on 16..19
constexpr int16_t kGameA = 41;
constexpr int16_t kGameB = 42;
constexpr int16_t kHalfMissFigure = 45;
constexpr int16_t kBodyLeft = 67;
constexpr int16_t kBodyRight = 68;
constexpr int16_t kFallenEggLeft = 69;
constexpr int16_t kFallenEggRight = 70;
constexpr int16_t kMissPictureLeft = 71;
constexpr int16_t kMissPictureRight = 72;
constexpr int16_t kMissMarkCopy = 73;

// First segment of each chute's five positions, by chute number.
constexpr std::array<int16_t, 4> kChuteSegments = {31, 36, 21, 26};

// A chute is a bit set in which bit k is an egg at position k + 1. Moving the eggs is a shift left
// by one, so 16 becomes 32, and a plain >= comparison finds an egg that has reached or passed the
// end.
constexpr uint8_t kEggAtEnd = 16;    // bit 4: an egg at position 5
constexpr uint8_t kEggPastEnd = 32;  // an egg moved beyond position 5
constexpr uint8_t kOnScreenEggs = 0x1F;

constexpr int32_t kClockSettingDelay = 250;
constexpr int32_t kClockDelay = 1000;
constexpr int32_t kHalfMissPeriod = 5000;
constexpr int32_t kBonusDelay = 500;
constexpr int32_t kGameOverDelay = 300000;
constexpr int32_t kGameOverSoundDelay = 298500;

constexpr SoundNumber kSoundCaught = 5;
constexpr SoundNumber kSoundMiss = 6;
constexpr SoundNumber kSoundGameOver = 8;

// The state numbers are those of the switch in Tick; renumbering a state there means changing
// these sets, CornerKey's set and the sums made from State in the miss states.
constexpr TEngineRules kEggRules = {
    .IdleStates = StateSet({0, 1, 2, 6, 20}),
    .NoAlarmStates = StateSet({0, 2, 3, 6}),
    .QuietStates = StateSet({5, 7}),
    .AlarmSound = 7,
    .AlarmIndicator = {.Segments = {5, 6, 7, 8}, .Lit = {{{}, {5}, {5, 7}, {6, 8}, {5}}}},
    .Display = kEggClockDisplay,
};

bool IsLeftChute(int32_t chute) {
  return chute == 0 || chute == 2;
}

}  // namespace

// Rows: 0 top, 2 bottom; columns: 0 left, 2 right; -1 where nothing is said.
const std::array<TSegmentInfo, kEggSegmentCount> kEggSegmentMap = {{
    {"AM", "clock", -1, -1, -1},
    {"arms lower left", "catcher", 2, 0, 2},
    {"arms lower right", "catcher", 2, 2, 3},
    {"arms upper left", "catcher", 0, 0, 0},
    {"arms upper right", "catcher", 0, 2, 1},
    {"bell", "alarm", -1, -1, 0},
    {"bell ringing", "alarm", -1, -1, 1},
    {"ring mark beside bell", "alarm", -1, -1, 2},
    {"ring mark beside bell ringing", "alarm", -1, -1, 3},
    {"miss mark 1", "misses", -1, -1, 0},
    {"miss mark 2", "misses", -1, -1, 1},
    {"miss mark 3", "misses", -1, -1, 2},
    {"left miss frame 1", "miss left", -1, 0, 1},
    {"left miss frame 2", "miss left", -1, 0, 2},
    {"left miss frame 3", "miss left", -1, 0, 3},
    {"left miss frame 4", "miss left", -1, 0, 4},
    {"right miss frame 1", "miss right", -1, 2, 1},
    {"right miss frame 2", "miss right", -1, 2, 2},
    {"right miss frame 3", "miss right", -1, 2, 3},
    {"right miss frame 4", "miss right", -1, 2, 4},
    {"colon", "clock", -1, -1, -1},
    {"egg lower left 1", "chute 2", 2, 0, 1},
    {"egg lower left 2", "chute 2", 2, 0, 2},
    {"egg lower left 3", "chute 2", 2, 0, 3},
    {"egg lower left 4", "chute 2", 2, 0, 4},
    {"egg lower left 5", "chute 2", 2, 0, 5},
    {"egg lower right 1", "chute 3", 2, 2, 1},
    {"egg lower right 2", "chute 3", 2, 2, 2},
    {"egg lower right 3", "chute 3", 2, 2, 3},
    {"egg lower right 4", "chute 3", 2, 2, 4},
    {"egg lower right 5", "chute 3", 2, 2, 5},
    {"egg upper left 1", "chute 0", 0, 0, 1},
    {"egg upper left 2", "chute 0", 0, 0, 2},
    {"egg upper left 3", "chute 0", 0, 0, 3},
    {"egg upper left 4", "chute 0", 0, 0, 4},
    {"egg upper left 5", "chute 0", 0, 0, 5},
    {"egg upper right 1", "chute 1", 0, 2, 1},
    {"egg upper right 2", "chute 1", 0, 2, 2},
    {"egg upper right 3", "chute 1", 0, 2, 3},
    {"egg upper right 4", "chute 1", 0, 2, 4},
    {"egg upper right 5", "chute 1", 0, 2, 5},
    {"GAME A", "mode", -1, -1, 0},
    {"GAME B", "mode", -1, -1, 1},
    {"leading one", "clock", -1, -1, -1},
    {"PM", "clock", -1, -1, -1},
    {"half-miss figure", "figure", -1, -1, -1},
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
    {"body facing left", "catcher", 1, 1, 4},
    {"body facing right", "catcher", 1, 1, 5},
    {"fallen egg left", "miss left", 2, 0, 0},
    {"fallen egg right", "miss right", 2, 2, 0},
    {"left miss picture", "miss left", 2, 0, 5},
    {"right miss picture", "miss right", 2, 2, 5},
    {"miss mark 1 copy", "misses", -1, -1, 3},
}};

TEggGame::TEggGame() : TLcdGameRecords(kEggRules) {
  Reset();
}

void TEggGame::Reset() {
  TLcdGameRecords::Reset();
  Catcher = 0;
  Chutes = {};
  EmptyChuteSelector = 0;
  HalfMissFlag = true;
  HalfMissTimer = kHalfMissPeriod;
  MissBlink = false;
  ChuteTurn = 0;
  // MissSide, the demonstration's miss frames and MissTiming survive a reset.
}

// Rises by one for every five points and starts over at each hundred: score 12 gives 12 / 5 + 1 =
// 3, scores 20 to 99 give 5, and 100 gives 1 again.
int32_t TEggGame::EggLimit() const {
  return std::min((Score % 100) / 5 + 1, 5);
}

// Play speeds up with the egg limit and by 2 for each full hundred. Game A waits 600 - 30 = 570 at
// score 0 and 600 - 150 - 2 = 448 at 199; at 200 the limit falls back to 1, which gives 566.
int32_t TEggGame::StepDelay() const {
  const int32_t base = GameB == 0 ? 600 : 560;
  return base - 30 * EggLimit() - 2 * (Score / 100);
}

int32_t TEggGame::CountChuteEggs(int32_t chute) const {
  return std::popcount(static_cast<uint8_t>(Chutes[static_cast<size_t>(chute)] & kOnScreenEggs));
}

int32_t TEggGame::CountEggs() const {
  int32_t eggs = 0;
  for (int32_t chute = 0; chute < 4; ++chute) {
    eggs += CountChuteEggs(chute);
  }
  return eggs;
}

int32_t TEggGame::CountBusyChutes() const {
  return static_cast<int32_t>(
      std::count_if(Chutes.begin(), Chutes.end(), [](uint8_t eggs) { return eggs != 0; }));
}

// State picks the handler, and a handler moves on by setting State and Delay. Play in state 7
// leaves through 8 for a catch or 9 for a miss. A miss passes through 10 to 13 if it is animated,
// then 14, and from there goes by way of 5 back to 7, or to 20 when the misses are full.
void TEggGame::Tick() {
  if (!BeginTick()) {
    return;
  }
  switch (State) {
    case 0:
    case 2:
      ClockStateTick();
      break;
    case 1:
      DemoTick();
      break;
    case 3:
      Render();
      State = 6;
      Delay = 0;
      break;
    case 4:
      StartTick();
      break;
    case 5:
      NewRoundTick();
      break;
    case 6:
      BackToClockTick();
      break;
    case 7:
      PlayTick();
      break;
    case 8:
      CaughtTick();
      break;
    case 9:
      MissedTick();
      break;
    case 10:
    case 11:
    case 12:
    case 13:
      MissAnimationTick();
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
void TEggGame::ClockStateTick() {
  if (CommonKeys() || Wait()) {
    return;
  }
  // All four are called here, unlike the chain in PlayDirectionKeys, so one held key does not keep
  // the others from being handled.
  UpLeftKey();
  UpRightKey();
  DownLeftKey();
  DownRightKey();
  Render();
  Delay = kClockSettingDelay;
}

// The demonstration moves one step per second beside the running clock. It has no sound or score
// and stays in state 1 on a miss, which is shown by a frame counter for each side while the eggs
// go on moving.
void TEggGame::DemoTick() {
  if (CommonKeys()) {
    return;
  }
  if (HalfMissTimer > 0) {
    HalfMissTimer -= 10;
  }
  if (Wait()) {
    return;
  }
  if (HalfMissTimer <= 0) {
    HalfMissFlag = !HalfMissFlag;
    HalfMissTimer = kHalfMissPeriod;
  }
  for (int32_t* frame : {&DemoMissLeft, &DemoMissRight}) {
    if (*frame > 0) {
      *frame = *frame + 1 > 5 ? 0 : *frame + 1;
    }
  }
  // The catcher goes to a random corner first; the second draw may then put it at the chute whose
  // turn it is, if an egg waits at the end there. Both must precede DemoAdvanceChute, which judges
  // catch or miss from Catcher.
  Catcher = static_cast<uint8_t>(Random(4));
  // The second draw is made every second, whatever the chute holds.
  if (Random(4) != 0 && Chutes[static_cast<size_t>(ChuteTurn)] >= kEggAtEnd) {
    Catcher = static_cast<uint8_t>(ChuteTurn);
  }
  for (int32_t chute = 0; chute < 4; ++chute) {
    DemoAdvanceChute(chute);
  }
  for (int32_t offset = 0; offset < 4; ++offset) {
    if (DemoServeChute((ChuteTurn + offset) % 4)) {
      break;
    }
  }
  // The turn changes last here because the catcher's place and the egg movement above must agree
  // on it. PlayTick changes it before the eggs move.
  AdvanceTurn();
  Render();
  Delay = kClockDelay;
}

void TEggGame::StartTick() {
  if (Wait()) {
    return;
  }
  Misses = 0;
  Score = 0;
  HalfMissFlag = true;
  HalfMissTimer = kHalfMissPeriod;
  MissBlink = false;
  EmptyChutes();
  Render();
  // While a game key is held, State stays 4 and the best score remains on display; play begins 250
  // ms after the release is seen.
  if (KeyGameA || KeyGameB) {
    Delay = 0;
  } else {
    State = 7;
    Delay = kClockSettingDelay;
  }
}

void TEggGame::NewRoundTick() {
  if (Wait()) {
    return;
  }
  // In Game A the chute 3 - EmptyChuteSelector gets no eggs. It can change here because
  // MissCountedTick emptied the chutes before state 5, so no egg is left in the newly closed one.
  EmptyChuteSelector = static_cast<uint8_t>(Random(4));
  Render();
  State = 7;
  Delay = StepDelay();
}

void TEggGame::BackToClockTick() {
  if (CommonKeys() || Wait()) {
    return;
  }
  Catcher = static_cast<uint8_t>(Random(4));
  HalfMissFlag = true;
  HalfMissTimer = kHalfMissPeriod;
  EmptyChutes();
  DemoMissLeft = 0;
  DemoMissRight = 0;
  Render();
  State = 1;
  Delay = kClockDelay;
}

// A step moves the eggs of one chute and then tries to serve a new egg. A catch or a miss ends the
// step at once: nothing is served, and the next drawing and delay are left to state 8 or 9.
void TEggGame::PlayTick() {
  if (HalfMissTimer > 0) {
    HalfMissTimer -= 10;
  }
  // A press in the tick of a play step still counts for that step.
  if (PlayDirectionKeys()) {
    Render();
  }
  if (Wait()) {
    return;
  }
  MissBlink = !MissBlink;
  // AdvanceChute sets no delay for a miss and relies on this 0 to enter state 9 without a pause.
  Delay = 0;
  if (HalfMissTimer <= 0) {
    HalfMissFlag = !HalfMissFlag;
    HalfMissTimer = kHalfMissPeriod;
  }
  AdvanceTurn();
  for (int32_t chute = 0; chute < 4; ++chute) {
    if (AdvanceChute(chute)) {
      return;
    }
  }
  for (int32_t offset = 0; offset < 4; ++offset) {
    if (ServeChute((ChuteTurn + offset) % 4)) {
      break;
    }
  }
  Render();
  Delay = StepDelay();
}

void TEggGame::CaughtTick() {
  if (Wait()) {
    return;
  }
  SetSound(kSoundCaught);
  // Wraps from 999 to 0. The best score is therefore set to 999 below, since the score itself no
  // longer shows that it got there.
  Score = (Score + 1) % 1000;
  Render();
  if (Score == 0) {
    ChosenBestScore() = 999;
  }
  State = (Score == 200 || Score == 500) && Misses > 0 ? 15 : 7;
  Delay = StepDelay();
}

void TEggGame::MissedTick() {
  if (Wait()) {
    return;
  }
  SetSound(kSoundMiss);
  Render();
  // No handler of states 9 to 14 changes HalfMissFlag, so the same value picks the animation here
  // and the size of the miss in MissCountedTick.
  if (HalfMissFlag) {
    State = 10;
    Delay = MissTiming[0];
  } else {
    State = 14;
    Delay = MissTiming[1];
  }
}

// States 10..13: the four frames of the miss animation.
void TEggGame::MissAnimationTick() {
  if (Wait()) {
    return;
  }
  SetSound(kSoundMiss);
  Render();
  // States 10 to 13 use entries 2 to 5; MissedTick uses 0 and 1, and MissCountedTick uses 6.
  Delay = MissTiming[static_cast<size_t>(State - 8)];
  ++State;
}

void TEggGame::MissCountedTick() {
  if (Wait()) {
    return;
  }
  EmptyChutes();
  // Misses are counted in halves: a half miss adds 1, a whole one 2, and 6 ends the game. A whole
  // miss at 5 would give 7 and is held at 6, which is three full marks.
  Misses = std::min(Misses + (HalfMissFlag ? 1 : 2), 6);
  Render();
  if (Misses < 6) {
    State = 5;
    Delay = MissTiming[6];
    return;
  }
  RaiseBestScore();
  State = 20;
  Delay = kGameOverDelay;
  Render();
}

// States 15..19: the misses blink five times, then they are forgiven.
void TEggGame::BonusTick() {
  if (Wait()) {
    return;
  }
  // The odd states draw the marks off, so they are already dark when the count is cleared, and
  // state 7 then draws none.
  if (State == 19) {
    Misses = 0;
  }
  Render();
  SetSound(kSoundMiss);
  State = State == 19 ? 7 : State + 1;
  Delay = kBonusDelay;
}

void TEggGame::GameOverTick() {
  if (CommonKeys()) {
    return;
  }
  if (PlayDirectionKeys()) {
    Render();
  }
  // Tested before Wait can change Delay. The sound needs Delay to equal 298500 exactly, 1500 below
  // its start, so both constants must fit the size of the countdown step.
  if (Delay == kGameOverSoundDelay) {
    SetSound(kSoundGameOver);
  }
  if (Wait()) {
    return;
  }
  State = 6;
  Delay = 0;
}

bool TEggGame::CornerKey(bool held, bool& latch, TKeyHand hand, uint8_t corner) {
  return MoveKey(held, latch, hand, StateSet({7, 20}), [this, corner] { Catcher = corner; });
}

bool TEggGame::UpLeftKey() {
  return CornerKey(KeyUpLeft, MoveLatchUpLeft, TKeyHand::kLeftHand, 0);
}

bool TEggGame::UpRightKey() {
  return CornerKey(KeyUpRight, MoveLatchUpRight, TKeyHand::kRightHand, 1);
}

bool TEggGame::DownLeftKey() {
  return CornerKey(KeyDownLeft, MoveLatchDownLeft, TKeyHand::kLeftHand, 2);
}

bool TEggGame::DownRightKey() {
  return CornerKey(KeyDownRight, MoveLatchDownRight, TKeyHand::kRightHand, 3);
}

// Only the first held key of the chain is handled.
bool TEggGame::PlayDirectionKeys() {
  return UpLeftKey() || UpRightKey() || DownLeftKey() || DownRightKey();
}

// Empty chutes are skipped: with eggs in 0 and 3, the turn goes from 0 to 3 and back to 0. A
// single busy chute has the turn at every step, so its eggs move fastest. With no eggs at all,
// four moves bring the turn back to where it was.
void TEggGame::AdvanceTurn() {
  for (int32_t i = 0; i < 4; ++i) {
    ChuteTurn = (ChuteTurn + 1) % 4;
    if (Chutes[static_cast<size_t>(ChuteTurn)] != 0) {
      return;
    }
  }
}

// Acts for the chute that has the turn; the others return false unchanged. An egg at the end is
// judged at this moment, so the player has until that turn to reach the corner. True means that
// State is now 8 or 9.
bool TEggGame::AdvanceChute(int32_t chute) {
  uint8_t& eggs = Chutes[static_cast<size_t>(chute)];
  const bool here = Catcher == chute;
  const bool turn = ChuteTurn == chute;
  if (here && turn && eggs >= kEggAtEnd) {
    // Takes the egg at position 5 and leaves the rest in place: 18, positions 2 and 5, becomes 2,
    // and that egg does not move in this step.
    eggs &= kEggAtEnd - 1;
    // Drawn while State is still 7, because state 8 redraws just the chutes, the score and the
    // alarm indicator.
    Render();
    State = 8;
    Delay = 0;
    return true;
  }
  if (turn && eggs != 0) {
    eggs = static_cast<uint8_t>(eggs << 1);
    SetSound(chute + 1);
  }
  if (!here && turn && eggs >= kEggPastEnd) {
    // Here 18 has been shifted to 36, and the mask leaves 4: the other egg keeps its move to
    // position 3. A bit left above position 5 would keep the chute busy with an egg nobody sees.
    eggs &= kEggAtEnd - 1;
    MissSide = IsLeftChute(chute);
    State = 9;
    return true;
  }
  return false;
}

bool TEggGame::ServeChute(int32_t chute) {
  if (GameB == 0 && chute == 3 - EmptyChuteSelector) {
    return false;
  }
  return DropEgg(chute);
}

// Returns true once the draw gives 0, even if the chute had no room, and that ends the serving for
// this step. A false result lets PlayTick try the next chute.
bool TEggGame::DropEgg(int32_t chute) {
  if (!BelowEggLimit()) {
    return false;
  }
  if (Random(4) != 0) {
    return false;
  }
  uint8_t& eggs = Chutes[static_cast<size_t>(chute)];
  const uint8_t before = eggs;
  // A new egg does not start right behind one at position 2, and a chute that already shows two
  // gets no third.
  if ((eggs & 0x02) == 0 && CountChuteEggs(chute) < 2) {
    eggs |= 0x01;
  }
  if (GameB == 0 && CountBusyChutes() > 3) {
    eggs = before;
  } else {
    SetSound(chute + 1);
  }
  return true;
}

void TEggGame::DemoAdvanceChute(int32_t chute) {
  uint8_t& eggs = Chutes[static_cast<size_t>(chute)];
  const bool here = Catcher == chute;
  const bool turn = ChuteTurn == chute;
  if (here && turn && eggs >= kEggAtEnd) {
    eggs &= kEggAtEnd - 1;
    return;
  }
  if (turn && eggs != 0) {
    eggs = static_cast<uint8_t>(eggs << 1);
  }
  if (!here && turn && eggs >= kEggPastEnd) {
    eggs &= kEggAtEnd - 1;
    if (IsLeftChute(chute)) {
      // A miss on a side whose animation is still running does not restart it.
      if (DemoMissLeft == 0) {
        DemoMissLeft = 1;
      }
    } else if (DemoMissRight == 0) {
      DemoMissRight = 1;
    }
  }
}

// Unlike in DropEgg, an egg at position 2 gives false, so DemoTick goes on to the next chute. The
// limit is five eggs over all chutes, with no separate limit per chute.
bool TEggGame::DemoServeChute(int32_t chute) {
  if (CountEggs() >= 5) {
    return false;
  }
  if (Random(4) != 0) {
    return false;
  }
  uint8_t& eggs = Chutes[static_cast<size_t>(chute)];
  if ((eggs & 0x02) != 0) {
    return false;
  }
  eggs |= 0x01;
  return true;
}

// Leaves out 0, 20, 43, 44 and 46 to 66, the clock and digit segments. The alarm segments 5 to 8
// are covered, so DrawAlarmIndicator has to come after this call or its work is overwritten.
void TEggGame::FillSegments(uint8_t value) {
  FillSegmentRange(1, 19, value);
  FillSegmentRange(21, 42, value);
  FillSegmentRange(kHalfMissFigure, kHalfMissFigure, value);
  FillSegmentRange(67, 73, value);
}

void TEggGame::DrawGameMode() {
  SetSegment(kGameA, GameB == 0);
  SetSegment(kGameB, GameB != 0);
}

void TEggGame::DrawChutes() {
  for (size_t chute = 0; chute < kChuteSegments.size(); ++chute) {
    for (int32_t position = 0; position < 5; ++position) {
      // Bit 0 belongs to the chute's first segment: an egg at position 5 of chute 0 is bit 4 and
      // lights 31 + 4 = 35.
      SetSegment(kChuteSegments[chute] + position, ((Chutes[chute] >> position) & 1u) != 0);
    }
  }
}

void TEggGame::DrawCatcher() {
  SetSegment(kBodyLeft, Catcher == 0 || Catcher == 2);
  SetSegment(kBodyRight, Catcher == 1 || Catcher == 3);
  SetSegment(kArmsUpperLeft, Catcher == 0);
  SetSegment(kArmsUpperRight, Catcher == 1);
  SetSegment(kArmsLowerLeft, Catcher == 2);
  SetSegment(kArmsLowerRight, Catcher == 3);
}

// Two halves make one steady mark: 3 shows the first steady and the second blinking, 4 shows both
// steady. MissBlink flips once per play step, so the blinking follows the speed of play.
void TEggGame::DrawMisses(bool shown) {
  const int32_t halves = Misses;
  bool first = shown && halves > 0;
  bool second = shown && halves > 2;
  bool third = shown && halves > 4;
  // The mark of a half miss blinks.
  if (halves == 1) {
    first = first && MissBlink;
  } else if (halves == 3) {
    second = second && MissBlink;
  } else if (halves == 5) {
    third = third && MissBlink;
  }
  SetSegment(kThirdMissMark, third);
  SetSegment(kSecondMissMark, second);
  SetSegment(kFirstMissMark, first);
  SetSegment(kMissMarkCopy, first);
}

void TEggGame::DrawHalfMissFigure() {
  SetSegment(kHalfMissFigure, HalfMissFlag || AlarmState == 2 || AlarmState == 3);
}

// These frames run one ahead of those in DrawMissSide: 1 is the fallen egg, 2 to 5 light segments
// 12 to 15, and 0 turns the side off.
void TEggGame::DrawDemoMissLeft(int32_t frame) {
  SetSegment(kMissPictureLeft, frame >= 1 && frame <= 5);
  SetSegment(kFallenEggLeft, frame == 1);
  for (int32_t n = 0; n < 4; ++n) {
    SetSegment(kLeftAnimation + n, frame == n + 2);
  }
}

void TEggGame::DrawDemoMissRight(int32_t frame) {
  SetSegment(kMissPictureRight, frame >= 1 && frame <= 5);
  SetSegment(kFallenEggRight, frame == 1);
  for (int32_t n = 0; n < 4; ++n) {
    SetSegment(kRightAnimation + n, frame == n + 2);
  }
}

// The miss picture of the last miss's side: the fallen egg, one animation
// frame 1..4, or (frame -1) everything off.
void TEggGame::DrawMissSide(bool fallenEgg, int32_t frame) {
  const int16_t picture = MissSide ? kMissPictureLeft : kMissPictureRight;
  const int16_t egg = MissSide ? kFallenEggLeft : kFallenEggRight;
  const int16_t animation = MissSide ? kLeftAnimation : kRightAnimation;
  SetSegment(picture, frame >= 0);
  SetSegment(egg, fallenEgg);
  for (int32_t n = 0; n < 4; ++n) {
    SetSegment(animation + n, frame == n + 1);
  }
}

// States 8 to 19 draw over the picture left by state 7 and set just the parts they name; the other
// states clear or fill first and build the picture anew. A handler that changes State before
// calling Render therefore gets a different drawing.
void TEggGame::Render() {
  switch (State) {
    case 0:
      FillSegments(1);
      ShowTime(Hour, Minute);
      break;
    case 1:
      FillSegments(0);
      DrawAlarmIndicator();
      ShowTime(Hour, Minute);
      DrawHalfMissFigure();
      DrawCatcher();
      DrawChutes();
      DrawDemoMissLeft(DemoMissLeft);
      DrawDemoMissRight(DemoMissRight);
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
      DrawGameMode();
      break;
    case 5:
    case 7:
      FillSegments(0);
      ShowNumber(Score);
      DrawHalfMissFigure();
      DrawCatcher();
      DrawMisses(true);
      DrawGameMode();
      DrawChutes();
      DrawAlarmIndicator();
      break;
    case 6:
      FillSegments(0);
      DrawAlarmIndicator();
      DrawHalfMissFigure();
      ShowTime(Hour, Minute);
      DrawCatcher();
      break;
    case 8:
      DrawAlarmIndicator();
      DrawChutes();
      ShowNumber(Score);
      break;
    case 9:
      DrawAlarmIndicator();
      DrawChutes();
      DrawMissSide(true, 0);
      break;
    case 10:
    case 11:
    case 12:
    case 13:
      DrawAlarmIndicator();
      DrawMissSide(false, State - 9);
      break;
    case 14:
      DrawAlarmIndicator();
      DrawMissSide(false, -1);
      DrawMisses(true);
      break;
    case 15:
    case 17:
    case 19:
      DrawAlarmIndicator();
      DrawMisses(false);
      break;
    case 16:
    case 18:
      DrawAlarmIndicator();
      DrawMisses(true);
      break;
    case 20:
      FillSegments(0);
      ShowNumber(Score);
      DrawCatcher();
      DrawHalfMissFigure();
      DrawGameMode();
      DrawMisses(true);
      DrawChutes();
      DrawAlarmIndicator();
      break;
    default:
      break;
  }
}
