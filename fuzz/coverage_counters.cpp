// Where libFuzzer's inline 8-bit counters lie. This file is built without
// coverage: inside an instrumented file, declaring the section's ends
// keeps the compiler from registering that file's counters.
#include "fuzz/coverage_counters.h"

extern "C" __attribute__((weak)) uint8_t __start___sancov_cntrs[];
extern "C" __attribute__((weak)) uint8_t __stop___sancov_cntrs[];

std::span<uint8_t> CoverageCounters() {
  uint8_t* const start = __start___sancov_cntrs;
  uint8_t* const stop = __stop___sancov_cntrs;
  if (start == nullptr || stop <= start) return {};
  return {start, static_cast<size_t>(stop - start)};
}
