// The autoslalom engine's tick, row rules, rendering and automatic player.
#include "games/autoslalom_engine.h"

#include "core/system/random_source.h"

namespace {

// Segment numbers.
constexpr int16_t kGameA = 0;
constexpr int16_t kGameB = 1;
constexpr int16_t kCars = 2;         // 2..4 by lane
constexpr int16_t kDrivingCars = 5;  // 5..7 by lane
constexpr int16_t kScenery = 9;      // 9..14 by row
constexpr int16_t kColon = 16;
constexpr std::array<int16_t, 2> kPosts = {38, 44};
// First segment of each lane, six apart, so first plus row gives the segment: lane 1, row 5 is 56
// + 5 = 61.
constexpr std::array<int16_t, 3> kLanes = {50, 56, 62};

constexpr int32_t kClockSettingDelay = 250;
constexpr int32_t kClockDelay = 1000;
constexpr int32_t kStartDelay = 200;
constexpr int32_t kNewCarDelay = 4270;
constexpr int32_t kCountdownDelay = 1000;
constexpr int32_t kGoExtraDelay = 100;
constexpr int32_t kPassedDelay = 60;
constexpr int32_t kScoredExtraDelay = 20;
constexpr int32_t kCrashDelay = 620;
constexpr int32_t kLastCrashDelay = 600;
constexpr int32_t kGameOverDelay = 180000;
constexpr int32_t kBonusDelay = 500;

// The leading digit can show nothing, a 1 or a 2, so scores have to stay within 0..2999.
constexpr int32_t kScoreRange = 3000;

constexpr SoundNumber kSoundBeat = 1;
constexpr SoundNumber kSoundDriveStep = 2;
constexpr SoundNumber kSoundGameOver = 3;
constexpr SoundNumber kSoundCrash = 4;
constexpr SoundNumber kSoundPassed = 5;
constexpr SoundNumber kSoundSpeedLevel = 6;
constexpr SoundNumber kSoundStart = 7;
constexpr SoundNumber kSoundGo = 8;

// IdleStates holds exactly the states whose ticks call IdleKeys, and GameKey starts a game in
// these alone. A further state that calls IdleKeys must be added here, or a held game key would be
// answered there without any effect.
constexpr TEngineRules kAutoslalomRules = {
    .IdleStates = StateSet({0, 1, 2, 20, 21}),
    .NoAlarmStates = StateSet({0, 2, 3}),
    .QuietStates = StateSet({6, 7}),
    .AlarmSound = 1,
    .AlarmIndicator = {.Segments = {8, kNoSegment, kNoSegment, kNoSegment},
                       .Lit = {{{}, {8}, {}, {8}, {8}}}},
    .Display = kAutoslalomClockDisplay,
};

// PassedTick asks this right after adding a point, so a score of 0 can only mean the wrap from
// 2999, which earns a bonus like the other marks.
bool IsBonusScore(int32_t score) {
  for (const int32_t bonus : {0, 200, 500, 1000, 1500, 2000, 2500}) {
    if (score == bonus) {
      return true;
    }
  }
  return false;
}

bool Bit(uint8_t rows, int32_t row) {
  return ((rows >> row) & 1u) != 0;
}

}  // namespace

