// Random sources for tests. TScriptedRandom hands out queued values and
// checks the argument of every draw, so a test pins both where an engine
// draws and what it asks for. TCheckedRandom draws from a seeded generator
// and checks only the arguments. Both install themselves as the program's
// source for their lifetime.
#pragma once

#include <cstdint>
#include <deque>
#include <optional>
#include <vector>

#include "core/system/random_source.h"

class TScriptedRandom final : public TRandomSource {
 public:
  TScriptedRandom();
  ~TScriptedRandom() override;
  TScriptedRandom(const TScriptedRandom&) = delete;
  TScriptedRandom& operator=(const TScriptedRandom&) = delete;

  // The next draw must be Random(n); it gives value.
  TScriptedRandom& Expect(int32_t n, int32_t value, int32_t times = 1);
  // Once the queue is spent, every draw must be Random(n) and gives value.
  TScriptedRandom& Otherwise(int32_t n, int32_t value);
  // Without a fallback, a draw with an empty queue fails the test.
  void ClearFallback() { fallback_.reset(); }

  int32_t Next(int32_t n) override;

  // Every argument asked for so far (recording allocates: tests that count
  // allocations use TCheckedRandom).
  const std::vector<int32_t>& Calls() const { return calls_; }
  size_t Pending() const { return queue_.size(); }

 private:
  struct TDraw {
    int32_t N;
    int32_t Value;
  };
  std::deque<TDraw> queue_;
  std::optional<TDraw> fallback_;
  std::vector<int32_t> calls_;
};

class TCheckedRandom final : public TRandomSource {
 public:
  TCheckedRandom(uint32_t seed, std::vector<int32_t> allowedArguments);
  ~TCheckedRandom() override;
  TCheckedRandom(const TCheckedRandom&) = delete;
  TCheckedRandom& operator=(const TCheckedRandom&) = delete;

  int32_t Next(int32_t n) override;
  int64_t Draws() const { return draws_; }

 private:
  TMersenneRandom generator_;
  std::vector<int32_t> allowed_;
  int64_t draws_ = 0;
};
