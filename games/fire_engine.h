// The fire engine: jumpers bounce along a path of 23 positions; a catcher
// moved between three places must be under them at the three landing
// points. Three falls end the game. Serves "FR27_Fire".
#pragma once

#include <array>
#include <cstdint>

#include "games/engine_base.h"
#include "games/segment_map.h"

inline constexpr int32_t kFireSegmentCount = 67;

// Time and number display: AM 2, PM 3, colon 5, leading one 4, digits
// 13..19, 20..26, 27..33.
inline constexpr TClockDisplay kFireClockDisplay = {
    .Am = 2,
    .Pm = 3,
    .Colon = 5,
    .LeadingOne = 4,
    .Digits = {{{13, 14, 15, 16, 17, 18, 19},
                {20, 21, 22, 23, 24, 25, 26},
                {27, 28, 29, 30, 31, 32, 33}}},
};

inline constexpr int32_t kFireJumperSlots = 9;
inline constexpr int32_t kFirePathEnd = 23;

// Index -> what the segment shows and where.
extern const std::array<TSegmentInfo, kFireSegmentCount> kFireSegmentMap;

// The segment that shows a jumper at path position 1..23; -1 for 0.
int32_t FireJumperSegment(int32_t position);

class TFireGame final : public TLcdGameRecords {
 public:
  static constexpr TKeyReading kKeyReading = TKeyReading::kLeftRight;

  TFireGame();

  void Reset() override;
  void Tick();
  void Render();

  // Play helpers, public for the tests.
  int32_t StepDelay() const;
  int32_t CountJumpers() const;
  static bool ClearOfStart(int32_t position) { return position < 1 || position > 3; }
  static bool ClearOfTop(int32_t position) { return position < 1 || position > 5; }
  bool CanServe() const;
  bool CanServeHigh() const;
  bool DemoCanServe() const;
  bool IsCatchAt(int32_t position) const;
  bool IsMissAt(int32_t position) const;
  static int32_t NextPosition(int32_t position);

  uint8_t Catcher = 0;                              // 0 left, 1 middle, 2 right
  std::array<int32_t, kFireJumperSlots> Jumpers{};  // 0 none, 1..23 on the path
  uint8_t FallenAt = 0;                             // 1 left, 2 middle, 3 right; 0 none
  int32_t JumperTurn = 0;                           // the jumper that may move now
  std::array<bool, 4> FlickerBits{};

 private:
  void SettingTick();
  void DemoTick();
  void StartTick();
  void RoundStartTick();
  void BackToClockTick();
  void PlayTick();
  void BounceTick();
  void FallTick();
  void MissCountedTick();
  void BonusTick();
  void GameOverTick();

  bool LeftKey();
  bool RightKey();
  bool PlayMoveKeys();

  void AdvanceTurn();
  void AdvanceJumper(int32_t jumper);
  void DemoAdvanceJumper(int32_t jumper);
  void ServeJumper(int32_t slot);
  void DemoServeJumper(int32_t slot);
  void BounceIfCaught(int32_t jumper);
  bool FallAt(int32_t jumper);
  void DrawFlickerBits();
  void ClearPath();

  void FillSegments(uint8_t value);
  void DrawGameMode();
  void DrawCatcher();
  void DrawJumpers();
  void DrawFallen(bool shown);
  void DrawMisses(bool shown);
  void DrawFlicker();
};
