// The program's random source: range, reproducibility and replacement.
#include "core/system/random_source.h"

#include <array>
#include <cstdint>
#include <limits>

#include <gtest/gtest.h>

#include "core/system/time_source.h"
#include "tests/support/scripted_random.h"
#include "tests/support/virtual_clock.h"

TEST(RandomSource, StaysInRangeAndGivesZeroForEmptyRanges) {
  TMersenneRandom random(1);
  // The bounds run from 1, where 0 is the one legal value, up to the largest int32_t.
  for (const int32_t n : {1, 2, 3, 4, 5, 7, 1000, std::numeric_limits<int32_t>::max()}) {
    for (int32_t i = 0; i < 2000; ++i) {
      const int32_t value = random.Next(n);
      ASSERT_GE(value, 0);
      ASSERT_LT(value, n);
    }
  }
  EXPECT_EQ(random.Next(0), 0);
  EXPECT_EQ(random.Next(-5), 0);
}

TEST(RandomSource, SameSeedGivesTheSameDrawsOnEveryLibrary) {
  // The generator's output is fixed by the standard and the mapping is ours,
  // so these values hold everywhere.
  TMersenneRandom random(5489u);
  std::array<int32_t, 8> draws{};
  for (int32_t& draw : draws) {
    draw = random.Next(4);
  }
  EXPECT_EQ(draws, (std::array<int32_t, 8>{3, 0, 3, 3, 0, 3, 3, 0}));
  TMersenneRandom again(5489u);
  EXPECT_EQ(again.Next(4), 3);
}

TEST(RandomSource, IsUniform) {
  TMersenneRandom random(42);
  std::array<int32_t, 6> counts{};
  for (int32_t i = 0; i < 60000; ++i) {
    ++counts[static_cast<size_t>(random.Next(6))];
  }
  for (const int32_t count : counts) {
    // The expected count is 10000 with a standard deviation of about 91, so 400 is over four
    // deviations. The fixed seed makes the outcome repeatable.
    EXPECT_NEAR(count, 10000, 400);
  }
}

TEST(RandomSource, RandomDrawsFromTheInstalledSource) {
  {
    // The script replaces the source while the object lives, so the braces decide when the
    // program's generator returns. Expect(4, 2) answers a draw below 4 with 2.
    TScriptedRandom scripted;
    scripted.Expect(4, 2).Expect(9, 8);
    EXPECT_EQ(Random(4), 2);
    EXPECT_EQ(Random(9), 8);
  }
  // Back on the program's own generator.
  SeedRandom(5489u);
  EXPECT_EQ(Random(4), 3);
  const int32_t value = Random(10);
  EXPECT_TRUE(value >= 0 && value < 10);
}

TEST(TimeSource, VirtualClockReplacesTheSystemClocks) {
  const TLocalTime before = GetLocalTime();
  EXPECT_TRUE(before.Hour >= 0 && before.Hour <= 23);
  EXPECT_TRUE(before.Month >= 1 && before.Month <= 12);
  {
    // The clock also works by scope: the reads after the brace use the system again.
    TVirtualClock clock;
    clock.Advance(1234);
    clock.SetLocalTime({2026, 12, 31, 23, 59, 58, 500});
    EXPECT_EQ(GetTickCount64(), 1234u);
    EXPECT_EQ(GetLocalTime().Minute, 59);
  }
  const uint64_t first = GetTickCount64();
  // Two calls may fall in the same tick, so equal values are allowed.
  EXPECT_GE(GetTickCount64(), first);
}
