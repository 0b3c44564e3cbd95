#include "platform/short_time_slices.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <optional>
#include <string>
#include <thread>

#include <sched.h>
#include <sys/resource.h>
#include <unistd.h>

namespace {

// The calling thread's slice as the kernel shows it, where it does.
std::optional<uint64_t> ThreadSlice() {
  std::ifstream sched("/proc/thread-self/sched");
  std::string line;
  while (std::getline(sched, line)) {
    if (line.rfind("se.slice", 0) != 0) continue;
    const size_t colon = line.find(':');
    if (colon == std::string::npos) return std::nullopt;
    return std::stoull(line.substr(colon + 1));
  }
  return std::nullopt;
}

// A niced thread stays niced: the request sets every attribute, the nice
// value among them, and must put back the one it found. On its own thread,
// since nice values and slices are per thread.
TEST(ShortTimeSlicesTest, KeepsTheThreadsPolicyAndNiceValue) {
  std::thread([] {
    const pid_t self = static_cast<pid_t>(gettid());
    ASSERT_EQ(setpriority(PRIO_PROCESS, static_cast<id_t>(self), 5), 0);
    const std::optional<uint64_t> before = ThreadSlice();
    const bool taken = platform::RequestShortTimeSlices(700'000);
    EXPECT_EQ(getpriority(PRIO_PROCESS, static_cast<id_t>(self)), 5);
    EXPECT_EQ(sched_getscheduler(0), SCHED_OTHER);
    const std::optional<uint64_t> after = ThreadSlice();
    // A kernel without slices of its own takes the request and keeps its
    // default.
    if (taken && after && before && *after != *before) {
      EXPECT_EQ(*after, 700'000u);
    }
  }).join();
}

}  // namespace