// Rows: 0 top, 2 bottom (the far rows at the top); columns: 0 left, 2 right.
const std::array<TSegmentInfo, kAutoslalomSegmentCount> kAutoslalomSegmentMap = {{
    {"GAME A", "mode", -1, -1, 0},
    {"GAME B", "mode", -1, -1, 1},
    {"car lane 0", "car", 2, 0, 0},
    {"car lane 1", "car", 2, 1, 1},
    {"car lane 2", "car", 2, 2, 2},
    {"car lane 0 driving", "car driving", 2, 0, 0},
    {"car lane 1 driving", "car driving", 2, 1, 1},
    {"car lane 2 driving", "car driving", 2, 2, 2},
    {"alarm bell", "alarm", -1, -1, 0},
    {"scenery row 0", "scenery", 0, -1, 0},
    {"scenery row 1", "scenery", 0, -1, 1},
    {"scenery row 2", "scenery", 1, -1, 2},
    {"scenery row 3", "scenery", 1, -1, 3},
    {"scenery row 4", "scenery", 2, -1, 4},
    {"scenery row 5", "scenery", 2, -1, 5},
    {"leading digit two", "leading digit", -1, -1, 0},
    {"colon", "clock", -1, -1, -1},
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
    {"post 0 row 0", "posts 0", 0, -1, 0},
    {"post 0 row 1", "posts 0", 0, -1, 1},
    {"post 0 row 2", "posts 0", 1, -1, 2},
    {"post 0 row 3", "posts 0", 1, -1, 3},
    {"post 0 row 4", "posts 0", 2, -1, 4},
    {"post 0 row 5", "posts 0", 2, -1, 5},
    {"post 1 row 0", "posts 1", 0, -1, 0},
    {"post 1 row 1", "posts 1", 0, -1, 1},
    {"post 1 row 2", "posts 1", 1, -1, 2},
    {"post 1 row 3", "posts 1", 1, -1, 3},
    {"post 1 row 4", "posts 1", 2, -1, 4},
    {"post 1 row 5", "posts 1", 2, -1, 5},
    {"obstacle lane 0 row 0", "lane 0", 0, 0, 0},
    {"obstacle lane 0 row 1", "lane 0", 0, 0, 1},
    {"obstacle lane 0 row 2", "lane 0", 1, 0, 2},
    {"obstacle lane 0 row 3", "lane 0", 1, 0, 3},
    {"obstacle lane 0 row 4", "lane 0", 2, 0, 4},
    {"obstacle lane 0 row 5", "lane 0", 2, 0, 5},
    {"obstacle lane 1 row 0", "lane 1", 0, 1, 0},
    {"obstacle lane 1 row 1", "lane 1", 0, 1, 1},
    {"obstacle lane 1 row 2", "lane 1", 1, 1, 2},
    {"obstacle lane 1 row 3", "lane 1", 1, 1, 3},
    {"obstacle lane 1 row 4", "lane 1", 2, 1, 4},
    {"obstacle lane 1 row 5", "lane 1", 2, 1, 5},
    {"obstacle lane 2 row 0", "lane 2", 0, 2, 0},
    {"obstacle lane 2 row 1", "lane 2", 0, 2, 1},
    {"obstacle lane 2 row 2", "lane 2", 1, 2, 2},
    {"obstacle lane 2 row 3", "lane 2", 1, 2, 3},
    {"obstacle lane 2 row 4", "lane 2", 2, 2, 4},
    {"obstacle lane 2 row 5", "lane 2", 2, 2, 5},
    {"leading digit one and two", "leading digit", -1, -1, 1},
    {"leading digit one", "leading digit", -1, -1, 2},
}};

// A virtual call in a constructor runs this class's own Reset, which also resets the base part.
TAutoslalomGame::TAutoslalomGame() : TLcdGameRecords(kAutoslalomRules) {
  Reset();
}

void TAutoslalomGame::Reset() {
  Lane = 2;
  LaneRows = {};
  PostRows = {};
  SceneryRows = 0;
  SpeedLevel = 0;
  Crashed = false;
  Passed = false;
  // The base reset comes before the two hours below, so that it cannot overwrite them.
  TLcdGameRecords::Reset();
  // This device wakes up at noon with the alarm at six.
  Hour = 12;
  AlarmHour = 6;
}

// The step shortens by 1 ms per 20 points and 5 ms per speed level. At score 2999 and level 15 it
// is 320 - 149 - 75 = 96 ms in Game A and 76 ms in Game B, so the result stays positive over the
// whole range of both values.
int32_t TAutoslalomGame::StepDelay() const {
  const int32_t base = GameB == 0 ? 320 : 300;
  return base - Score / 20 - 5 * SpeedLevel;
}

