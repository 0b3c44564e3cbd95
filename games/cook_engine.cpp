// The cook engine's tick, food steps, rendering and automatic player.
#include "games/cook_engine.h"

#include "core/system/random_source.h"

namespace {

// Segment numbers.
constexpr int16_t kHoldOff = 0;
constexpr int16_t kHoldOn = 1;
constexpr int16_t kGameA = 4;
constexpr int16_t kGameB = 5;
constexpr int16_t kFloorEmpty = 10;  // 10..15: the floor, then food under places 0..3, the end
constexpr int16_t kFloorEnd = 15;
constexpr int16_t kThirdMiss = 16;
constexpr int16_t kSecondMiss = 17;
constexpr int16_t kFirstMiss = 18;
constexpr int16_t kCook = 19;       // 19..22 by place
constexpr int16_t kRaisedPan = 23;  // 23..26 by place
constexpr int16_t kLowPan = 27;     // 27..30 by place
constexpr int16_t kFood = 52;       // five per item: pan, heights 1..3, top
constexpr int16_t kMissLabel = 72;
// Matches none of the segments 10..15, so DrawFloor turns the whole floor dark.
constexpr int16_t kNoFloorFood = -1;

// The food segment of each place on the arc: both sides share heights.
constexpr std::array<int16_t, 8> kArcSegment = {0, 1, 2, 3, 4, 3, 2, 1};

constexpr int32_t kClockSettingDelay = 250;
constexpr int32_t kClockDelay = 1000;
constexpr int32_t kThrowDelay = 250;
constexpr int32_t kDropDelay = 720;
constexpr int32_t kFloorDelay = 180;
constexpr int32_t kBonusDelay = 500;
constexpr int32_t kGameOverDelay = 300000;

constexpr SoundNumber kSoundPlayStep = 1;
constexpr SoundNumber kSoundToss = 2;
constexpr SoundNumber kSoundDrop = 3;
constexpr SoundNumber kSoundThrow = 4;

// IdleStates holds exactly the states whose ticks call CommonKeys. A change to one of the two
// needs a look at the other.
constexpr TEngineRules kCookRules = {
    .IdleStates = StateSet({0, 1, 2, 7, 8, 26}),
    .NoAlarmStates = StateSet({0, 2, 3, 7}),
    .QuietStates = StateSet({5, 6, 9}),
    .AlarmSound = 5,
    .AlarmIndicator = {.Segments = {6, 7, kNoSegment, kNoSegment},
                       .Lit = {{{}, {6}, {6}, {6, 7}, {6}}}},
    .Display = kCookClockDisplay,
};

// The automatic player's bonus for the item whose turn comes soon, by
// ServeIndex and item.
constexpr std::array<std::array<int32_t, 4>, 4> kTurnBonus = {{
    {3, 1, 2, 0},
    {0, 2, 3, 1},
    {1, 3, 0, 2},
    {2, 0, 1, 3},
}};

}  // namespace

