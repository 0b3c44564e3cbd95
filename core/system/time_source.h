// The program's clocks: a millisecond tick count and the local time. Screens
// and the game timer read them here, so tests can run on a virtual clock.
#pragma once

#include <cstdint>

struct TLocalTime {
  int32_t Year = 0;
  int32_t Month = 1;  // 1..12
  int32_t Day = 1;    // 1..31
  int32_t Hour = 0;   // 0..23
  int32_t Minute = 0;
  int32_t Second = 0;
  int32_t MilliSecond = 0;
};

class TTimeSource {
 public:
  virtual ~TTimeSource() = default;
  // Milliseconds since an arbitrary start; never goes backwards.
  virtual uint64_t TickCount() = 0;
  virtual TLocalTime LocalTime() = 0;
};

// The machine's monotonic clock and local time.
class TSystemTimeSource final : public TTimeSource {
 public:
  uint64_t TickCount() override;
  TLocalTime LocalTime() override;
};

// Replaces the source the functions below read; nullptr restores the system
// clocks. The caller keeps the source alive while it is set.
void SetTimeSource(TTimeSource* source);
TTimeSource& CurrentTimeSource();

uint64_t GetTickCount64();
TLocalTime GetLocalTime();