// One handler runs per tick, chosen by State. A game goes 4, 5, 7, 8 to 11, then 6 for driving. A
// passed obstacle leads through 12 back to 6, or at a bonus score through 15 to 19. A crash leads
// through 13 to 7, or after the third one through 14 to 20. The demonstration is 21, then 1.
void TAutoslalomGame::Tick() {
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
      // The alarm time is drawn while State is still 3, because Render has no picture for 21.
      Render();
      State = 21;
      Delay = 0;
      break;
    case 4:
      SpeedChoiceTick();
      break;
    case 5:
      StartTick();
      break;
    case 6:
      DriveTick();
      break;
    case 7:
      NewCarTick();
      break;
    case 8:
    case 9:
    case 10:
      CountdownTick();
      break;
    case 11:
      GoTick();
      break;
    case 12:
      PassedTick();
      break;
    case 13:
      CrashTick();
      break;
    case 14:
      GameOverBeginsTick();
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
    case 21:
      DemoRestartTick();
      break;
    default:
      break;
  }
}

// States 0 and 2: the clock or the alarm time is set, a step each 250 ms.
void TAutoslalomGame::SettingTick() {
  if (IdleKeys() || Wait()) {
    return;
  }
  AllDirectionKeys();
  Render();
  Delay = kClockSettingDelay;
}

// The mode keys are asked before Wait, so they answer in any tick and not just once per
// demonstration step.
void TAutoslalomGame::DemoTick() {
  if (IdleKeys() || Wait()) {
    return;
  }
  bool freeLane = false;
  for (const uint8_t rows : LaneRows) {
    freeLane = freeLane || !Bit(rows, 5);
  }
  // The demonstration driver always finds a lane that is clear beside it.
  if (freeLane) {
    // Without the freeLane test this loop could not end if row 5 were blocked in all lanes. The
    // lane is picked before the shift because, as in play, what counts is the car's lane at the
    // moment an obstacle leaves row 5.
    do {
      Lane = static_cast<uint8_t>(Random(3));
    } while (Bit(LaneRows[Lane], 5));
  }
  for (int32_t lane = 0; lane < 3; ++lane) {
    ShiftDemoLane(lane);
  }
  ClearFullRow();
  ShiftScenery();
  ShiftPosts(0);
  ShiftPosts(1);
  Render();
  Delay = kClockDelay;
}

// State 4: the speed level is chosen; everything starts afresh every tick.
void TAutoslalomGame::SpeedChoiceTick() {
  Misses = 0;
  Score = 0;
  Lane = 2;
  ClearRoad();
  AllDirectionKeys();
  Render();
  Delay = 0;
}

// State 5: the best score stays shown while Up-Right is held.
void TAutoslalomGame::StartTick() {
  if (Wait()) {
    return;
  }
  Render();
  // The wait for the release keeps the best score on show. Each pass redraws State 5 until the key
  // is up, then the cars left follow after 200 ms.
  if (KeyUpRight) {
    Delay = 0;
  } else {
    State = 7;
    Delay = kStartDelay;
  }
}

void TAutoslalomGame::DriveTick() {
  // A lane change in the tick of a drive step counts for that step.
  if (DriveDirectionKeys()) {
    Render();
  }
  if (Wait()) {
    return;
  }
  // Both flags belong to a single step. ShiftPlayLane only ever sets them, so a flag left over
  // from the last step would count again.
  Crashed = false;
  Passed = false;
  for (int32_t lane = 0; lane < 3; ++lane) {
    ShiftPlayLane(lane);
  }
  ShiftScenery();
  ShiftPosts(0);
  ShiftPosts(1);
  // This must follow the lane shifts, which may have put an obstacle into row 0 of all three
  // lanes. The lanes, the scenery and this rule all draw random numbers, so a new order would hand
  // them different draws.
  ClearFullRow();
  Render();
  // A crash outranks a pass: if one obstacle hits the car while another goes by, the step scores
  // nothing. Passed is a flag and not a count, so two obstacles passed in the same step give one
  // point.
  if (Crashed) {
    Delay = 0;
    State = 13;
  } else if (Passed) {
    SetSound(kSoundDriveStep);
    Delay = kPassedDelay;
    State = 12;
  } else {
    SetSound(kSoundDriveStep);
    Delay = StepDelay();
  }
}

