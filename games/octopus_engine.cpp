// The octopus engine's tick, play rules and rendering.
#include "games/octopus_engine.h"

#include <algorithm>

#include "core/system/random_source.h"

namespace {

// Segment numbers.
constexpr int16_t kGameA = 27;
constexpr int16_t kGameB = 28;
constexpr int16_t kScene = 29;
// Spare 1 stays lit only while no diver is lost, spare 2 up to one loss; the third life is the
// boat segment below, which the active diver shares.
constexpr int16_t kSpare1 = 30;
constexpr int16_t kSpare2 = 31;
constexpr int16_t kDiverInBoat = 32;  // also the third life
constexpr int16_t kDelivering = 33;
constexpr int16_t kStanding = 34;
// Place p lights segment 34 + p, so places 1..5 take 35..39. Place 0 would land on kStanding,
// which is why the loops over places start at 1.
constexpr int16_t kDiverAtPlace = 34;  // + place 1..5
constexpr int16_t kBagAtPlace = 39;    // + place 1..5
constexpr int16_t kArmAtRest = 45;
constexpr int16_t kGrabPose1 = 46;
constexpr int16_t kGrabPose2 = 47;
constexpr int16_t kCaught = 48;
constexpr int16_t kStruggle1 = 49;
constexpr int16_t kStruggle2 = 50;

// The fill covers 25..68 and leaves the clock and digits at 0..24 to ShowTime and ShowNumber. The
// alarm segments 25 and 26 lie inside it, so the indicator has to be drawn after each fill.
constexpr int16_t kFillFirst = 25;
constexpr int16_t kFillLast = 68;

// Segments of each drawn arm, root first; unused cells are kNoSegment.
using TArmSegments = std::array<int16_t, 5>;
// Both branches start at the same root, segment 51, so DrawArms may draw only one of them per
// picture.
constexpr TArmSegments kArm1BranchA = {51, 52, 53, kNoSegment, kNoSegment};
constexpr TArmSegments kArm1BranchB = {51, 54, 55, 56, kNoSegment};
constexpr TArmSegments kArm2 = {57, 58, 59, 60, 61};
constexpr TArmSegments kArm3 = {62, 63, 64, 65, kNoSegment};
constexpr TArmSegments kArm4 = {66, 67, 68, kNoSegment, kNoSegment};

// Counted in play steps, not ticks: at a step of 220 ms the diver may stay in the boat for about
// 6.6 s.
constexpr int32_t kBoatSteps = 30;
constexpr int32_t kGrabCooldown = 3;

constexpr int32_t kSettingDelay = 250;
constexpr int32_t kDemoDelay = 1000;
constexpr int32_t kNewDiverDelay = 250;
constexpr int32_t kDeliveryDelay = 250;
constexpr int32_t kCaughtDelay = 760;
constexpr int32_t kCatchFrameDelay = 350;
constexpr int32_t kAfterCatchDelay = 410;
constexpr int32_t kBonusDelay = 500;
// Five minutes, and a multiple of 1000 as the one-second test in GameOverTick expects.
constexpr int32_t kGameOverDelay = 300000;

constexpr SoundNumber kSoundStep = 1;
constexpr SoundNumber kSoundGrab = 2;
constexpr SoundNumber kSoundCaught = 3;
constexpr SoundNumber kSoundStruggle = 4;

// The catch runs through 20..28 in play and 29..37 in the demonstration. Each demonstration state
// is its play state plus 9, and Render draws both in one case.
constexpr int32_t kPlayCatchState = 20;
constexpr int32_t kDemoCatchState = 29;
constexpr int32_t kBonusState = 38;

// The idle states are the settings, the demonstration and the finished game. The states of a
// running game are left out, so the common keys cannot break into play, scoring, a catch or the
// bonus.
constexpr TEngineRules kOctopusRules = {
    .IdleStates = StateSet({0, 1, 2, 7, 8, 43}) | StateRange(14, 19) | StateRange(29, 37),
    .NoAlarmStates = StateSet({0, 2, 3, 7}),
    .QuietStates = StateSet({5, 6}),
    .AlarmSound = 5,
    .AlarmIndicator = {.Segments = {25, 26, kNoSegment, kNoSegment},
                       .Lit = {{{}, {25}, {25}, {25, 26}, {25}}}},
    .Display = kOctopusClockDisplay,
};

}  // namespace