// Rows: 0 top, 2 bottom; columns: 0 left, 2 right (places 1 and 2 both in
// the middle; Order gives the place).
const std::array<TSegmentInfo, kCookSegmentCount> kCookSegmentMap = {{
    {"hold figure, not holding", "hold", -1, -1, 0},
    {"hold figure, holding", "hold", -1, -1, 1},
    {"AM", "clock", -1, -1, -1},
    {"PM", "clock", -1, -1, -1},
    {"GAME A", "mode", -1, -1, 0},
    {"GAME B", "mode", -1, -1, 1},
    {"alarm bell", "alarm", -1, -1, 0},
    {"alarm ringing", "alarm", -1, -1, 1},
    {"hour tens one", "clock", -1, -1, -1},
    {"colon", "clock", -1, -1, -1},
    {"floor empty", "floor", 2, -1, 0},
    {"food on the floor at place 0", "floor", 2, 0, 1},
    {"food on the floor at place 1", "floor", 2, 1, 2},
    {"food on the floor at place 2", "floor", 2, 1, 3},
    {"food on the floor at place 3", "floor", 2, 2, 4},
    {"food at the end of the floor", "floor", 2, -1, 5},
    {"miss mark 3", "misses", -1, -1, 3},
    {"miss mark 2", "misses", -1, -1, 2},
    {"miss mark 1", "misses", -1, -1, 1},
    {"cook at place 0", "cook", 2, 0, 0},
    {"cook at place 1", "cook", 2, 1, 1},
    {"cook at place 2", "cook", 2, 1, 2},
    {"cook at place 3", "cook", 2, 2, 3},
    {"raised pan at place 0", "raised pan", 2, 0, 0},
    {"raised pan at place 1", "raised pan", 2, 1, 1},
    {"raised pan at place 2", "raised pan", 2, 1, 2},
    {"raised pan at place 3", "raised pan", 2, 2, 3},
    {"low pan at place 0", "low pan", 2, 0, 0},
    {"low pan at place 1", "low pan", 2, 1, 1},
    {"low pan at place 2", "low pan", 2, 1, 2},
    {"low pan at place 3", "low pan", 2, 2, 3},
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
    {"item 1 in the pan", "item 1", 2, 0, 0},
    {"item 1 height 1", "item 1", 1, 0, 1},
    {"item 1 height 2", "item 1", 1, 0, 2},
    {"item 1 height 3", "item 1", 0, 0, 3},
    {"item 1 top", "item 1", 0, 0, 4},
    {"item 2 in the pan", "item 2", 2, 1, 0},
    {"item 2 height 1", "item 2", 1, 1, 1},
    {"item 2 height 2", "item 2", 1, 1, 2},
    {"item 2 height 3", "item 2", 0, 1, 3},
    {"item 2 top", "item 2", 0, 1, 4},
    {"item 3 in the pan", "item 3", 2, 1, 0},
    {"item 3 height 1", "item 3", 1, 1, 1},
    {"item 3 height 2", "item 3", 1, 1, 2},
    {"item 3 height 3", "item 3", 0, 1, 3},
    {"item 3 top", "item 3", 0, 1, 4},
    {"item 4 in the pan", "item 4", 2, 2, 0},
    {"item 4 height 1", "item 4", 1, 2, 1},
    {"item 4 height 2", "item 4", 1, 2, 2},
    {"item 4 height 3", "item 4", 0, 2, 3},
    {"item 4 top", "item 4", 0, 2, 4},
    {"miss label", "misses", -1, -1, 0},
}};

TCookGame::TCookGame() : TLcdGameRecords(kCookRules) {
  Reset();
}

// DemoCookMove and the key handlers keep CookPosition within 0..3 from here on; it serves as an
// index into FoodHeight when an item is tossed.
void TCookGame::Reset() {
  TLcdGameRecords::Reset();
  CookPosition = 0;
  FoodHeight = {};
  Hold = false;
  HoldTimer = 0;
  ServeIndex = 0;
  // DemoDrops survives: a demonstration restart sets it.
}

// The game gets 10 ms faster every ten points and eases off a little at most hundreds: 90 points
// give 160 ms, 100 give 240, 190 give 150 and 200 give 210. The floor of 80 ms is reached at 890
// and holds from 900 on.
int32_t TCookGame::StepDelay() const {
  const int32_t tens = ((Score % 100) / 10) * 10;
  if (Score < 100) {
    return 250 - tens;
  }
  if (Score < 200) {
    return 240 - tens;
  }
  if (Score < 300) {
    return 210 - tens;
  }
  if (Score < 400) {
    return 190 - tens;
  }
  if (Score < 900) {
    return 250 - tens - (Score / 100) * 10;
  }
  return 80;
}

// One handler runs per tick, chosen by State. A game goes 4, 6, then 9 for play. A toss leads
// through 10 back to 9, or through the bonus states 21 to 25. A dropped item leads through 12 to
// 19 and 20 to 5 and a new throw, or after the third miss to 26. The demonstration runs 7, 8, 1,
// with 11 for its tosses.
void TCookGame::Tick() {
  if (!BeginTick()) {
    // This engine shows the clock-setting picture while Reset is held.
    Render();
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
      Render();
      State = 7;
      Delay = 0;
      break;
    case 4:
      StartTick();
      break;
    case 5:
      AfterMissTick();
      break;
    case 6:
      ThrowTick();
      break;
    case 7:
      DemoRestartTick();
      break;
    case 8:
      DemoThrowTick();
      break;
    case 9:
      PlayTick();
      break;
    case 10:
      TossTick();
      break;
    case 11:
      DemoTossTick();
      break;
    case 12:
    case 13:
    case 14:
    case 15:
    case 16:
    case 17:
    case 18:
    case 19:
      DropTick();
      break;
    case 20:
      MissCountedTick();
      break;
    case 21:
    case 22:
    case 23:
    case 24:
    case 25:
      BonusTick();
      break;
    case 26:
      GameOverTick();
      break;
    default:
      break;
  }
}