// The picture drawn here is that of State 7, the cars left, and it stays up for 4270 ms until the
// first beat draws the car on an empty road.
void TAutoslalomGame::NewCarTick() {
  if (Wait()) {
    return;
  }
  Lane = 2;
  ClearRoad();
  SetSound(kSoundStart);
  Render();
  State = 8;
  Delay = kNewCarDelay;
}

// States 8..10: three beats; the middle one leaves the picture alone.
void TAutoslalomGame::CountdownTick() {
  if (Wait()) {
    return;
  }
  SetSound(kSoundBeat);
  if (State != 9) {
    Render();
  }
  ++State;
  Delay = kCountdownDelay;
}

void TAutoslalomGame::GoTick() {
  if (Wait()) {
    return;
  }
  SetSound(kSoundGo);
  // Drawn before State becomes 6, so DrawCar leaves the driving segments dark until the next
  // picture in State 6.
  Render();
  State = 6;
  Delay = StepDelay() + kGoExtraDelay;
}

void TAutoslalomGame::PassedTick() {
  if (Wait()) {
    return;
  }
  SetSound(kSoundPassed);
  // The score wraps from 2999 to 0.
  Score = (Score + 1) % kScoreRange;
  Render();
  // After a wrap the running score is small, so RaiseBestScore at the end of the game could no
  // longer see that 2999 was reached. The best score is therefore written at once.
  if (Score == 0) {
    ChosenBestScore() = kScoreRange - 1;
  }
  if (IsBonusScore(Score)) {
    // The obstacles are cleared before the blinking starts; State 15 redraws the lanes and so
    // shows them empty. Posts and scenery stay where they are.
    LaneRows = {};
    State = 15;
  } else {
    State = 6;
  }
  // Taken after the point was added, so the new score already sets the speed. With the 60 ms
  // before this tick, a scoring step lasts 80 ms longer than a plain one.
  Delay = StepDelay() + kScoredExtraDelay;
}

void TAutoslalomGame::CrashTick() {
  if (Wait()) {
    return;
  }
  Render();
  ++Misses;
  Render();
  SetSound(kSoundCrash);
  // The first two crashes lead to a new car. The third raises the best score and ends the game.
  if (Misses < 3) {
    State = 7;
    Delay = kCrashDelay;
  } else {
    RaiseBestScore();
    State = 14;
    Delay = kLastCrashDelay;
  }
}

void TAutoslalomGame::GameOverBeginsTick() {
  if (Wait()) {
    return;
  }
  SetSound(kSoundGameOver);
  // State changes before Render here, so that the full picture of State 20 replaces the frozen one
  // of the crash.
  State = 20;
  Delay = kGameOverDelay;
  Render();
}

// States 15..19: the score blinks; at the end the crashes are forgiven.
void TAutoslalomGame::BonusTick() {
  if (Wait()) {
    return;
  }
  if (State == 19) {
    Misses = 0;
  }
  Render();
  SetSound(kSoundGo);
  // Each state draws its own picture and then hands on: 15, 17 and 19 are dark, 16 and 18 show the
  // score. After 19 driving goes on, and the first picture drawn in State 6 brings the score back.
  State = State == 19 ? 6 : State + 1;
  Delay = kBonusDelay;
}