// Where nothing is said about a place, row and column are -1; Order is the
// diver's place 0..5 (boat to treasure), or the arm segment from the root.
const std::array<TSegmentInfo, kOctopusSegmentCount> kOctopusSegmentMap = {{
    {"AM", "clock", -1, -1, -1},
    {"PM", "clock", -1, -1, -1},
    {"leading one", "clock", -1, -1, -1},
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
    {"colon", "clock", -1, -1, -1},
    {"alarm bell", "alarm", -1, -1, 0},
    {"alarm ringing", "alarm", -1, -1, 1},
    {"GAME A", "mode", -1, -1, 0},
    {"GAME B", "mode", -1, -1, 1},
    {"scene", "scene", -1, -1, -1},
    {"spare diver 1", "spare", -1, -1, 1},
    {"spare diver 2", "spare", -1, -1, 2},
    {"diver in the boat, third life", "diver", -1, -1, 0},
    {"diver at the boat delivering", "diver", -1, -1, 0},
    {"diver at the boat standing", "diver", -1, -1, 0},
    {"diver at place 1", "diver", -1, -1, 1},
    {"diver at place 2", "diver", -1, -1, 2},
    {"diver at place 3", "diver", -1, -1, 3},
    {"diver at place 4", "diver", -1, -1, 4},
    {"diver at place 5", "diver", -1, -1, 5},
    {"treasure at place 1", "bag", -1, -1, 1},
    {"treasure at place 2", "bag", -1, -1, 2},
    {"treasure at place 3", "bag", -1, -1, 3},
    {"treasure at place 4", "bag", -1, -1, 4},
    {"treasure at place 5", "bag", -1, -1, 5},
    {"arm at the treasure", "grab", -1, -1, 0},
    {"grab pose 1", "grab", -1, -1, 1},
    {"grab pose 2", "grab", -1, -1, 2},
    {"caught diver", "caught", -1, -1, 0},
    {"caught diver struggling 1", "caught", -1, -1, 1},
    {"caught diver struggling 2", "caught", -1, -1, 2},
    {"arm 1 root", "arm 1", -1, -1, 1},
    {"arm 1 branch A 2", "arm 1 branch A", -1, -1, 2},
    {"arm 1 branch A 3", "arm 1 branch A", -1, -1, 3},
    {"arm 1 branch B 2", "arm 1 branch B", -1, -1, 2},
    {"arm 1 branch B 3", "arm 1 branch B", -1, -1, 3},
    {"arm 1 branch B 4", "arm 1 branch B", -1, -1, 4},
    {"arm 2 1", "arm 2", -1, -1, 1},
    {"arm 2 2", "arm 2", -1, -1, 2},
    {"arm 2 3", "arm 2", -1, -1, 3},
    {"arm 2 4", "arm 2", -1, -1, 4},
    {"arm 2 5", "arm 2", -1, -1, 5},
    {"arm 3 1", "arm 3", -1, -1, 1},
    {"arm 3 2", "arm 3", -1, -1, 2},
    {"arm 3 3", "arm 3", -1, -1, 3},
    {"arm 3 4", "arm 3", -1, -1, 4},
    {"arm 4 1", "arm 4", -1, -1, 1},
    {"arm 4 2", "arm 4", -1, -1, 2},
    {"arm 4 3", "arm 4", -1, -1, 3},
}};

TOctopusGame::TOctopusGame() : TLcdGameRecords(kOctopusRules) {
  // Inside the constructor this runs the class's own Reset, which calls the base version first and
  // then clears the diver and the arms.
  Reset();
}

void TOctopusGame::Reset() {
  TLcdGameRecords::Reset();
  DiverPosition = 0;
  BoatSteps = 0;
  Carrying = false;
  ArmPosition = {};
  Blink = false;
  ArmTurn = 0;
  GrabCooldown = 0;
}

