// The arithmetics engine: four numbers from 0 to 999 stand in the corners,
// and the player picks the largest with the button of its corner. A wrong
// pick is a miss, three misses end the game; Game B starts one. The clock
// has four full digits. Serves "IM50_MerryArithmetics".
#pragma once

#include <array>
#include <cstdint>

#include "games/engine_base.h"
#include "games/segment_map.h"

inline constexpr int32_t kArithmeticsSegmentCount = 149;

// The clock and score: AM 0, PM 1, colon 31 and four digits.
struct TArithmeticsDisplay {
  int16_t Am;
  int16_t Pm;
  int16_t Colon;
  std::array<TDigitCells, 4> Digits;
};

inline constexpr TArithmeticsDisplay kArithmeticsDisplay = {
    .Am = 0,
    .Pm = 1,
    .Colon = 31,
    .Digits = {{{3, 4, 5, 6, 7, 8, 9},
                {10, 11, 12, 13, 14, 15, 16},
                {17, 18, 19, 20, 21, 22, 23},
                {24, 25, 26, 27, 28, 29, 30}}},
};

// The three digits (hundreds, tens, units) of each corner number and the
// first of its five-segment group, by number 1..4 (index 0..3).
struct TCornerNumber {
  std::array<TDigitCells, 3> Digits;
  int16_t Group;
};

inline constexpr std::array<TCornerNumber, 4> kArithmeticsNumbers = {{
    {{{{50, 51, 52, 53, 54, 55, 56}, {57, 58, 59, 60, 61, 62, 63}, {64, 65, 66, 67, 68, 69, 70}}},
     45},
    {{{{71, 72, 73, 74, 75, 76, 77}, {78, 79, 80, 81, 82, 83, 84}, {85, 86, 87, 88, 89, 90, 91}}},
     92},
    {{{{102, 103, 104, 105, 106, 107, 108},
       {109, 110, 111, 112, 113, 114, 115},
       {116, 117, 118, 119, 120, 121, 122}}},
     97},
    {{{{123, 124, 125, 126, 127, 128, 129},
       {130, 131, 132, 133, 134, 135, 136},
       {137, 138, 139, 140, 141, 142, 143}}},
     144},
}};

// Index -> what the segment shows and where.
extern const std::array<TSegmentInfo, kArithmeticsSegmentCount> kArithmeticsSegmentMap;

class TArithmeticsGame final : public TLcdGameRecords {
 public:
  static constexpr TKeyReading kKeyReading = TKeyReading::kDiagonal;

  TArithmeticsGame();

  void Reset() override;
  void Tick();
  void Render();

  int32_t StepDelay() const;

  // Twelve-hour time over four digits, the hour's tens blank below 10.
  void ShowTime(int32_t hour, int32_t minute);
  // Up to four digits without leading zeros.
  void ShowNumber(int32_t value);

  uint8_t Choice = 1;  // 0 none, 1 upper left, 2 upper right, 3 lower left, 4 lower right
  std::array<int32_t, 4> Numbers{};  // numbers 1..4 of the question
  // Stepped by a held Game A through 0..5; no rule of the game reads it.
  int32_t GameASelector = 0;

 private:
  void SettingTick();
  void DemoTick();
  void StartTick();
  void QuestionTick();
  void DemoRestartTick();
  void AnswerTick();
  void RightTick();
  void WrongTick();
  void GameOverTick();

  bool GameAKey();
  bool IdleKeys();
  bool CornerKey(bool held, bool& latch, TKeyHand hand, uint8_t corner);
  void AllCornerKeys();
  bool ChoiceKeys();
  bool IsRightAnswer() const;

  void FillSegments(uint8_t value);
  void DrawMarker();
  void DrawMisses();
  void DrawNumbers();
};
