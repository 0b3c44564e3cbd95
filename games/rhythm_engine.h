// The rhythm clock: a clock with an alarm and no game. Serves "CE01_Rhythm".
#pragma once

#include <array>
#include <cstdint>

#include "games/engine_base.h"
#include "games/segment_map.h"

inline constexpr int32_t kRhythmSegmentCount = 26;

// Time display: AM 0, PM 4, colon 2, leading one 3, digits 5..11, 12..18,
// 19..25.
inline constexpr TClockDisplay kRhythmClockDisplay = {
    .Am = 0,
    .Pm = 4,
    .Colon = 2,
    .LeadingOne = 3,
    .Digits = {{{5, 6, 7, 8, 9, 10, 11},
                {12, 13, 14, 15, 16, 17, 18},
                {19, 20, 21, 22, 23, 24, 25}}},
};

// Index -> what the segment shows and where.
extern const std::array<TSegmentInfo, kRhythmSegmentCount> kRhythmSegmentMap;

class TRhythmClock final : public TLcdGameRecords {
 public:
  static constexpr TKeyReading kKeyReading = TKeyReading::kClockOnly;

  TRhythmClock();

  void Reset() override;
  void Tick();
  void Render();

 private:
  void SettingTick();
  void RunningTick();
  void TimeReleasedTick();

  bool ClockKeys();
  bool LeftKey();
  bool RightKey();
};