void TAutoslalomGame::GameOverTick() {
  if (IdleKeys()) {
    return;
  }
  // The car can still be steered during the game-over picture, but nothing on the road moves.
  if (DriveDirectionKeys()) {
    Render();
  }
  if (Wait()) {
    return;
  }
  State = 21;
  Delay = 0;
}

void TAutoslalomGame::DemoRestartTick() {
  if (IdleKeys() || Wait()) {
    return;
  }
  // Clears the road of the last game or demonstration. Nothing is drawn here, so the old picture
  // stays until the State 1 tick redraws it.
  ClearRoad();
  State = 1;
  Delay = 0;
}

void TAutoslalomGame::ShiftPlayLane(int32_t lane) {
  uint8_t& rows = LaneRows[static_cast<size_t>(lane)];
  uint32_t shifted = static_cast<uint32_t>(rows) << 1;
  if (Random(3) == 0) {
    shifted |= 1u;
  }
  // Bit 6 holds an obstacle that has just left row 5 and must be tested before the mask cuts it
  // off. For example, 0x21 shifts to 0x42: bit 6 reports a pass or a crash, and 0x02 is kept as
  // the lane.
  if ((shifted & 0x40u) != 0) {
    if (Lane == lane) {
      Crashed = true;
    } else {
      Passed = true;
    }
  }
  rows = static_cast<uint8_t>(shifted & kAutoslalomRowMask);
}

// Like the play shift, but an obstacle enters on one draw in four instead of one in three, and one
// that leaves row 5 just vanishes without touching Crashed or Passed.
void TAutoslalomGame::ShiftDemoLane(int32_t lane) {
  uint8_t& rows = LaneRows[static_cast<size_t>(lane)];
  rows = static_cast<uint8_t>((rows << 1) & kAutoslalomRowMask);
  if (Random(4) == 0) {
    rows |= 1u;
  }
}

// Row 0 never holds three obstacles: one of them is taken away again.
void TAutoslalomGame::ClearFullRow() {
  if (Bit(LaneRows[0], 0) && Bit(LaneRows[1], 0) && Bit(LaneRows[2], 0)) {
    // Clears bit 0 of a random lane and keeps its other rows. As the three lanes shift together, a
    // row that starts with a gap keeps it all the way down, so the car can find a free lane in row
    // 5.
    LaneRows[static_cast<size_t>(Random(3))] &= static_cast<uint8_t>(~1u);
  }
}

// A post enters every third step.
void TAutoslalomGame::ShiftPosts(int32_t row) {
  uint8_t& posts = PostRows[static_cast<size_t>(row)];
  posts = static_cast<uint8_t>((posts << 1) & kAutoslalomRowMask);
  // A post enters when rows 0 to 2 are empty after the shift. From an empty side the values run 1,
  // 2, 4, 9, 18, 36 and then 9 again. The parameter named row picks the side.
  if ((posts & 0x07u) == 0) {
    posts |= 1u;
  }
}

// Scenery comes in single items or pairs, with gaps between them.
void TAutoslalomGame::ShiftScenery() {
  uint8_t rows = static_cast<uint8_t>((SceneryRows << 1) & kAutoslalomRowMask);
  // After a run of scenery ends, nothing enters until its last item has reached row 4, which
  // leaves at least three empty rows in between.
  if ((rows & 0x0Fu) == 0) {
    if (Random(3) == 0) {
      rows |= 1u;
    }
  } else if (Bit(rows, 1)) {
    if (Bit(rows, 5)) {
      rows |= static_cast<uint8_t>(Random(2) & 1);
    } else {
      rows |= 1u;
      if (Random(5) == 0) {
        rows &= static_cast<uint8_t>(~1u);
      }
    }
  }
  SceneryRows = rows;
}

bool TAutoslalomGame::GameKey(bool held, int32_t gameB) {
  if (!held) {
    return false;
  }
  if (InStateSet(Rules.IdleStates, State)) {
    GameB = gameB;
    SilenceAlarm();
    SetSound(kSoundStart);
    SpeedLevel = 0;
    State = 4;
    // Drops what is left of the old state's wait, up to three minutes after a game over, so that
    // the speed choice appears in the next tick.
    Delay = 0;
  }
  return true;
}

