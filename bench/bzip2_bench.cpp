// bzip2 decoding speed, ours against the reference library on the same
// streams in the same run. The corpus holds text, program binaries and a
// picture: system files read at run time where they exist, generated data
// otherwise.
//
// Usage: bzip2_bench [repetitions] [corpus name part]
#include <bzlib.h>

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
#include "core/zip/bzip2.h"

namespace {

using namespace bench;

// Files below `dir` whose name passes `wanted`, in name order, joined up to
// `budget` bytes.
TBytes SystemFiles(const char* dir, bool (*wanted)(const std::filesystem::path&), size_t budget) {
  const std::vector<std::filesystem::path> paths = SystemFilePaths(dir, wanted);
  TBytes joined;
  for (const auto& path : paths) {
    // Tested before each file, so the last one read may pass the budget; the resize after the loop
    // cuts it back. A file gives at most its first 1 MiB, which spreads the budget over several
    // files.
    if (joined.size() >= budget) break;
    const TBytes bytes = ReadFile(path, 1 << 20);
    joined.insert(joined.end(), bytes.begin(), bytes.end());
  }
  if (joined.size() > budget) joined.resize(budget);
  return joined;
}

// The fixed seed makes the same text on every run, so results stay comparable. Whole words are
// appended until the size is reached, and the resize may cut the last one short.
TBytes GeneratedText(size_t size) {
  static const char* const kWords[] = {"the ", "egg ", "chute ", "wolf ", "basket ", "segment ",
                                       "lcd ", "score ", "miss ", "alarm ", "game ", "time\n"};
  std::mt19937 random(1);
  TBytes text;
  while (text.size() < size) {
    const char* word = kWords[random() % std::size(kWords)];
    text.insert(text.end(), word, word + std::strlen(word));
  }
  text.resize(size);
  return text;
}

// Flat areas and gradients, as device and segment pictures have.
TBytes Picture(int width, int height) {
  // Only the first two of these 54 leading bytes are set; the buffer serves purely as input for
  // the compressor.
  TBytes bytes(54, 0);
  bytes[0] = 'B';
  bytes[1] = 'M';
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      // Blocks of 12 by 9 pixels are black where block column plus block row is a multiple of 7,
      // which gives diagonal stripes: x = 0 and x = 84 are black in row 0, x = 12 is not.
      const bool ink = ((x / 12) + (y / 9)) % 7 == 0;
      bytes.push_back(ink ? 0 : 255);
      // The gradient runs across the picture: x = 512 of 1024 gives 512 * 255 / 1024 = 127.
      bytes.push_back(ink ? 0 : static_cast<uint8_t>(x * 255 / width));
      bytes.push_back(ink ? 0 : static_cast<uint8_t>(y * 255 / height));
      bytes.push_back(0);
    }
  }
  return bytes;
}

TBytes Compress(const TBytes& data, int level) {
  // Input that does not compress comes out slightly larger, hence the margin: 8388608 bytes get
  // 8388608 + 167772 + 1024 = 8557404. The call takes size as the capacity and leaves the packed
  // length in it, to which out is cut below.
  auto size = static_cast<unsigned int>(data.size() + data.size() / 50 + 1024);
  TBytes out(size);
  if (BZ2_bzBuffToBuffCompress(reinterpret_cast<char*>(out.data()), &size,
                               const_cast<char*>(reinterpret_cast<const char*>(data.data())),
                               static_cast<unsigned int>(data.size()), level, 0, 30) != BZ_OK) {
    std::fprintf(stderr, "compression failed\n");
    std::exit(1);
  }
  out.resize(size);
  return out;
}


// The clock covers setting up both streams and the decoding, and stops before the comparison. A
// wrong result ends the program, so no speed is ever reported for it.
double TimeOurs(const TEntry& entry, TBytes& output) {
  const auto start = std::chrono::steady_clock::now();
  TSpanSource source(entry.packed.data(), static_cast<int64_t>(entry.packed.size()));
  TBufferSink sink(output);
  const uint8_t result = DecodeBZip2Entry(source, sink, true, static_cast<int64_t>(entry.packed.size()),
                                          static_cast<int64_t>(entry.plain.size()));
  const double seconds = Seconds(std::chrono::steady_clock::now() - start);
  // The length is compared before the bytes, because output is larger than the plain data and is
  // reused between runs.
  if (result != 0 || sink.Written() != static_cast<int64_t>(entry.plain.size()) ||
      std::memcmp(output.data(), entry.plain.data(), entry.plain.size()) != 0) {
    std::fprintf(stderr, "%s: our decoder failed (%d)\n", entry.kind.c_str(), result);
    std::exit(1);
  }
  return seconds;
}

