// Deflate decoding speed, ours against zlib's inflate and libdeflate on the
// same streams in the same run. Ours is timed twice: as a pack entry is
// decoded (a refillable input, a 64 KiB window flushed to a target stream)
// and into one flat buffer. A ratio is the reference's time over ours: above
// 1 ours is faster. The goal: on every level the entry row at least 1.4 of
// zlib and the flat row at least 0.8 of libdeflate. The corpus mixes program
// binaries, text and pictures: system files read at run time where they
// exist, generated data otherwise.
//
// Usage: deflate_bench [repetitions]
#include <libdeflate.h>
#include <zlib.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "bench/bench_support.h"
#include "bench/raw_deflate.h"
#include "core/zip/deflate.h"

namespace {

using namespace bench;

// Files below `dir` whose name passes `wanted`, in name order, up to `budget`
// bytes in all.
std::vector<TBytes> SystemFiles(const char* dir, bool (*wanted)(const std::filesystem::path&), size_t budget) {
  const std::vector<std::filesystem::path> paths = SystemFilePaths(dir, wanted);
  std::vector<TBytes> files;
  size_t total = 0;
  for (const auto& path : paths) {
    if (total >= budget) break;
    TBytes bytes = ReadFile(path, 1 << 20);
    if (bytes.size() < 4096) continue;
    total += bytes.size();
    files.push_back(std::move(bytes));
  }
  return files;
}

TBytes GeneratedText(size_t size, uint32_t seed) {
  static const char* const kWords[] = {"int",    "return", "const", "static", "struct", "void", "if",
                                       "else",   "for",    "while", "(",      ")",      ";\n", "{\n",
                                       "}\n",    "size",   "data",  "buffer", "count",  "  "};
  std::mt19937 rng(seed);
  TBytes out;
  while (out.size() < size) {
    const char* word = kWords[rng() % 20];
    out.insert(out.end(), word, word + std::strlen(word));
    out.push_back(' ');
  }
  out.resize(size);
  return out;
}

// A 24-bit picture like the game's device and segment sheets: flat areas,
// outlines, gradients and some noise.
TBytes GeneratedPicture(size_t width, size_t height, uint32_t seed) {
  std::mt19937 rng(seed);
  TBytes out;
  out.reserve(width * height * 3);
  for (size_t y = 0; y < height; ++y) {
    for (size_t x = 0; x < width; ++x) {
      const size_t cell = (x / 48) + (y / 40) * 7;
      uint8_t b = 0xFF, g = 0xFF, r = 0xFF;
      if (cell % 4 == 1) {
        b = static_cast<uint8_t>(x * 255 / width);
        g = static_cast<uint8_t>(y * 255 / height);
        r = static_cast<uint8_t>(128 + (rng() % 8));
      } else if (cell % 4 == 2 && ((x % 48) < 3 || (y % 40) < 3)) {
        b = g = r = 0;
      } else if (cell % 4 == 3) {
        const uint8_t v = static_cast<uint8_t>(rng());
        b = static_cast<uint8_t>(v & 0xF0);
        g = static_cast<uint8_t>(v << 4);
        r = static_cast<uint8_t>(x ^ y);
      }
      out.push_back(b);
      out.push_back(g);
      out.push_back(r);
    }
  }
  return out;
}

// As the zip reader drives it: the output limit is the entry's size.
bool OursEntryDecode(const TEntry& entry, TBytes& out) {
  TSpanSource source(entry.packed.data(), static_cast<int64_t>(entry.packed.size()));
  TBufferSink sink(out);
  TDeflateInput input{};
  bool ok = DeflateInputInit(source, input, static_cast<int64_t>(entry.packed.size()));
  if (ok) ok = InflateEntry(false, input, sink, static_cast<int64_t>(entry.plain.size()));
  DeflateInputFree(input);
  return ok && sink.Written() == static_cast<int64_t>(entry.plain.size());
}

bool OursFlatDecode(const TEntry& entry, TBytes& out) {
  int64_t written = 0;
  return InflateBuffer(false, entry.packed.data(), static_cast<int64_t>(entry.packed.size()), out.data(),
                       static_cast<int64_t>(out.size()), written) &&
         written == static_cast<int64_t>(entry.plain.size());
}

bool ZlibDecode(const TEntry& entry, TBytes& out) {
  z_stream z{};
  if (inflateInit2(&z, -15) != Z_OK) return false;
  z.next_in = const_cast<Bytef*>(entry.packed.data());
  z.avail_in = static_cast<uInt>(entry.packed.size());
  z.next_out = out.data();
  z.avail_out = static_cast<uInt>(out.size());
  const int rc = inflate(&z, Z_FINISH);
  const bool ok = rc == Z_STREAM_END && z.total_out == entry.plain.size();
  inflateEnd(&z);
  return ok;
}

bool LibdeflateDecode(libdeflate_decompressor* decompressor, const TEntry& entry, TBytes& out) {
  size_t written = 0;
  return libdeflate_deflate_decompress(decompressor, entry.packed.data(), entry.packed.size(), out.data(),
                                       out.size(), &written) == LIBDEFLATE_SUCCESS &&
         written == entry.plain.size();
}

}  // namespace

