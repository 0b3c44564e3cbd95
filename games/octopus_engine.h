// The octopus engine: a diver walks from the boat to the treasure and back
// while four octopus arms, the first with two branches, reach out at random;
// an arm fully out at the diver's place catches him. Three catches end the
// game. Serves "OC22_Octopus" and "IM03_MysteriesOfTheOcean".
#pragma once

#include <array>
#include <cstdint>

#include "games/engine_base.h"
#include "games/segment_map.h"

inline constexpr int32_t kOctopusSegmentCount = 69;

// Time and number display: AM 0, PM 1, colon 24, leading one 2, digits
// 3..9, 10..16, 17..23.
inline constexpr TClockDisplay kOctopusClockDisplay = {
    .Am = 0,
    .Pm = 1,
    .Colon = 24,
    .LeadingOne = 2,
    .Digits = {{{3, 4, 5, 6, 7, 8, 9}, {10, 11, 12, 13, 14, 15, 16}, {17, 18, 19, 20, 21, 22, 23}}},
};

inline constexpr int32_t kOctopusArmEntries = 5;
inline constexpr int32_t kOctopusTreasurePlace = 5;

// One arm entry: its length L (positions run 0..L, then back to 0), the
// diver's place it catches at, and the value of ArmTurn that lets it move.
struct TOctopusArm {
  int32_t Length;
  int32_t CatchPlace;
  int32_t Turn;
  // Fully out at this position.
  constexpr int32_t Reach() const { return Length / 2 + 1; }
};

// Entries 0 and 1 are the two branches of arm 1, then arms 2, 3 and 4.
inline constexpr std::array<TOctopusArm, kOctopusArmEntries> kOctopusArms = {{
    {5, 1, 0},
    {7, 2, 1},
    {9, 3, 2},
    {7, 4, 3},
    {5, 5, 4},
}};

// Index -> what the segment shows and where.
extern const std::array<TSegmentInfo, kOctopusSegmentCount> kOctopusSegmentMap;

class TOctopusGame final : public TLcdGameRecords {
 public:
  static constexpr TKeyReading kKeyReading = TKeyReading::kLeftRight;

  TOctopusGame();

  void Reset() override;
  void Tick();
  void Render();

  int32_t StepDelay() const;

  int32_t DiverPosition = 0;  // 0 in the boat, 5 at the treasure
  int32_t BoatSteps = 0;      // play steps before a diver in the boat is pushed out
  bool Carrying = false;
  std::array<int32_t, kOctopusArmEntries> ArmPosition{};
  bool Blink = false;
  int32_t ArmTurn = 0;       // the arm entry that may move now
  int32_t GrabCooldown = 0;  // play steps before the next grab

 private:
  void SettingTick();
  void DemoTick();
  void StartTick();
  void PlayTick();
  void NewDiverTick();
  void DemoRestartTick();
  void DemoAfterCatchTick();
  void GrabTick();
  void GrabScoresTick();
  void DeliveryTick();
  void DeliveryScoresTick();
  void DemoGrabTick();
  void DemoDeliveryTick();
  void CaughtTick();
  void CatchAnimationTick();
  void CatchEndTick();
  void DemoCatchTick();
  void DemoCatchEndTick();
  void BonusTick();
  void GameOverTick();

  bool LeftKey();
  bool RightKey();

  bool ArmStep(int32_t entry, bool demo);
  bool ExamineArms(bool demo);
  void RetractArms() { ArmPosition = {}; }
  void EndScoring(bool bonus);

  void FillSegments(uint8_t value);
  void DrawGameMode();
  void DrawScene();
  void DrawDiver();
  void DrawBag();
  void DrawSpare(bool shown);
  void DrawArm(const std::array<int16_t, 5>& segments, int32_t count, int32_t position,
               int32_t length);
  void DrawArms();
  void DrawHeld();
  void DrawStruggle(bool firstPose);
  void ShowScoreOrTime(bool play);
};