// Each ten points within a hundred take off 10, each full hundred only 2, so play speeds up and
// then eases at every hundred. Game A at 199 gives 220 - 90 - 2 = 128, at 200 it gives 220 - 0 - 4
// = 216. The shortest step is Game B at 999: 190 - 90 - 18 = 82.
int32_t TOctopusGame::StepDelay() const {
  const int32_t base = GameB == 0 ? 220 : 190;
  return base - ((Score % 100) / 10) * 10 - (Score / 100) * 2;
}

// Runs the handler of the current State, at most one per call. Handlers pass control on by setting
// State for a later tick and Delay for the wait before it; most draw before they change State,
// because Render picks the picture from it.
void TOctopusGame::Tick() {
  if (!BeginTick()) {
    return;
  }
  // Game A, Game B, Time and Alarm come first wherever they act.
  if (InStateSet(Rules.IdleStates, State) && CommonKeys()) {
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
    // The alarm time is drawn without a wait, then state 7 restarts the demonstration on a
    // following tick.
    case 3:
      Render();
      State = 7;
      Delay = 0;
      break;
    case 4:
      StartTick();
      break;
    case 5:
      PlayTick();
      break;
    case 6:
      NewDiverTick();
      break;
    case 7:
      DemoRestartTick();
      break;
    case 8:
      DemoAfterCatchTick();
      break;
    case 9:
      GrabTick();
      break;
    case 10:
      GrabScoresTick();
      break;
    case 11:
    case 12:
      DeliveryTick();
      break;
    case 13:
      DeliveryScoresTick();
      break;
    case 14:
    case 15:
    case 16:
      DemoGrabTick();
      break;
    case 17:
    case 18:
    case 19:
      DemoDeliveryTick();
      break;
    case 20:
      CaughtTick();
      break;
    case 21:
    case 22:
    case 23:
    case 24:
    case 25:
    case 26:
    case 27:
      CatchAnimationTick();
      break;
    case 28:
      CatchEndTick();
      break;
    case 29:
    case 30:
    case 31:
    case 32:
    case 33:
    case 34:
    case 35:
    case 36:
      DemoCatchTick();
      break;
    case 37:
      DemoCatchEndTick();
      break;
    case 38:
    case 39:
    case 40:
    case 41:
    case 42:
      BonusTick();
      break;
    case 43:
      GameOverTick();
      break;
    default:
      break;
  }
}

// States 0 and 2: the clock or the alarm time is set, a step each 250 ms.
void TOctopusGame::SettingTick() {
  if (Wait()) {
    return;
  }
  // Both keys are asked each time, unlike in PlayTick, where Left held back Right.
  LeftKey();
  RightKey();
  Render();
  Delay = kSettingDelay;
}

// State 1: the demonstration diver walks one place a second, out to place 5 empty-handed and back
// with treasure. Reaching either end hands over to the grab at 14 or the delivery at 17, which
// return here.
void TOctopusGame::DemoTick() {
  if (Wait()) {
    return;
  }
  const int32_t before = State;
  if (!Carrying) {
    if (DiverPosition >= kOctopusTreasurePlace) {
      State = 14;
    } else {
      ++DiverPosition;
    }
  } else if (DiverPosition <= 1) {
    // From place 1 he enters the boat in the same step that starts the delivery, since states
    // 17..19 draw him at place 0.
    DiverPosition = 0;
    State = 17;
  } else {
    --DiverPosition;
  }
  // The new state draws its own picture without delay, so this step neither moves the arms nor
  // passes the turn on.
  if (State != before) {
    Delay = 0;
    return;
  }
  // ArmStep has already set state 29 and drawn the picture; the zero delay lets the catch sequence
  // follow directly.
  if (ExamineArms(true)) {
    Delay = 0;
    return;
  }
  ArmTurn = (ArmTurn + 1) % kOctopusArmEntries;
  Render();
  Delay = kDemoDelay;
}

