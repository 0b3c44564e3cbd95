// The program's random source: one generator, replaceable for tests.
#include "core/system/random_source.h"

namespace {

// The generator is made on first use, not in a static initialiser.
TMersenneRandom& OwnGenerator() {
  static TMersenneRandom generator(5489u);
  return generator;
}

TRandomSource* currentSource = nullptr;

}  // namespace

int32_t TMersenneRandom::Next(int32_t n) {
  if (n <= 0) {
    return 0;
  }
  // Multiply-and-shift with rejection of the few values that would bias the
  // result: exact, and one draw per call in all but rare cases.
  const auto range = static_cast<uint32_t>(n);
  uint64_t product = static_cast<uint64_t>(generator_()) * range;
  auto low = static_cast<uint32_t>(product);
  if (low < range) {
    const uint32_t threshold = (0u - range) % range;
    while (low < threshold) {
      product = static_cast<uint64_t>(generator_()) * range;
      low = static_cast<uint32_t>(product);
    }
  }
  return static_cast<int32_t>(product >> 32);
}

void SeedRandom(uint32_t seed) {
  OwnGenerator().Seed(seed);
}

void SetRandomSource(TRandomSource* source) {
  currentSource = source;
}

TRandomSource& CurrentRandomSource() {
  return currentSource != nullptr ? *currentSource : OwnGenerator();
}

int32_t Random(int32_t n) {
  return CurrentRandomSource().Next(n);
}