double TimeReference(const TEntry& entry, TBytes& output) {
  const auto start = std::chrono::steady_clock::now();
  // In: the room in output. Out: the number of bytes decoded, which the check below compares with
  // the plain size.
  auto size = static_cast<unsigned int>(output.size());
  const int rc = BZ2_bzBuffToBuffDecompress(reinterpret_cast<char*>(output.data()), &size,
                                            const_cast<char*>(reinterpret_cast<const char*>(entry.packed.data())),
                                            static_cast<unsigned int>(entry.packed.size()), 0, 0);
  const double seconds = Seconds(std::chrono::steady_clock::now() - start);
  if (rc != BZ_OK || size != entry.plain.size()) {
    std::fprintf(stderr, "%s: the reference failed (%d)\n", entry.kind.c_str(), rc);
    std::exit(1);
  }
  return seconds;
}

}  // namespace

int main(int argc, char** argv) {
  // atoi gives 0 for text that is no number; at least one round must run, or the best times would
  // keep their starting value.
  const int repetitions = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
  const std::string only = argc > 2 ? argv[2] : "";

  // Many C++ library headers have no extension, so the filter names what to leave out, the binary
  // precompiled headers.
  TBytes text = SystemFiles(
      "/usr/include/c++", [](const std::filesystem::path& p) { return p.extension() != ".gch"; }, 8 << 20);
  std::string textKind = "headers";
  // A missing directory yields no files and lands here too; the label changes with the data, so
  // the report shows which corpus was used.
  if (text.size() < (1 << 20)) {
    text = GeneratedText(8 << 20);
    textKind = "text";
  }
  TBytes binary = SystemFiles(
      "/usr/lib/x86_64-linux-gnu", [](const std::filesystem::path& p) { return p.extension() == ".so"; }, 6 << 20);
  std::vector<TEntry> entries;
  entries.push_back({textKind + " -9", text, Compress(text, 9)});
  entries.push_back({textKind + " -1", text, Compress(text, 1)});
  // Binaries have no generated substitute: with less than 1 MiB found, the row is left out.
  if (binary.size() >= (1 << 20)) entries.push_back({"binaries -9", binary, Compress(binary, 9)});
  const TBytes picture = Picture(1024, 768);
  entries.push_back({"picture -9", picture, Compress(picture, 9)});

  std::printf("%-14s %10s %10s %12s %12s %7s\n", "corpus", "plain", "packed", "ours MB/s", "ref MB/s", "ratio");
  double oursTotal = 0;
  double referenceTotal = 0;
  size_t plainTotal = 0;
  for (const TEntry& entry : entries) {
    // The filter matches anywhere in the name and respects case: "-1" picks the text packed at
    // level 1, "pict" the picture.
    if (entry.kind.find(only) == std::string::npos) continue;
    // The extra room lets a decoder that writes too much be noticed by its length, instead of
    // being stopped exactly at the expected size.
    TBytes output(entry.plain.size() + 65536);
    // Larger than any real time, so the first round replaces it. The minimum is kept because other
    // load on the machine can only lengthen a round.
    double ours = 1e30;
    double reference = 1e30;
    for (int r = 0; r < repetitions; ++r) {
      // Interleaved, so that both see the same machine state.
      ours = std::min(ours, TimeOurs(entry, output));
      reference = std::min(reference, TimeReference(entry, output));
    }
    const double megabytes = static_cast<double>(entry.plain.size()) / 1e6;
    // The ratio divides times, not speeds: 2 s for the reference and 1 s for ours print 2.00, so
    // above 1 ours is faster.
    std::printf("%-14s %10zu %10zu %12.1f %12.1f %7.2f\n", entry.kind.c_str(), entry.plain.size(),
                entry.packed.size(), megabytes / ours, megabytes / reference, reference / ours);
    oursTotal += ours;
    referenceTotal += reference;
    plainTotal += entry.plain.size();
  }
  // Total bytes over the summed best times, not the mean of the rows, so slow entries weigh more.
  const double megabytes = static_cast<double>(plainTotal) / 1e6;
  std::printf("%-14s %10zu %10s %12.1f %12.1f %7.2f\n", "all", plainTotal, "", megabytes / oursTotal,
              megabytes / referenceTotal, referenceTotal / oursTotal);
  return 0;
}