// State 4: clears the round and shows the best score of the chosen game. It repeats itself as long
// as a game key is down and goes on to the new diver in state 6 once both are up.
void TOctopusGame::StartTick() {
  if (Wait()) {
    return;
  }
  GrabCooldown = 0;
  Misses = 0;
  Score = 0;
  DiverPosition = 0;
  ArmTurn = 0;
  // Only a new game and a restarted demonstration pull the arms in; after a catch they stay where
  // they are.
  RetractArms();
  BoatSteps = kBoatSteps;
  Carrying = false;
  Render();
  if (KeyGameA || KeyGameB) {
    Delay = 0;
  } else {
    State = 6;
    Delay = StepDelay();
  }
}

// State 5. Keys are read on every tick, but the boat count, the cooldown and the arms advance only
// when the wait is over. A move is therefore not checked against the arms until the next play
// step.
void TOctopusGame::PlayTick() {
  // Moves answer at once, between play steps; Right only when Left is up.
  if (LeftKey() || RightKey()) {
    Render();
    // The move began a grab (9) or a delivery (11), so its first frame must not wait for the rest
    // of the play step.
    if (State != 5) {
      Delay = 0;
      return;
    }
  }
  if (Wait()) {
    return;
  }
  // The count restarts with each new diver and each delivery, the only ways into the boat. If it
  // runs out while the diver is away it stays at 0 and has no effect.
  if (BoatSteps > 0) {
    --BoatSteps;
    // A diver who stays too long in the boat is pushed out.
    if (BoatSteps == 0 && DiverPosition == 0) {
      // This comes before the arms are examined, so branch A of arm 1, which catches at place 1,
      // can take him in the same step.
      DiverPosition = 1;
    }
  }
  if (GrabCooldown > 0) {
    --GrabCooldown;
  }
  // Set before the arms are examined so that a catch goes on to state 20 without waiting; a step
  // without a catch sets the real delay below.
  Delay = 0;
  if (ExamineArms(false)) {
    return;
  }
  SetSound(kSoundStep);
  ArmTurn = (ArmTurn + 1) % kOctopusArmEntries;
  Render();
  Delay = StepDelay();
}

// State 6: puts the next diver into the boat and opens play. Score, Misses and the arm positions
// carry over from the diver before.
void TOctopusGame::NewDiverTick() {
  if (Wait()) {
    return;
  }
  GrabCooldown = 0;
  DiverPosition = 0;
  BoatSteps = kBoatSteps;
  Carrying = false;
  Render();
  State = 5;
  Delay = kNewDiverDelay;
}

// State 7: starts the demonstration afresh with all lives and retracted arms. It is reached after
// the alarm setting, a finished game and the demonstration's third catch.
void TOctopusGame::DemoRestartTick() {
  if (Wait()) {
    return;
  }
  Misses = 0;
  DiverPosition = 0;
  Carrying = false;
  RetractArms();
  Render();
  State = 1;
  Delay = kDemoDelay;
}

// State 8: the next demonstration diver after a first or second catch, so Misses and the arms are
// kept.
void TOctopusGame::DemoAfterCatchTick() {
  if (Wait()) {
    return;
  }
  DiverPosition = 0;
  Carrying = false;
  Render();
  State = 1;
  Delay = kDemoDelay;
}

// State 9, the first grab pose; state 10 shows the second and scores. The arms stand still
// meanwhile, since only PlayTick and DemoTick examine them.
void TOctopusGame::GrabTick() {
  if (Wait()) {
    return;
  }
  Render();
  SetSound(kSoundGrab);
  State = 10;
  Delay = StepDelay();
}

// After a grab or a delivery: the bonus, or back to play.
void TOctopusGame::EndScoring(bool bonus) {
  // The bonus only forgives misses, so without any the game returns straight to play.
  State = bonus && Misses > 0 ? kBonusState : 5;
  Delay = StepDelay();
}