// States 0 and 2: the clock or the alarm time is set, a step each 250 ms.
void TCookGame::SettingTick() {
  if (CommonKeys() || Wait()) {
    return;
  }
  // Read after Wait, unlike in play, so a setting key is looked at once per 250 ms step. Both
  // handlers are called, whatever the first one returns.
  LeftKey();
  RightKey();
  Render();
  Delay = kClockSettingDelay;
}

void TCookGame::DemoTick() {
  if (CommonKeys() || Wait()) {
    return;
  }
  // DemoDrops has a bit for each of the floor segments 10..15. The value 30 is bits 1 to 4, one
  // for each item, and 32 is bit 5, food at the end of the floor.
  if (DemoDrops == 30) {
    // All four items are on the floor: the demonstration starts again.
    DemoDrops = 32;
    DemoCookMove();
    Render();
    State = 7;
    Delay = kClockDelay;
    return;
  }
  if (Random(3) == 0) {
    Hold = !Hold;
  }
  for (int32_t item = 0; item < 4; ++item) {
    if (FoodStep(item, kCookTurnItem[static_cast<size_t>(ServeIndex)] == item)) {
      // Marks the item's place on the floor and clears bit 0, the empty floor. If the third item
      // drops first, 1 becomes (1 | 8) & ~1 = 8.
      DemoDrops = (DemoDrops | (1 << (item + 1))) & ~1;
    }
  }
  ServeIndex = (ServeIndex + 1) % 4;
  bool anyPresent = false;
  for (const int32_t place : FoodHeight) {
    anyPresent = anyPresent || place != kCookAbsent;
  }
  // The turns of dropped items are skipped; the guard keeps the loop finite.
  if (anyPresent) {
    while (FoodHeight[static_cast<size_t>(kCookTurnItem[static_cast<size_t>(ServeIndex)])] ==
           kCookAbsent) {
      ServeIndex = (ServeIndex + 1) % 4;
    }
  }
  DemoCookMove();
  Render();
  // Checked after the picture is drawn, so the item is seen in the pan for a whole step before
  // DemoTossTick throws it up again.
  if (TossDue()) {
    State = 11;
  }
  Delay = kClockDelay;
}

void TCookGame::StartTick() {
  if (Wait()) {
    return;
  }
  // Game A plays with three items. An absent fourth one is skipped by FoodStep and lights no
  // segment in DrawFood.
  if (GameB == 0) {
    FoodHeight[3] = kCookAbsent;
  }
  Misses = 0;
  Score = 0;
  CookPosition = 1;
  Hold = false;
  HoldTimer = 0;
  Render();
  // The start picture with the best score stays as long as the game key is held. The throw follows
  // 250 ms after its release.
  if (KeyGameA || KeyGameB) {
    Delay = 0;
  } else {
    State = 6;
    Delay = kThrowDelay;
  }
}

// Goes on after a miss without touching Score or Misses. The items come back in ThrowTick, which
// puts them all at height 1 again, including the dropped one.
void TCookGame::AfterMissTick() {
  if (Wait()) {
    return;
  }
  CookPosition = 1;
  Hold = false;
  HoldTimer = 0;
  Render();
  State = 6;
  Delay = kThrowDelay;
}

void TCookGame::ThrowTick() {
  if (Wait()) {
    return;
  }
  // Place 1 is the first height above the pan on the way up. The picture of State 6 draws the
  // items there from a fixed list, so the two must agree.
  FoodHeight[0] = FoodHeight[1] = FoodHeight[2] = 1;
  if (GameB != 0) {
    FoodHeight[3] = 1;
  }
  Render();
  SetSound(kSoundThrow);
  State = 9;
  Delay = StepDelay();
}

