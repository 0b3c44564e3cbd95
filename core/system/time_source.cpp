// The program's clocks, replaceable for tests.
#include "core/system/time_source.h"

#include <chrono>
#include <ctime>

namespace {

TTimeSource* currentSource = nullptr;

TSystemTimeSource& SystemSource() {
  // Built on the first call, so it is ready even for a static initialiser elsewhere that asks for
  // the time.
  static TSystemTimeSource source;
  return source;
}

}  // namespace

uint64_t TSystemTimeSource::TickCount() {
  const auto now = std::chrono::steady_clock::now().time_since_epoch();
  return static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(now).count());
}

TLocalTime TSystemTimeSource::LocalTime() {
  // One clock reading supplies both the calendar fields and the milliseconds, so they describe the
  // same instant.
  const auto now = std::chrono::system_clock::now();
  const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
  std::tm parts{};
  TLocalTime result;
  if (localtime_r(&seconds, &parts) == nullptr) {
    // The caller gets the defaults, year 0 and 1 January at midnight, rather than an error.
    return result;
  }
  const auto sinceEpoch = now.time_since_epoch();
  const auto millis =
      std::chrono::duration_cast<std::chrono::milliseconds>(sinceEpoch).count() % 1000;
  // tm_year counts from 1900 and tm_mon from 0, so 124 and 0 become 2024 and 1.
  result.Year = parts.tm_year + 1900;
  result.Month = parts.tm_mon + 1;
  result.Day = parts.tm_mday;
  result.Hour = parts.tm_hour;
  result.Minute = parts.tm_min;
  // A leap second shows as the last second of its minute.
  result.Second = parts.tm_sec > 59 ? 59 : parts.tm_sec;
  // Before the epoch the remainder can be negative; adding 1000 keeps the field in 0..999, as -250
  // becomes 750.
  result.MilliSecond = static_cast<int32_t>(millis < 0 ? millis + 1000 : millis);
  return result;
}

void SetTimeSource(TTimeSource* source) {
  currentSource = source;
}

TTimeSource& CurrentTimeSource() {
  return currentSource != nullptr ? *currentSource : SystemSource();
}

uint64_t GetTickCount64() {
  return CurrentTimeSource().TickCount();
}

TLocalTime GetLocalTime() {
  return CurrentTimeSource().LocalTime();
}