// State 10: one point for each grab. RightKey does not ask whether treasure is already carried, so
// a diver who stays at place 5 can grab again after each cooldown.
void TOctopusGame::GrabScoresTick() {
  if (Wait()) {
    return;
  }
  // The display has three digits: 999 + 1 becomes 0. A score of 0 here can only come from that
  // wrap, so the best score is set to 999 below.
  Score = (Score + 1) % 1000;
  // Only play steps count it down, so the next grab is possible after three of them.
  GrabCooldown = kGrabCooldown;
  Render();
  SetSound(kSoundStep);
  Carrying = true;
  if (Score == 0) {
    ChosenBestScore() = 999;
  }
  EndScoring(Score == 200 || Score == 500);
}

// States 11 and 12: the treasure is handed into the boat.
void TOctopusGame::DeliveryTick() {
  if (Wait()) {
    return;
  }
  Render();
  SetSound(kSoundGrab);
  ++State;
  Delay = kDeliveryDelay;
}

void TOctopusGame::DeliveryScoresTick() {
  if (Wait()) {
    return;
  }
  SetSound(kSoundGrab);
  // Three points at once can jump over a threshold: 199 + 3 gives 202. The bonus test below
  // therefore takes a range of three, each value of which can only be reached from below the
  // threshold.
  Score = (Score + 3) % 1000;
  Carrying = false;
  // The diver is back in the boat and gets the full 30 steps again before he is pushed out.
  BoatSteps = kBoatSteps;
  Render();
  // A delivery that wraps passes 999 on its way.
  if (Score <= 2) {
    ChosenBestScore() = 999;
  }
  EndScoring((Score >= 200 && Score <= 202) || (Score >= 500 && Score <= 502));
}

// States 14..16: the demonstration diver grabs treasure.
void TOctopusGame::DemoGrabTick() {
  if (Wait()) {
    return;
  }
  if (State == 16) {
    // Set before Render, because the picture of state 16 is the first to show the bag in his hand.
    Carrying = true;
  }
  Render();
  State = State == 16 ? 1 : State + 1;
  Delay = kDemoDelay;
}

// States 17..19: the demonstration diver delivers it.
void TOctopusGame::DemoDeliveryTick() {
  if (Wait()) {
    return;
  }
  if (State == 19) {
    Carrying = false;
  }
  Render();
  State = State == 19 ? 1 : State + 1;
  Delay = kDemoDelay;
}

// State 20: still shows the diver at his place with the arm fully out; the struggle begins after
// 760 ms.
void TOctopusGame::CaughtTick() {
  if (Wait()) {
    return;
  }
  SetSound(kSoundCaught);
  Render();
  State = 21;
  Delay = kCaughtDelay;
}

// States 21..27, seven frames of 350 ms. Render alternates the two struggling poses by the state
// number.
void TOctopusGame::CatchAnimationTick() {
  if (Wait()) {
    return;
  }
  SetSound(kSoundStruggle);
  Render();
  ++State;
  Delay = kCatchFrameDelay;
}

void TOctopusGame::CatchEndTick() {
  if (Wait()) {
    return;
  }
  SetSound(kSoundStruggle);
  Render();
  // Counted after Render, so the last struggling frame still shows the old number of spare divers;
  // the next full picture shows the loss.
  Misses = std::min(Misses + 1, 3);
  if (Misses < 3) {
    State = 6;
    Delay = kAfterCatchDelay;
    return;
  }
  RaiseBestScore();
  State = 43;
  Delay = kGameOverDelay;
  // Drawn again now that State is 43 and Misses is 3, which replaces the catch picture with the
  // game over picture.
  Render();
}

void TOctopusGame::DemoCatchTick() {
  if (Wait()) {
    return;
  }
  Render();
  ++State;
  Delay = kDemoDelay;
}

void TOctopusGame::DemoCatchEndTick() {
  if (Wait()) {
    return;
  }
  Render();
  Misses = std::min(Misses + 1, 3);
  // The third catch goes to state 7, which clears Misses and retracts the arms; earlier ones go to
  // 8, which keeps both.
  State = Misses < 3 ? 8 : 7;
  Delay = kDemoDelay;
}