void TCookGame::DemoRestartTick() {
  if (CommonKeys() || Wait()) {
    return;
  }
  CookPosition = 1;
  Hold = false;
  // Bit 0 alone: the floor is empty again.
  DemoDrops = 1;
  Render();
  State = 8;
  Delay = kClockDelay;
}

void TCookGame::DemoThrowTick() {
  if (CommonKeys() || Wait()) {
    return;
  }
  // All four items are thrown in the demonstration, whichever game was chosen last.
  FoodHeight = {1, 1, 1, 1};
  Render();
  State = 1;
  Delay = kClockDelay;
}

void TCookGame::PlayTick() {
  // Keys are read before Wait, so the cook moves between steps as well. Right is asked only when
  // Left did not answer.
  if (LeftKey() || RightKey()) {
    Render();
  }
  if (Wait()) {
    return;
  }
  // The cook under an item in his pan tosses it; nothing else moves then.
  if (TossDue()) {
    Render();
    State = 10;
    Delay = 0;
    SetSound(kSoundPlayStep);
    return;
  }
  // The timer alternates between 1 and 0, so the hold figure gets a chance to change in every
  // second step only, and takes it on one draw in four.
  if (HoldTimer > 0) {
    --HoldTimer;
  } else {
    HoldTimer = 1;
    if (Random(4) == 0) {
      Hold = !Hold;
    }
  }
  const int32_t items = GameB != 0 ? 4 : 3;
  for (int32_t item = 0; item < items; ++item) {
    if (FoodStep(item, kCookTurnItem[static_cast<size_t>(ServeIndex)] == item)) {
      // Only the item whose turn it is can drop, so at most one does so per step. The state picks
      // the floor place: the third item, index 2, gives 14, which draws segment 13.
      State = 12 + item;
      Delay = 0;
    }
  }
  // In Game A the index stays within the first three entries of the turn table.
  ServeIndex = (ServeIndex + 1) % items;
  Render();
  SetSound(kSoundPlayStep);
  // After a drop Delay has to stay 0, so that the fall starts without another play step in
  // between.
  if (State == 9) {
    Delay = StepDelay();
  }
}

void TCookGame::TossTick() {
  if (Wait()) {
    return;
  }
  SetSound(kSoundToss);
  Score = (Score + 1) % 1000;
  // An item is always caught at the place with its own number, so the cook's place names the item.
  // He cannot have moved since PlayTick, as no keys are read in State 10.
  FoodHeight[CookPosition] = 1;
  Render();
  // The score has wrapped from 999 to 0, and the best score is written now because the small new
  // score could not raise it later.
  if (Score == 0) {
    ChosenBestScore() = 999;
  }
  // The bonus at 200 and 500 forgives misses, so it is skipped when there are none.
  State = (Score == 200 || Score == 500) && Misses > 0 ? 21 : 9;
  Delay = StepDelay();
}

void TCookGame::DemoTossTick() {
  if (Wait()) {
    return;
  }
  FoodHeight[CookPosition] = 1;
  Render();
  State = 1;
  Delay = kClockDelay;
}

// States 12..19: the dropped item falls and slides along the floor; item 1
// starts under place 0, item 4 under place 3.
void TCookGame::DropTick() {
  if (Wait()) {
    return;
  }
  SetSound(kSoundDrop);
  Render();
  // Adding 4 moves the item one floor segment on: an item dropped at place 0 goes through 12, 16,
  // 17, 18, 19 and lights 11, 12, 13, 14, 15. One dropped at place 3 goes from 15 straight to 19,
  // the end of the floor.
  if (State <= 15) {
    Delay = kDropDelay;
    State += 4;
  } else if (State <= 18) {
    Delay = kFloorDelay;
    ++State;
  } else {
    Delay = kDropDelay;
    State = 20;
  }
}

