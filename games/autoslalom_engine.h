// The autoslalom engine: a car dodges obstacles that come down three lanes
// over six rows; every obstacle passed beside the car scores, one in the
// car's lane is a crash, and three crashes end the game. The clock shows
// 24-hour time. Serves "IM23_Autoslalom", whose automatic player is here too.
#pragma once

#include <array>
#include <cstdint>

#include "games/autoplay_memory.h"
#include "games/engine_base.h"
#include "games/game_types.h"
#include "games/segment_map.h"

inline constexpr int32_t kAutoslalomSegmentCount = 70;

// Colon 16, digits 17..23, 24..30, 31..37; the leading digit is drawn by the
// engine itself (segments 15, 68 and 69), so there is no AM, PM or one.
inline constexpr TClockDisplay kAutoslalomClockDisplay = {
    .Colon = 16,
    .Digits = {{{17, 18, 19, 20, 21, 22, 23},
                {24, 25, 26, 27, 28, 29, 30},
                {31, 32, 33, 34, 35, 36, 37}}},
};

// The leading digit's parts: 15 and 68 show a 2, 68 and 69 a 1.
inline constexpr int16_t kAutoslalomLeadingTwo = 15;
inline constexpr int16_t kAutoslalomLeadingBoth = 68;
inline constexpr int16_t kAutoslalomLeadingOne = 69;

inline constexpr int32_t kAutoslalomRows = 6;
inline constexpr uint8_t kAutoslalomRowMask = 0x3F;
inline constexpr uint8_t kAutoslalomNearRow = 0x20;  // row 5, beside the car

// Index -> what the segment shows and where.
extern const std::array<TSegmentInfo, kAutoslalomSegmentCount> kAutoslalomSegmentMap;

class TAutoslalomGame final : public TLcdGameRecords {
 public:
  static constexpr TKeyReading kKeyReading = TKeyReading::kAutoslalom;

  TAutoslalomGame();

  void Reset() override;
  void Tick();
  void Render();

  // ms of one drive step; the automatic player reads it too.
  int32_t StepDelay() const;

  // The row rules, public for the tests; each draws exactly what it says.
  void ShiftPlayLane(int32_t lane);
  void ShiftDemoLane(int32_t lane);
  void ClearFullRow();
  void ShiftPosts(int32_t row);
  void ShiftScenery();

  // 24-hour time and numbers up to 2999 with the engine's leading digit.
  void ShowTime(int32_t hour, int32_t minute);
  void ShowNumber(int32_t value);
  void BlankDigits();

  uint8_t Lane = 2;  // 0 left .. 2 right
  // Bit k: something in row k (0 far, 5 beside the car).
  std::array<uint8_t, 3> LaneRows{};
  std::array<uint8_t, 2> PostRows{};
  uint8_t SceneryRows = 0;
  int32_t SpeedLevel = 0;  // 0..15, shown as 1..16

  // Set by the play-lane shift of the running drive step.
  bool Crashed = false;
  bool Passed = false;

 private:
  void SettingTick();
  void DemoTick();
  void SpeedChoiceTick();
  void StartTick();
  void DriveTick();
  void NewCarTick();
  void CountdownTick();
  void GoTick();
  void PassedTick();
  void CrashTick();
  void GameOverBeginsTick();
  void BonusTick();
  void GameOverTick();
  void DemoRestartTick();

  bool GameKey(bool held, int32_t gameB);
  bool IdleKeys();
  bool UpLeftKey();
  bool UpRightKey();
  bool SteerKey(bool held, bool& latch, TKeyHand hand);
  void AllDirectionKeys();
  bool DriveDirectionKeys();

  void ClearRoad();
  void DrawCar();
  void DrawLanes();
  void DrawPosts();
  void DrawScenery();
  void DrawGameMode();
  void FillSegments(uint8_t value);
};

// The key a decision presses for the obstacles in row 5 and the car's lane:
// Down-Left, Down-Right or none.
TGameKeys AutoslalomDecision(const std::array<uint8_t, 3>& laneRows, uint8_t lane);
// One call of the automatic player: the keys it holds in this step.
TGameKeys AutoslalomAutoplay(const TAutoslalomGame& game, TAutoplayMemory& memory);