// States 38..42: the spare divers blink, then the misses are forgiven.
void TOctopusGame::BonusTick() {
  if (Wait()) {
    return;
  }
  if (State == 42) {
    // Frames 39 and 41 still blink the old count. The last frame hides the spares, and the next
    // play picture brings them all back.
    Misses = 0;
  }
  Render();
  SetSound(kSoundStruggle);
  State = State == 42 ? 5 : State + 1;
  Delay = kBonusDelay;
}

void TOctopusGame::GameOverTick() {
  // The caught diver struggles once a second.
  if (Delay % 1000 == 0) {
    Blink = !Blink;
    Render();
  }
  if (Wait()) {
    return;
  }
  State = 7;
  Delay = 0;
}

// In play: back toward the boat, delivering from place 1 with treasure.
bool TOctopusGame::LeftKey() {
  return MoveKey(KeyLeft, MoveLatchLeft, TKeyHand::kLeftHand, StateSet({5}), [this] {
    // At place 1 without treasure neither branch applies, so a diver cannot go back into the boat
    // empty-handed.
    if (DiverPosition == 1 && Carrying) {
      DiverPosition = 0;
      State = 11;
    } else if (DiverPosition > 1) {
      --DiverPosition;
    }
  });
}

// In play: on toward the treasure, grabbing there once the cooldown is over.
bool TOctopusGame::RightKey() {
  return MoveKey(KeyRight, MoveLatchRight, TKeyHand::kRightHand, StateSet({5}), [this] {
    // From the boat this leads to place 1, and so on up to 5, where the same key grabs instead of
    // walking.
    if (DiverPosition < kOctopusTreasurePlace) {
      ++DiverPosition;
    } else if (GrabCooldown == 0) {
      State = 9;
    }
  });
}

// One arm entry's part of a step: a catch before and after its move.
bool TOctopusGame::ArmStep(int32_t entry, bool demo) {
  const TOctopusArm& arm = kOctopusArms[static_cast<size_t>(entry)];
  // A reference, so the increment below moves the stored arm at once and catches() sees the new
  // position.
  int32_t& position = ArmPosition[static_cast<size_t>(entry)];
  const auto catches = [&] { return position == arm.Reach() && DiverPosition == arm.CatchPlace; };
  // The first test takes a diver who walked under an arm that was already fully out, whether or
  // not it is this arm's turn; the second takes one whom the arm reaches by its own move.
  if (!catches()) {
    if (ArmTurn != arm.Turn) {
      return false;
    }
    // A draw of 0 leaves the arm where it is, so its rhythm is irregular.
    if (Random(5) != 0) {
      ++position;
      // Branch A with length 5 runs 0, 1, 2, 3, 4, 5 and back to 0, and is fully out at 5 / 2 + 1
      // = 3.
      if (position > arm.Length) {
        position = 0;
      }
    }
    if (!catches()) {
      return false;
    }
  }
  // Drawn under the old State, so the picture shows the arm at the diver before the catch sequence
  // starts.
  Render();
  State = demo ? kDemoCatchState : kPlayCatchState;
  return true;
}

// Arm 1 moves one branch only: the one that is out, else a random one.
bool TOctopusGame::ExamineArms(bool demo) {
  int32_t branch = 0;
  if (ArmPosition[0] != 0 && ArmPosition[1] == 0) {
    branch = 0;
  } else if (ArmPosition[0] == 0 && ArmPosition[1] != 0) {
    branch = 1;
  } else {
    // Reached when both branches are in. As only the chosen one can move, they are never out
    // together, and the branch passed over stands at 0, where it catches nobody.
    branch = Random(2) == 0 ? 0 : 1;
  }
  for (const int32_t entry : {branch, 2, 3, 4}) {
    if (ArmStep(entry, demo)) {
      return true;
    }
  }
  return false;
}

void TOctopusGame::FillSegments(uint8_t value) {
  FillSegmentRange(kFillFirst, kFillLast, value);
}

void TOctopusGame::DrawGameMode() {
  SetSegment(kGameA, GameB == 0);
  SetSegment(kGameB, GameB != 0);
}

void TOctopusGame::DrawScene() {
  SetSegment(kScene, true);
}