void TCookGame::MissCountedTick() {
  if (Wait()) {
    return;
  }
  SetSound(kSoundDrop);
  ++Misses;
  // State is still 20 here, which clears the floor and shows the new miss over the old picture.
  Render();
  if (Misses < 3) {
    State = 5;
    Delay = kDropDelay;
    return;
  }
  RaiseBestScore();
  State = 26;
  Delay = kGameOverDelay;
  // A second picture is needed because State has become 26, which redraws everything.
  Render();
}

// States 21..25: the misses blink, then they are forgiven.
void TCookGame::BonusTick() {
  if (Wait()) {
    return;
  }
  // Cleared in the last dark phase, so the marks simply do not come back when play goes on.
  if (State == 25) {
    Misses = 0;
  }
  Render();
  SetSound(kSoundDrop);
  State = State == 25 ? 9 : State + 1;
  Delay = kBonusDelay;
}

void TCookGame::GameOverTick() {
  if (CommonKeys()) {
    return;
  }
  // The cook can still be moved on the game-over picture. The items stay where they are.
  if (LeftKey() || RightKey()) {
    Render();
  }
  if (Wait()) {
    return;
  }
  State = 7;
  Delay = 0;
}

bool TCookGame::LeftKey() {
  // The cook stops at place 0, and in RightKey at place 3. The move applies in the play and
  // game-over states that the set names.
  return MoveKey(KeyLeft, MoveLatchLeft, TKeyHand::kLeftHand, StateSet({9, 26}), [this] {
    if (CookPosition > 0) {
      --CookPosition;
    }
  });
}

bool TCookGame::RightKey() {
  return MoveKey(KeyRight, MoveLatchRight, TKeyHand::kRightHand, StateSet({9, 26}), [this] {
    if (CookPosition < 3) {
      ++CookPosition;
    }
  });
}

// Moves one item along its arc and returns true if it dropped. Places 1 to 3 go up, 4 is the top,
// 5 to 7 come down, and after 7 it is in the pan. Each item is stepped in every call, but only the
// one whose turn it is advances or drops.
bool TCookGame::FoodStep(int32_t item, bool turn) {
  int32_t& place = FoodHeight[static_cast<size_t>(item)];
  if (place == kCookAbsent) {
    return false;
  }
  // An item that lands in the pan is not lost at once. The cook has until that item's next turn to
  // get under it.
  if (place == kCookInPan && turn && CookPosition != item) {
    place = kCookAbsent;
    // Drawn while State is still 1 or 9, because the pictures of the fall do not redraw the food
    // and would leave the lost item lit in the pan.
    Render();
    return true;
  }
  // The hold figure catches the first item alone, at height 2. A rising item is changed from place
  // 2 to 6, which lights the same segment, so it falls once it is let go.
  if (item == 0 && Hold && (place == 2 || place == 6)) {
    place = 6;
    return false;
  }
  // Every item that gets here draws, whatever its place.
  if (Random(5) == 0) {
    if (place == 2) {
      place = 6;
    } else if (place == 3) {
      place = 5;
    }
  }
  if (turn) {
    place = (place + 1) % 8;
  }
  return false;
}

// Always moves by exactly one place. At either end the only way is inward and no random number is
// drawn.
void TCookGame::DemoCookMove() {
  if (CookPosition == 0) {
    CookPosition = 1;
  } else if (CookPosition == 3) {
    CookPosition = 2;
  } else if (Random(2) == 0) {
    --CookPosition;
  } else {
    ++CookPosition;
  }
}

// Leaves out AM and PM, the tens of the hour, the colon and the digits, which are drawn by
// ShowTime and ShowNumber.
void TCookGame::FillSegments(uint8_t value) {
  FillSegmentRange(0, 1, value);
  FillSegmentRange(4, 7, value);
  FillSegmentRange(10, 30, value);
  FillSegmentRange(52, 72, value);
}

void TCookGame::DrawGameMode() {
  SetSegment(kGameA, GameB == 0);
  SetSegment(kGameB, GameB != 0);
}

void TCookGame::DrawHold() {
  SetSegment(kHoldOff, !Hold);
  SetSegment(kHoldOn, Hold);
}

void TCookGame::DrawCook() {
  for (int32_t place = 0; place < 4; ++place) {
    SetSegment(kCook + place, CookPosition == place);
  }
}