bool TAutoslalomGame::IdleKeys() {
  // The first key that answers ends the chain, so Game A wins when both game keys are held.
  return GameKey(KeyGameA, 0) || GameKey(KeyGameB, 1) || TimeKey() || AlarmKey();
}

// Up-Left: the hour in the setting states, the speed level once per press
// in State 4; held while driving it keeps the steering keys from being read.
bool TAutoslalomGame::UpLeftKey() {
  if (!KeyUpLeft) {
    MoveLatchUpLeft = false;
    return false;
  }
  if (State == 6 || State == 20) {
    return true;
  }
  // The latch is set in State 4 alone. In the setting states a held key therefore repeats, at the
  // 250 ms pace of SettingTick.
  if (MoveLatchUpLeft) {
    return false;
  }
  if (State == 0) {
    StepHour();
  } else if (State == 2) {
    StepAlarmHour();
  } else if (State == 4) {
    SetSound(kSoundSpeedLevel);
    // Wraps from 15 to 0, shown as 16 and then 1.
    SpeedLevel = (SpeedLevel + 1) % 16;
    MoveLatchUpLeft = true;
  }
  return true;
}

// Up-Right: the minute in the setting states, the start in State 4; it has
// no latch, the start state waits for its release instead.
bool TAutoslalomGame::UpRightKey() {
  if (!KeyUpRight) {
    return false;
  }
  if (State == 0) {
    StepMinute();
  } else if (State == 2) {
    StepAlarmMinute();
  } else if (State == 4) {
    SetSound(kSoundStart);
    State = 5;
  }
  return true;
}

// Left and Right answer a new press only; a key still held from its last
// move lets the next key be read.
bool TAutoslalomGame::SteerKey(bool held, bool& latch, TKeyHand hand) {
  if (!held) {
    latch = false;
    return false;
  }
  if (latch) {
    return false;
  }
  const bool leftHand = hand == TKeyHand::kLeftHand;
  if (State == 0) {
    leftHand ? StepHour() : StepMinute();
  } else if (State == 2) {
    leftHand ? StepAlarmHour() : StepAlarmMinute();
  } else if (State == 6 || State == 20) {
    // The lane stays within 0..2 at the edges. The latch below is set even when the car could not
    // move, so a key held at the edge counts as used until it is released.
    if (leftHand && Lane > 0) {
      --Lane;
    } else if (!leftHand && Lane < 2) {
      ++Lane;
    }
    latch = true;
  }
  return true;
}

// States 0, 2 and 4 ask every handler.
void TAutoslalomGame::AllDirectionKeys() {
  UpLeftKey();
  UpRightKey();
  SteerKey(KeyLeft, MoveLatchLeft, TKeyHand::kLeftHand);
  SteerKey(KeyRight, MoveLatchRight, TKeyHand::kRightHand);
}

// States 6 and 20 stop at the first handler that answers.
bool TAutoslalomGame::DriveDirectionKeys() {
  // A true result stops the chain and makes the caller redraw. Up-Left or Up-Right held down thus
  // blocks both steering keys for as long as it lasts.
  return UpLeftKey() || UpRightKey() || SteerKey(KeyLeft, MoveLatchLeft, TKeyHand::kLeftHand) ||
         SteerKey(KeyRight, MoveLatchRight, TKeyHand::kRightHand);
}

void TAutoslalomGame::ClearRoad() {
  LaneRows = {};
  PostRows = {};
  SceneryRows = 0;
}