// The diver is drawn in one place and cleared from all others.
void TOctopusGame::DrawDiver() {
  const bool inBoat = DiverPosition == 0;
  SetSegment(kDiverInBoat, inBoat);
  SetSegment(kDelivering, false);
  SetSegment(kStanding, inBoat);
  for (int32_t place = 1; place <= kOctopusTreasurePlace; ++place) {
    SetSegment(kDiverAtPlace + place, DiverPosition == place);
  }
  SetSegment(kArmAtRest, false);
  SetSegment(kGrabPose1, false);
  SetSegment(kGrabPose2, false);
  if (State == 9 || State == 14) {
    SetSegment(kGrabPose1, true);
  } else if (State == 10 || State == 15) {
    SetSegment(kGrabPose2, true);
  } else if (DiverPosition == kOctopusTreasurePlace) {
    SetSegment(kArmAtRest, true);
  }
}

// There is no bag segment for place 0, so the bag disappears as soon as the diver is in the boat,
// even while Carrying is still set.
void TOctopusGame::DrawBag() {
  for (int32_t place = 1; place <= kOctopusTreasurePlace; ++place) {
    SetSegment(kBagAtPlace + place, Carrying && DiverPosition == place);
  }
}

void TOctopusGame::DrawSpare(bool shown) {
  SetSegment(kSpare1, shown && Misses == 0);
  SetSegment(kSpare2, shown && Misses <= 1);
  // Shares its segment with DrawDiver; whichever runs later decides. With shown false a diver in
  // the boat goes dark too and blinks along during the bonus.
  SetSegment(kDiverInBoat, shown && Misses <= 2 && DiverPosition == 0);
}

// Segment k (from 1) is lit while the position lies between k - 1 and L - k
// + 2 exclusive, so the arm grows to its reach and shrinks back.
void TOctopusGame::DrawArm(const TArmSegments& segments, int32_t count, int32_t position,
                           int32_t length) {
  for (int32_t k = 1; k <= count; ++k) {
    // With length 9, position 5 lights all five segments, 6 lights the first four, and 9 only the
    // root. The last segment is lit at exactly one position, the arm's Reach().
    const bool lit = k == 1 ? position > 0 : position > k - 1 && position < length - k + 2;
    SetSegment(segments[static_cast<size_t>(k - 1)], lit);
  }
}

void TOctopusGame::DrawArms() {
  // Drawing the second branch as well would overwrite the shared root. The branch not chosen is
  // not cleared, so pictures in which the arms may have changed need FillSegments(0) first.
  if (ArmPosition[0] != 0) {
    DrawArm(kArm1BranchA, 3, ArmPosition[0], kOctopusArms[0].Length);
  } else {
    DrawArm(kArm1BranchB, 4, ArmPosition[1], kOctopusArms[1].Length);
  }
  DrawArm(kArm2, 5, ArmPosition[2], kOctopusArms[2].Length);
  DrawArm(kArm3, 4, ArmPosition[3], kOctopusArms[3].Length);
  DrawArm(kArm4, 3, ArmPosition[4], kOctopusArms[4].Length);
}

// The caught diver held by arms 2 and 3.
void TOctopusGame::DrawHeld() {
  SetSegment(kArm2[0], true);
  SetSegment(kArm2[1], true);
  SetSegment(kArm2[2], false);
  SetSegment(kArm2[3], false);
  SetSegment(kArm2[4], false);
  SetSegment(kArm3[0], true);
  SetSegment(kArm3[1], true);
  SetSegment(kCaught, true);
}

void TOctopusGame::DrawStruggle(bool firstPose) {
  SetSegment(kStruggle1, firstPose);
  SetSegment(kStruggle2, !firstPose);
}

// Play shows the score, the demonstration the time.
void TOctopusGame::ShowScoreOrTime(bool play) {
  if (play) {
    ShowNumber(Score);
  } else {
    ShowTime(Hour, Minute);
  }
}

