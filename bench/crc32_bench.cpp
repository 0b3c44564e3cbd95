// CRC-32 throughput: ours against zlib's crc32 on the same 64 MiB, in one
// run. Prints MB/s of both and the ratio (ours / zlib; higher is better).
#include <zlib.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <random>
#include <vector>

#include "core/streams/crc32.h"

namespace {

// Fills one buffer with pseudo-random bytes from a fixed seed and runs three CRC-32 routines over
// it in equal chunks, keeping the best speed of each. Our result is set by the first measurement
// and checked by the later ones, so that one has to stay first. A difference from zlib ends the
// program with 1 before any speed is printed.
constexpr size_t kBytes = size_t{64} << 20;
// Each call covers one chunk, as the zip reader's 64 KiB flushes do.
constexpr size_t kChunk = 65536;

// run must process all kBytes once, because the rate is computed from that constant: 67.1 MB in
// 0.01 s gives about 6711 MB/s.
template <typename F>
double BestMegabytesPerSecond(F&& run) {
  double best = 0;
  for (int round = 0; round < 7; ++round) {
    const auto start = std::chrono::steady_clock::now();
    run();
    const std::chrono::duration<double> seconds = std::chrono::steady_clock::now() - start;
    best = std::max(best, static_cast<double>(kBytes) / 1e6 / seconds.count());
  }
  return best;
}

}  // namespace

int main() {
  std::vector<uint8_t> data(kBytes);
  std::mt19937_64 random(42);
  // kBytes is a multiple of 8 and of kChunk, so neither this loop nor the chunk loops have a
  // remainder to handle.
  for (size_t i = 0; i < kBytes; i += 8) {
    const uint64_t v = random();
    std::copy_n(reinterpret_cast<const uint8_t*>(&v), 8, data.data() + i);
  }

  uint32_t ours = 0;
  unsigned long theirs = 0;
  const double oursSpeed = BestMegabytesPerSecond([&] {
    // The caller supplies the initial ones and the final inversion, once for all chunks; zlib's
    // crc32 does both inside each call.
    uint32_t crc = 0xFFFFFFFFu;
    for (size_t i = 0; i < kBytes; i += kChunk) crc = Crc32Update(crc, data.data() + i, kChunk);
    ours = ~crc;
  });
  const double zlibSpeed = BestMegabytesPerSecond([&] {
    uLong crc = crc32(0, nullptr, 0);
    for (size_t i = 0; i < kBytes; i += kChunk) crc = crc32(crc, data.data() + i, kChunk);
    theirs = crc;
  });
  const double tableSpeed = BestMegabytesPerSecond([&] {
    uint32_t crc = 0xFFFFFFFFu;
    for (size_t i = 0; i < kBytes; i += kChunk) crc = Crc32UpdateBytewise(crc, data.data() + i, kChunk);
    if (~crc != ours) std::printf("bytewise CRC differs\n");
  });

  if (ours != theirs) {
    std::printf("CRC mismatch: ours %08X, zlib %08lX\n", ours, theirs);
    return 1;
  }
  std::printf("CRC-32 of 64 MiB: %08X\n", ours);
  std::printf("ours      %9.0f MB/s\n", oursSpeed);
  std::printf("zlib      %9.0f MB/s\n", zlibSpeed);
  std::printf("bytewise  %9.0f MB/s\n", tableSpeed);
  std::printf("ratio ours/zlib %.2f (bytewise/zlib %.2f)\n", oursSpeed / zlibSpeed, tableSpeed / zlibSpeed);
  return 0;
}
