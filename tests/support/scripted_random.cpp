// Random sources for tests.
#include "tests/support/scripted_random.h"

#include <algorithm>
#include <utility>

#include <gtest/gtest.h>

TScriptedRandom::TScriptedRandom() {
  SetRandomSource(this);
}

TScriptedRandom::~TScriptedRandom() {
  // The program must stop drawing from this object before its members are destroyed. A script that
  // was not played to its end then fails the test.
  SetRandomSource(nullptr);
  EXPECT_TRUE(queue_.empty()) << queue_.size() << " scripted draws were not made";
}

TScriptedRandom& TScriptedRandom::Expect(int32_t n, int32_t value, int32_t times) {
  // Expect(6, 2, 3) queues the draw {6, 2} three times; a times of 0 or less queues nothing.
  for (int32_t i = 0; i < times; ++i) {
    queue_.push_back({n, value});
  }
  return *this;
}

TScriptedRandom& TScriptedRandom::Otherwise(int32_t n, int32_t value) {
  fallback_ = TDraw{n, value};
  return *this;
}

int32_t TScriptedRandom::Next(int32_t n) {
  // Recorded before the queue is looked at, so calls_.size() is this draw's own number, counted
  // from 1, in the messages below.
  calls_.push_back(n);
  TDraw draw{};
  if (!queue_.empty()) {
    draw = queue_.front();
    queue_.pop_front();
  } else if (fallback_) {
    draw = *fallback_;
  } else {
    ADD_FAILURE() << "unexpected draw Random(" << n << ") after " << calls_.size() - 1 << " draws";
    return 0;
  }
  // A wrong argument fails the test but does not stop it: the scripted value is used up and
  // returned all the same.
  EXPECT_EQ(draw.N, n) << "draw number " << calls_.size() << " asked for the wrong range";
  return draw.Value;
}

TCheckedRandom::TCheckedRandom(uint32_t seed, std::vector<int32_t> allowedArguments)
    : generator_(seed), allowed_(std::move(allowedArguments)) {
  SetRandomSource(this);
}

TCheckedRandom::~TCheckedRandom() {
  SetRandomSource(nullptr);
}

int32_t TCheckedRandom::Next(int32_t n) {
  ++draws_;
  EXPECT_NE(std::find(allowed_.begin(), allowed_.end(), n), allowed_.end())
      << "unexpected argument Random(" << n << ")";
  return generator_.Next(n);
}