// The tens of the hour come from three segments: 21:05 lights 15 and 68 for the 2, 14:05 lights 68
// and 69 for the 1, and 9:05 lights none of them.
void TAutoslalomGame::ShowTime(int32_t hour, int32_t minute) {
  SetSegment(kAutoslalomLeadingTwo, hour >= 20);
  SetSegment(kAutoslalomLeadingBoth, hour >= 10);
  SetSegment(kAutoslalomLeadingOne, hour >= 10 && hour <= 19);
  SetSegment(kColon, true);
  const auto& digits = kAutoslalomClockDisplay.Digits;
  DrawDigit(digits[0], hour % 10);
  DrawDigit(digits[1], minute / 10);
  DrawDigit(digits[2], minute % 10);
}

void TAutoslalomGame::ShowNumber(int32_t value) {
  SetSegment(kColon, false);
  SetSegment(kAutoslalomLeadingTwo, value > 1999);
  SetSegment(kAutoslalomLeadingBoth, value > 999);
  SetSegment(kAutoslalomLeadingOne, value / 1000 == 1);
  const auto& digits = kAutoslalomClockDisplay.Digits;
  // Leading places are blank but inner zeros are drawn: 45 gives blank, 4, 5, while 2045 gives the
  // leading 2 and then 0, 4, 5.
  DrawDigit(digits[0], value >= 100 ? (value % 1000) / 100 : kBlankDigit);
  DrawDigit(digits[1], value >= 10 ? (value % 100) / 10 : kBlankDigit);
  DrawDigit(digits[2], value % 10);
}

void TAutoslalomGame::BlankDigits() {
  SetSegment(kAutoslalomLeadingTwo, false);
  SetSegment(kColon, false);
  SetSegment(kAutoslalomLeadingBoth, false);
  SetSegment(kAutoslalomLeadingOne, false);
  for (const TDigitCells& digit : kAutoslalomClockDisplay.Digits) {
    DrawDigit(digit, kBlankDigit);
  }
}

// Skips the bell, segment 8, and the digits with their colon and leading parts. Those are set by
// DrawAlarmIndicator, ShowTime, ShowNumber and BlankDigits.
void TAutoslalomGame::FillSegments(uint8_t value) {
  FillSegmentRange(0, 7, value);
  FillSegmentRange(9, 14, value);
  FillSegmentRange(38, 67, value);
}

void TAutoslalomGame::DrawGameMode() {
  SetSegment(kGameA, GameB == 0);
  SetSegment(kGameB, GameB != 0);
}

void TAutoslalomGame::DrawCar() {
  for (int32_t lane = 0; lane < 3; ++lane) {
    SetSegment(kCars + lane, Lane == lane);
  }
  // The driving segments are written in States 1 and 6 only. The other pictures that call this
  // have already cleared them through FillSegments.
  if (State == 1 || State == 6) {
    for (int32_t lane = 0; lane < 3; ++lane) {
      SetSegment(kDrivingCars + lane, Lane == lane);
    }
  }
}

void TAutoslalomGame::DrawLanes() {
  for (size_t lane = 0; lane < kLanes.size(); ++lane) {
    for (int32_t row = 0; row < kAutoslalomRows; ++row) {
      SetSegment(kLanes[lane] + row, Bit(LaneRows[lane], row));
    }
  }
}

void TAutoslalomGame::DrawPosts() {
  for (size_t side = 0; side < kPosts.size(); ++side) {
    for (int32_t row = 0; row < kAutoslalomRows; ++row) {
      SetSegment(kPosts[side] + row, Bit(PostRows[side], row));
    }
  }
}

void TAutoslalomGame::DrawScenery() {
  for (int32_t row = 0; row < kAutoslalomRows; ++row) {
    SetSegment(kScenery + row, Bit(SceneryRows, row));
  }
}

