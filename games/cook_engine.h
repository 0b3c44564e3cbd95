// The cook engine: a cook moves between four places and tosses the food
// items that land in his pan; an item that lands where he is not drops to
// the floor, and three drops end the game. Game A plays three items, Game B
// four. Serves "IM04_MerryCook", whose automatic player is here too.
#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>

#include "games/autoplay_memory.h"
#include "games/engine_base.h"
#include "games/game_types.h"
#include "games/segment_map.h"

inline constexpr int32_t kCookSegmentCount = 73;

// Time and number display: AM 2, PM 3, colon 9, hour tens 8, digits 31..37,
// 38..44, 45..51.
inline constexpr TClockDisplay kCookClockDisplay = {
    .Am = 2,
    .Pm = 3,
    .Colon = 9,
    .LeadingOne = 8,
    .Digits = {{{31, 32, 33, 34, 35, 36, 37},
                {38, 39, 40, 41, 42, 43, 44},
                {45, 46, 47, 48, 49, 50, 51}}},
};

inline constexpr int32_t kCookAbsent = -1;  // FoodHeight of an item not in play
inline constexpr int32_t kCookInPan = 0;

// Index -> what the segment shows and where.
extern const std::array<TSegmentInfo, kCookSegmentCount> kCookSegmentMap;

// The item (0-based) whose turn a ServeIndex gives: items 1, 3, 2, 4.
inline constexpr std::array<int32_t, 4> kCookTurnItem = {0, 2, 1, 3};

class TCookGame final : public TLcdGameRecords {
 public:
  static constexpr TKeyReading kKeyReading = TKeyReading::kLeftRight;

  TCookGame();

  void Reset() override;
  void Tick();
  void Render();

  int32_t StepDelay() const;

  // The item under the cook is in his pan.
  bool TossDue() const { return FoodHeight[CookPosition] == kCookInPan; }

  uint8_t CookPosition = 0;  // 0..3; place k lies under item k + 1
  // Index k is item k + 1: -1 absent, 0 in the pan, 1..7 on the arc.
  std::array<int32_t, 4> FoodHeight{};
  bool Hold = false;  // item 1 is held at place 6
  int32_t HoldTimer = 0;
  // Bit 0: a demonstration just began; bit k: item k was dropped; 32 once
  // all four were.
  int32_t DemoDrops = 0;
  int32_t ServeIndex = 0;  // whose turn it is, see kCookTurnItem

 private:
  void SettingTick();
  void DemoTick();
  void StartTick();
  void AfterMissTick();
  void ThrowTick();
  void DemoRestartTick();
  void DemoThrowTick();
  void PlayTick();
  void TossTick();
  void DemoTossTick();
  void DropTick();
  void MissCountedTick();
  void BonusTick();
  void GameOverTick();

  bool LeftKey();
  bool RightKey();

  // One item's part of a play or demonstration step; true when it dropped.
  bool FoodStep(int32_t item, bool turn);
  void DemoCookMove();

  void FillSegments(uint8_t value);
  void DrawGameMode();
  void DrawHold();
  void DrawCook();
  void DrawPan();
  void DrawRaisedPan();
  void DrawFood();
  void DrawMisses(bool shown);
  void DrawFloor(int16_t lit);
  void DrawStart();
  void LightSegments(std::initializer_list<int16_t> segments);
};

// The automatic player's value of item k (0-based) for its place and turn.
int32_t CookAutoplayValue(const TCookGame& game, int32_t item);
// One call of the automatic player: the keys it holds in this step.
TGameKeys CookAutoplay(const TCookGame& game, TAutoplayMemory& memory);