int main(int argc, char** argv) {
  const int repetitions = argc > 1 ? std::max(1, std::atoi(argv[1])) : 7;

  std::vector<TEntry> corpus;
  auto add = [&corpus](const std::string& kind, std::vector<TBytes> files) {
    for (auto& f : files) corpus.push_back({kind, std::move(f), {}});
  };
  add("binary", SystemFiles("/usr/bin", [](const std::filesystem::path&) { return true; }, 3 << 20));
  add("text", SystemFiles("/usr/include", [](const std::filesystem::path& p) { return p.extension() == ".h"; },
                          3 << 20));
  if (corpus.empty()) {
    for (uint32_t i = 0; i < 6; ++i) corpus.push_back({"text", GeneratedText(500000, i), {}});
  }
  for (uint32_t i = 0; i < 4; ++i) corpus.push_back({"picture", GeneratedPicture(640, 480, i), {}});

  libdeflate_decompressor* const decompressor = libdeflate_alloc_decompressor();
  if (decompressor == nullptr) {
    std::fprintf(stderr, "no libdeflate decompressor\n");
    return 1;
  }
  enum { kEntry, kFlat, kZlib, kLibdeflate, kDecoders };
  auto decode = [decompressor](int which, const TEntry& entry, TBytes& out) {
    switch (which) {
      case kEntry:
        return OursEntryDecode(entry, out);
      case kFlat:
        return OursFlatDecode(entry, out);
      case kZlib:
        return ZlibDecode(entry, out);
      default:
        return LibdeflateDecode(decompressor, entry, out);
    }
  };

  // The worst ratio of each goal over the levels.
  double entryOverZlib = 1e9;
  double flatOverLibdeflate = 1e9;
  size_t maxPlain = 0;
  for (const int level : {1, 6, 9}) {
    size_t plainTotal = 0;
    size_t packedTotal = 0;
    for (TEntry& entry : corpus) {
      entry.packed = RawDeflate(entry.plain, level);
      plainTotal += entry.plain.size();
      packedTotal += entry.packed.size();
      maxPlain = std::max(maxPlain, entry.plain.size());
    }
    TBytes out(maxPlain);
    for (int which = 0; which < kDecoders; ++which) {
      for (const TEntry& entry : corpus) {
        std::fill(out.begin(), out.end(), 0);
        if (!decode(which, entry, out) || !std::equal(entry.plain.begin(), entry.plain.end(), out.begin())) {
          std::fprintf(stderr, "decoder %d disagrees with the data\n", which);
          return 1;
        }
      }
    }
    // Interleaved entry by entry, and the best time of each entry kept, so
    // that a busy moment of the shared machine hits every decoder alike and
    // is then dropped.
    std::vector<double> bestOfEntry(corpus.size() * kDecoders, 1e9);
    for (int rep = 0; rep < repetitions; ++rep) {
      for (size_t e = 0; e < corpus.size(); ++e) {
        for (int which = 0; which < kDecoders; ++which) {
          const auto start = std::chrono::steady_clock::now();
          if (!decode(which, corpus[e], out)) {
            std::fprintf(stderr, "decoding failed\n");
            return 1;
          }
          double& best = bestOfEntry[e * kDecoders + static_cast<size_t>(which)];
          best = std::min(best, Seconds(std::chrono::steady_clock::now() - start));
        }
      }
    }
    double best[kDecoders] = {};
    for (size_t e = 0; e < corpus.size(); ++e) {
      for (int which = 0; which < kDecoders; ++which) best[which] += bestOfEntry[e * kDecoders + static_cast<size_t>(which)];
    }
    const double mb = static_cast<double>(plainTotal) / 1e6;
    std::printf("level %d: %zu entries, %.1f MB -> %.1f MB\n", level, corpus.size(), mb,
                static_cast<double>(packedTotal) / 1e6);
    entryOverZlib = std::min(entryOverZlib, best[kZlib] / best[kEntry]);
    flatOverLibdeflate = std::min(flatOverLibdeflate, best[kLibdeflate] / best[kFlat]);
    const char* const row =
        "  %-31s ours %4.0f MB/s; zlib %4.0f MB/s, ratio %.2f; libdeflate %4.0f MB/s, ratio %.2f\n";
    std::printf(row, "entry (window, 64 KiB flushes):", mb / best[kEntry], mb / best[kZlib],
                best[kZlib] / best[kEntry], mb / best[kLibdeflate], best[kLibdeflate] / best[kEntry]);
    std::printf(row, "flat (one buffer):", mb / best[kFlat], mb / best[kZlib], best[kZlib] / best[kFlat],
                mb / best[kLibdeflate], best[kLibdeflate] / best[kFlat]);
  }
  const bool met = entryOverZlib >= 1.4 && flatOverLibdeflate >= 0.8;
  std::printf("\ngoal: entry row at least 1.40 of zlib (worst level %.2f), flat row at least 0.80 of "
              "libdeflate (worst level %.2f): %s\n",
              entryOverZlib, flatOverLibdeflate, met ? "met" : "not met");
  libdeflate_free_decompressor(decompressor);
  return 0;
}