void TCookGame::DrawPan() {
  for (int32_t place = 0; place < 4; ++place) {
    SetSegment(kLowPan + place, CookPosition == place);
  }
}

void TCookGame::DrawRaisedPan() {
  // Clears segments 23..30, both the raised and the low pans, so the pan is not seen in two
  // positions at once.
  FillSegmentRange(kRaisedPan, kLowPan + 3, 0);
  SetSegment(kRaisedPan + CookPosition, true);
}

void TCookGame::DrawFood() {
  for (int32_t item = 0; item < 4; ++item) {
    const int32_t place = FoodHeight[static_cast<size_t>(item)];
    // An absent item gives -1, which matches none of its five segments, so all of them go dark.
    const int32_t lit = place >= 0 && place < 8 ? kArcSegment[static_cast<size_t>(place)] : -1;
    for (int32_t segment = 0; segment < 5; ++segment) {
      SetSegment(kFood + 5 * item + segment, segment == lit);
    }
  }
}

// The label goes with the first mark. With shown false everything is dark whatever Misses says,
// which makes the blinking of the bonus.
void TCookGame::DrawMisses(bool shown) {
  SetSegment(kFirstMiss, shown && Misses >= 1);
  SetSegment(kMissLabel, shown && Misses >= 1);
  SetSegment(kSecondMiss, shown && Misses >= 2);
  SetSegment(kThirdMiss, shown && Misses >= 3);
}

// The floor: only the given segment of 10..15 lit.
void TCookGame::DrawFloor(int16_t lit) {
  for (int16_t segment = kFloorEmpty; segment <= kFloorEnd; ++segment) {
    SetSegment(segment, segment == lit);
  }
}

// Turns segments on and none off, so the picture has to be cleared first.
void TCookGame::LightSegments(std::initializer_list<int16_t> segments) {
  for (const int16_t segment : segments) {
    SetSegment(segment, true);
  }
}

// The picture of a game about to start: three cooks with their items in
// the pans, four in Game B.
void TCookGame::DrawStart() {
  LightSegments({0, 10, 19, 20, 21, 27, 28, 29, 52, 57, 62});
  if (GameB != 0) {
    LightSegments({22, 30, 67});
  }
}

// States 10 to 25 draw over the picture that is already there and change only what differs. The
// other pictures start from FillSegments and do not depend on what came before.
void TCookGame::Render() {
  switch (State) {
    case 0:
      FillSegments(1);
      ShowTime(Hour, Minute);
      break;
    case 1:
      FillSegments(0);
      DrawAlarmIndicator();
      ShowTime(Hour, Minute);
      DrawHold();
      for (int32_t bit = 0; bit < 6; ++bit) {
        SetSegment(kFloorEmpty + bit, ((DemoDrops >> bit) & 1) != 0);
      }
      DrawCook();
      DrawPan();
      DrawFood();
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
      DrawGameMode();
      DrawStart();
      break;
    case 5:
      FillSegments(0);
      DrawAlarmIndicator();
      ShowNumber(Score);
      DrawGameMode();
      DrawStart();
      DrawMisses(true);
      break;
    case 6:
      // The items thrown up from three (four) raised pans.
      FillSegments(0);
      DrawAlarmIndicator();
      ShowNumber(Score);
      DrawGameMode();
      LightSegments({0, 10, 19, 20, 21, 23, 24, 25});
      DrawMisses(true);
      LightSegments({53, 58, 63});
      if (GameB != 0) {
        LightSegments({22, 26, 68});
      }
      break;
    case 7:
      FillSegments(0);
      DrawAlarmIndicator();
      ShowTime(Hour, Minute);
      LightSegments({0, 10, 19, 20, 21, 22, 27, 28, 29, 30, 52, 57, 62, 67});
      break;
    case 8:
      FillSegments(0);
      DrawAlarmIndicator();
      ShowTime(Hour, Minute);
      LightSegments({0, 10, 19, 20, 21, 22, 23, 24, 25, 26, 53, 58, 63, 68});
      break;
    case 9:
      FillSegments(0);
      DrawAlarmIndicator();
      ShowNumber(Score);
      DrawHold();
      DrawFloor(kFloorEmpty);
      DrawCook();
      DrawMisses(true);
      DrawGameMode();
      DrawPan();
      DrawFood();
      break;
    case 10:
      // The toss replaces the low pan with the raised one and shows the item at height 1 with the
      // new score. The cook and the floor stay as State 9 drew them.
      DrawAlarmIndicator();
      DrawRaisedPan();
      DrawFood();
      ShowNumber(Score);
      break;
    case 11:
      DrawAlarmIndicator();
      DrawRaisedPan();
      DrawFood();
      ShowTime(Hour, Minute);
      break;
    case 12:
    case 13:
    case 14:
    case 15:
      DrawAlarmIndicator();
      // States 12 to 15 light segments 11 to 14, under the place where the item was missed.
      DrawFloor(static_cast<int16_t>(State - 1));
      break;
    case 16:
    case 17:
    case 18:
      DrawAlarmIndicator();
      // States 16 to 18 light segments 12 to 14, one further along than four states earlier.
      DrawFloor(static_cast<int16_t>(State - 4));
      break;
    case 19:
      DrawAlarmIndicator();
      DrawFloor(kFloorEnd);
      break;
    case 20:
      DrawAlarmIndicator();
      DrawFloor(kNoFloorFood);
      DrawMisses(true);
      break;
    case 21:
    case 23:
    case 25:
      DrawAlarmIndicator();
      DrawMisses(false);
      break;
    case 22:
    case 24:
      DrawAlarmIndicator();
      DrawMisses(true);
      break;
    case 26:
      FillSegments(0);
      DrawAlarmIndicator();
      ShowNumber(Score);
      DrawCook();
      DrawHold();
      DrawGameMode();
      DrawPan();
      FillSegmentRange(kRaisedPan, kRaisedPan + 3, 0);
      DrawMisses(true);
      DrawFood();
      break;
    default:
      break;
  }
}