// The pictures that begin with FillSegments are complete. States 12 to 19 change a few segments
// and leave the rest as last drawn, so they rely on the road picture of State 6 still being there.
void TAutoslalomGame::Render() {
  switch (State) {
    case 0:
      FillSegments(1);
      ShowTime(Hour, Minute);
      break;
    case 1:
      FillSegments(0);
      DrawAlarmIndicator();
      ShowTime(Hour, Minute);
      DrawCar();
      DrawLanes();
      DrawPosts();
      DrawScenery();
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
      ShowNumber(SpeedLevel + 1);
      DrawGameMode();
      for (int32_t lane = 0; lane < 3; ++lane) {
        SetSegment(kCars + lane, true);
      }
      break;
    case 5:
      FillSegments(0);
      DrawAlarmIndicator();
      ShowNumber(ChosenBestScore());
      DrawGameMode();
      break;
    case 6:
    case 20:
      FillSegments(0);
      DrawAlarmIndicator();
      ShowNumber(Score);
      DrawCar();
      DrawLanes();
      DrawPosts();
      DrawScenery();
      DrawGameMode();
      break;
    case 7:
      // The cars left.
      FillSegments(0);
      DrawAlarmIndicator();
      ShowNumber(Score);
      DrawGameMode();
      // Three cars with no misses, two after the first and one after the second; the leftmost goes
      // out first.
      SetSegment(kCars, Misses == 0);
      SetSegment(kCars + 1, Misses <= 1);
      SetSegment(kCars + 2, Misses <= 2);
      break;
    case 8:
    case 9:
    case 10:
    case 11:
      FillSegments(0);
      DrawAlarmIndicator();
      ShowNumber(Score);
      DrawGameMode();
      DrawCar();
      break;
    case 12:
    case 16:
    case 18:
      DrawAlarmIndicator();
      ShowNumber(Score);
      break;
    case 13:
    case 14:
      DrawAlarmIndicator();
      break;
    case 15:
      DrawAlarmIndicator();
      BlankDigits();
      DrawLanes();
      break;
    case 17:
    case 19:
      DrawAlarmIndicator();
      BlankDigits();
      break;
    default:
      break;
  }
}

// The mask m gives lanes 0, 1 and 2 the weights 1, 2 and 4. With lanes 0 and 1 blocked it is 3,
// and a car in lane 0 needs two moves to reach lane 2, one for each of the two decisions in a
// drive step. An empty or a full row asks for no key.
TGameKeys AutoslalomDecision(const std::array<uint8_t, 3>& laneRows, uint8_t lane) {
  const int32_t m =
      (Bit(laneRows[0], 5) ? 1 : 0) + (Bit(laneRows[1], 5) ? 2 : 0) + (Bit(laneRows[2], 5) ? 4 : 0);
  switch (m) {
    case 1:
      return lane == 0 ? kKeyDownRight : 0;
    case 2:
      return lane == 1 ? kKeyDownRight : 0;
    case 3:
      return lane != 2 ? kKeyDownRight : 0;
    case 4:
      return lane == 2 ? kKeyDownLeft : 0;
    case 5:
      return lane == 0 ? kKeyDownRight : (lane == 2 ? kKeyDownLeft : 0);
    case 6:
      return lane != 0 ? kKeyDownLeft : 0;
    default:
      return 0;
  }
}

// Two decisions per drive step; each holds its key for the first half of
// the time to the next one, so that the engine sees a release in between.
TGameKeys AutoslalomAutoplay(const TAutoslalomGame& game, TAutoplayMemory& memory) {
  const int32_t period = game.StepDelay();
  memory.AutoplayCountdown -= 10;
  if (memory.AutoplayCountdown > 0) {
    // With a 320 ms step the countdown starts at 160. The key is held down to 90 and released from
    // 80 on, before the next decision comes at 0.
    return period / 4 < memory.AutoplayCountdown ? memory.AutoplayKeys : 0;
  }
  memory.AutoplayCountdown = period / 2;
  TGameKeys keys = 0;
  // Outside State 6 the decision is always no key, so this player steers but does not start games.
  if (game.State == 6) {
    keys = AutoslalomDecision(game.LaneRows, game.Lane);
  }
  memory.AutoplayKeys = keys;
  return keys;
}
