// The egg engine: a catcher at one of four corners catches eggs rolling down
// four chutes; misses count in halves and six half misses end the game.
// Serves "EG26_Egg", "IM02_JustYouWait" and "IM50_SpaceFlight".
#pragma once

#include <array>
#include <cstdint>

#include "games/engine_base.h"
#include "games/segment_map.h"

inline constexpr int32_t kEggSegmentCount = 74;

// Time and number display: AM 0, PM 44, colon 20, leading one 43, digits
// 46..52, 53..59, 60..66.
inline constexpr TClockDisplay kEggClockDisplay = {
    .Am = 0,
    .Pm = 44,
    .Colon = 20,
    .LeadingOne = 43,
    .Digits = {{{46, 47, 48, 49, 50, 51, 52},
                {53, 54, 55, 56, 57, 58, 59},
                {60, 61, 62, 63, 64, 65, 66}}},
};

// Index -> what the segment shows and where.
extern const std::array<TSegmentInfo, kEggSegmentCount> kEggSegmentMap;

// The egg modules' miss timing in ms: [0] fallen egg before the animation
// (half-miss figure shown), [1] fallen egg before a full miss is counted,
// [2]..[5] the four animation frames, [6] pause after a counted miss.
using TMissTiming = std::array<int32_t, 7>;

class TEggGame final : public TLcdGameRecords {
 public:
  static constexpr TKeyReading kKeyReading = TKeyReading::kDiagonal;

  TEggGame();

  void Reset() override;
  void Tick();
  void Render();

  // Play helpers, public for the tests.
  int32_t StepDelay() const;
  int32_t EggLimit() const;
  int32_t CountChuteEggs(int32_t chute) const;
  int32_t CountEggs() const;
  bool BelowEggLimit() const { return CountEggs() < EggLimit(); }
  int32_t CountBusyChutes() const;

  uint8_t Catcher = 0;              // 0 upper left, 1 upper right, 2 lower left, 3 lower right
  std::array<uint8_t, 4> Chutes{};  // bit k: an egg at position k + 1
  uint8_t EmptyChuteSelector = 0;   // Game A: chute 3 - selector gets no eggs
  bool HalfMissFlag = true;         // the half-miss figure is shown
  int32_t HalfMissTimer = 5000;     // ms to the next toggle of the figure
  bool MissSide = true;             // last miss: true left, false right
  int32_t DemoMissLeft = 0;         // demonstration miss animation frame, 0 none
  int32_t DemoMissRight = 0;
  bool MissBlink = false;    // toggled at every play step
  int32_t ChuteTurn = 0;     // the chute whose eggs may move now
  TMissTiming MissTiming{};  // set by the module's Create

 private:
  void ClockStateTick();
  void DemoTick();
  void StartTick();
  void NewRoundTick();
  void BackToClockTick();
  void PlayTick();
  void CaughtTick();
  void MissedTick();
  void MissAnimationTick();
  void MissCountedTick();
  void BonusTick();
  void GameOverTick();

  bool UpLeftKey();
  bool UpRightKey();
  bool DownLeftKey();
  bool DownRightKey();
  bool CornerKey(bool held, bool& latch, TKeyHand hand, uint8_t corner);
  bool PlayDirectionKeys();

  void AdvanceTurn();
  bool AdvanceChute(int32_t chute);
  bool ServeChute(int32_t chute);
  bool DropEgg(int32_t chute);
  void DemoAdvanceChute(int32_t chute);
  bool DemoServeChute(int32_t chute);
  void EmptyChutes() { Chutes = {}; }

  void FillSegments(uint8_t value);
  void DrawGameMode();
  void DrawChutes();
  void DrawCatcher();
  void DrawMisses(bool shown);
  void DrawHalfMissFigure();
  void DrawDemoMissLeft(int32_t frame);
  void DrawDemoMissRight(int32_t frame);
  void DrawMissSide(bool fallenEgg, int32_t frame);
};