// Rates how urgent an item is. An item in the pan counts as height 8, above a falling one at 7.
// The bonus is at most 3, less than the 4 per height, so it decides only between items at equal
// places.
int32_t CookAutoplayValue(const TCookGame& game, int32_t item) {
  const int32_t place = game.FoodHeight[static_cast<size_t>(item)];
  const int32_t height = place == kCookInPan ? 8 : place;
  const int32_t serve = game.ServeIndex >= 0 && game.ServeIndex < 4 ? game.ServeIndex : 0;
  return 4 * height + kTurnBonus[static_cast<size_t>(serve)][static_cast<size_t>(item)];
}

// One decision each T ms: the cook walks toward the item that comes down
// next, holding the key for the first half of the interval.
TGameKeys CookAutoplay(const TCookGame& game, TAutoplayMemory& memory) {
  const int32_t score = game.Score;
  // A formula of its own that differs from StepDelay in places: at 200 points it gives 230 ms
  // against 210. At 990 it is down to 70 ms, still positive.
  const int32_t period = 250 - ((score % 100) / 10) * 10 - (score / 100) * 10;
  memory.AutoplayCountdown -= 10;
  if (memory.AutoplayCountdown > 0) {
    // With a period of 250 the key is held while the countdown is 130 or more and released from
    // 120 on, so the engine sees a new press for each decision.
    return period / 2 < memory.AutoplayCountdown ? memory.AutoplayKeys : 0;
  }
  memory.AutoplayCountdown = period;
  TGameKeys keys = 0;
  if (game.State == 9) {
    int32_t target = 0;
    int32_t best = CookAutoplayValue(game, 0);
    for (int32_t item = 1; item < 4; ++item) {
      const int32_t value = CookAutoplayValue(game, item);
      if (value > best) {
        best = value;
        target = item;
      }
    }
    // 28 is 4 times 7, so the cook sets off only for an item at place 7 or in the pan and stands
    // still otherwise. The item's number is also the place where it has to be caught, so target
    // compares directly with CookPosition.
    if (best >= 28) {
      if (target < game.CookPosition) {
        keys = kKeyLeft;
      } else if (target > game.CookPosition) {
        keys = kKeyRight;
      }
    }
  }
  memory.AutoplayKeys = keys;
  return keys;
}
