// The program's one source of pseudo-random numbers. Engines and screens call
// Random(n); tests put a scripted source in its place.
#pragma once

#include <cstdint>
#include <random>

class TRandomSource {
 public:
  virtual ~TRandomSource() = default;
  // A uniformly distributed integer 0..n-1; 0 when n is 0 or negative.
  virtual int32_t Next(int32_t n) = 0;
};

// Mersenne Twister with our own unbiased mapping to 0..n-1, so that a seed
// gives the same draws with every standard library.
class TMersenneRandom final : public TRandomSource {
 public:
  explicit TMersenneRandom(uint32_t seed) : generator_(seed) {}
  int32_t Next(int32_t n) override;
  void Seed(uint32_t seed) { generator_.seed(seed); }

 private:
  std::mt19937 generator_;
};

// Seeds the program's own generator; start-up calls it once.
void SeedRandom(uint32_t seed);
// Replaces the source that Random draws from; nullptr restores the program's
// own generator. The caller keeps the source alive while it is set.
void SetRandomSource(TRandomSource* source);
TRandomSource& CurrentRandomSource();

// A uniform integer 0..n-1 from the current source.
int32_t Random(int32_t n);
