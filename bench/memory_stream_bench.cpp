// Unpacking one large entry into a memory stream that grows as the decoder
// writes, against the same unpack into a stream sized beforehand: the ratio
// is what growing costs. Under an allocator that copies on every realloc
// (ASan's), growth in fixed steps made this quadratic.
//
// Usage: memory_stream_bench [MiB] (default 200). To time it under ASan,
// build this file by hand against an ASan build's library, e.g.
//   g++ -std=c++20 -O2 -fsanitize=address,undefined -I. bench/memory_stream_bench.cpp
//       build/asan/core/liborvane_core.a -lz -o build/asan/memory_stream_bench
#include <zlib.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "bench/bench_support.h"
#include "bench/raw_deflate.h"
#include "core/streams/memory_stream.h"
#include "core/zip/zip_reader.h"

namespace {

constexpr uint16_t kMethodDeflate = 8;

// Lines of numbered records: compresses about as well as a pack's text.
bench::TBytes MakeRecords(size_t size) {
  bench::TBytes out;
  out.reserve(size + 64);
  char line[64];
  for (uint32_t i = 0; out.size() < size; ++i) {
    const int n = std::snprintf(line, sizeof line, "record %u: segment %u lit at step %u\n", i,
                                i * 2654435761u % 977, i % 4099);
    out.insert(out.end(), line, line + n);
  }
  out.resize(size);
  return out;
}

// Seconds for one unpack into a new stream, presized or not; -1 on failure.
double Unpack(const bench::TBytes& packed, int64_t size, uint32_t crc, bool presize) {
  const auto t0 = std::chrono::steady_clock::now();
  TMemoryDataStream target;
  if (presize && (!target.SetSize(size) || !target.SetPosition(0))) return -1;
  bench::TSpanSource source(packed.data(), static_cast<int64_t>(packed.size()));
  const uint8_t result = DecodeZipEntry(source, 0, kMethodDeflate, static_cast<int64_t>(packed.size()),
                                        size, crc, target);
  const auto t1 = std::chrono::steady_clock::now();
  if (result != kDecodeOk || target.Size() != size) return -1;
  return bench::Seconds(t1 - t0);
}

}  // namespace

int main(int argc, char** argv) {
  const long mib = argc > 1 ? std::strtol(argv[1], nullptr, 10) : 200;
  if (mib <= 0 || mib > 256) {
    std::printf("size must be 1..256 MiB\n");
    return 1;
  }
  const bench::TBytes data = MakeRecords(static_cast<size_t>(mib) << 20);
  const bench::TBytes packed = bench::RawDeflate(data, 1);
  const auto crc = static_cast<uint32_t>(crc32(0, data.data(), static_cast<uInt>(data.size())));
  const auto size = static_cast<int64_t>(data.size());

  double grown = 1e30, presized = 1e30;
  for (int round = 0; round < 3; ++round) {
    const double a = Unpack(packed, size, crc, false);
    const double b = Unpack(packed, size, crc, true);
    if (a < 0 || b < 0) {
      std::printf("unpacking FAILED\n");
      return 1;
    }
    grown = std::min(grown, a);
    presized = std::min(presized, b);
  }
  std::printf("%ld MiB Deflate entry (%.1f MB packed), best of 3 interleaved runs:\n", mib,
              static_cast<double>(packed.size()) / 1e6);
  std::printf("growing stream %8.3f s   presized stream %8.3f s   ratio %.2f\n", grown, presized,
              presized / grown);
  return 0;
}