// Some states clear the picture and build it anew; the others change only a few segments and rely
// on what the state before left lit. A new or reordered state must keep to that, or old segments
// stay on.
void TOctopusGame::Render() {
  const bool play = (State >= 9 && State <= 13) || (State >= 20 && State <= 28);
  switch (State) {
    case 0:
      // Setting the clock lights every picture segment, the alarm segments included, so no
      // indicator is drawn here.
      FillSegments(1);
      ShowTime(Hour, Minute);
      break;
    case 1:
      FillSegments(0);
      DrawAlarmIndicator();
      ShowTime(Hour, Minute);
      DrawDiver();
      DrawBag();
      DrawArms();
      DrawSpare(true);
      DrawScene();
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
      DrawDiver();
      DrawBag();
      DrawArms();
      DrawScene();
      break;
    case 5:
    case 6:
      FillSegments(0);
      DrawAlarmIndicator();
      ShowNumber(Score);
      DrawGameMode();
      DrawDiver();
      DrawBag();
      DrawSpare(true);
      DrawArms();
      DrawScene();
      break;
    case 7:
    case 8:
      FillSegments(0);
      DrawAlarmIndicator();
      ShowTime(Hour, Minute);
      DrawDiver();
      DrawBag();
      DrawSpare(true);
      DrawArms();
      DrawScene();
      break;
    case 9:
    case 14:
      // No fill here: the arms have not moved since the last full picture, so redrawing over it is
      // enough.
      DrawAlarmIndicator();
      DrawDiver();
      DrawArms();
      ShowScoreOrTime(play);
      DrawScene();
      break;
    case 10:
    case 15:
      DrawDiver();
      ShowScoreOrTime(play);
      break;
    case 16:
      DrawDiver();
      DrawBag();
      ShowTime(Hour, Minute);
      break;
    case 11:
    case 17:
      DrawBag();
      DrawDiver();
      SetSegment(kStanding, false);
      SetSegment(kDelivering, true);
      ShowScoreOrTime(play);
      break;
    case 12:
    case 18:
      DrawDiver();
      SetSegment(kStanding, true);
      SetSegment(kDelivering, false);
      ShowScoreOrTime(play);
      break;
    case 13:
    case 19:
      DrawDiver();
      SetSegment(kStanding, false);
      SetSegment(kDelivering, true);
      ShowScoreOrTime(play);
      break;
    case 20:
    case 29:
      FillSegments(0);
      DrawAlarmIndicator();
      DrawDiver();
      DrawBag();
      DrawSpare(true);
      DrawArms();
      DrawScene();
      if (play) {
        DrawGameMode();
      }
      ShowScoreOrTime(play);
      break;
    case 21:
    case 30:
      // The fill removes the diver from his place, and DrawDiver is left out, because the caught
      // figure takes over from here.
      FillSegments(0);
      DrawAlarmIndicator();
      DrawSpare(true);
      DrawArms();
      DrawScene();
      DrawHeld();
      DrawStruggle(true);
      if (play) {
        DrawGameMode();
      }
      ShowScoreOrTime(play);
      break;
    case 22:
    case 24:
    case 26:
    case 31:
    case 33:
    case 35:
      DrawStruggle(false);
      ShowScoreOrTime(play);
      break;
    case 23:
    case 25:
    case 27:
    case 32:
    case 34:
    case 36:
      DrawStruggle(true);
      ShowScoreOrTime(play);
      break;
    case 28:
    case 37:
      DrawStruggle(false);
      // Misses is not yet raised at this point, so the spares appear unchanged.
      DrawSpare(true);
      ShowScoreOrTime(play);
      break;
    case 38:
    case 40:
    case 42:
      DrawAlarmIndicator();
      DrawSpare(false);
      break;
    case 39:
    case 41:
      DrawAlarmIndicator();
      DrawSpare(true);
      break;
    case 43:
      FillSegments(0);
      DrawAlarmIndicator();
      ShowNumber(Score);
      // Misses is 3 by now, so this leaves all three lives dark.
      DrawSpare(true);
      DrawGameMode();
      DrawArms();
      DrawScene();
      DrawHeld();
      DrawStruggle(!Blink);
      break;
    default:
      break;
  }
}
