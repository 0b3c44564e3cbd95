// LZMA decoding speed: our decoder against the reference library, on the
// same compressed bytes in the same run. Prints MB/s of output for both, the
// ratio ours / reference (above 1.0 is faster) per row, and the geometric
// mean and the lowest of the rows.
//
// Usage: lzma_bench [FILE...] [benchmark flags]. Without files it uses a
// generated corpus of text and picture-like data.
#include <lzma.h>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "core/streams/memory_stream.h"
#include "core/zip/lzma.h"

namespace {

using TBytes = std::vector<uint8_t>;

// Words drawn with a skewed distribution, in lines: compresses like prose.
TBytes MakeText(size_t size, uint32_t seed) {
  // Order matters: the index comes from a geometric distribution, so the first words are the most
  // frequent. "the" is drawn about 12% of the time, "of" about 10.6%, and so on down the list.
  static const char* const kWords[] = {
      "the",    "of",      "and",    "segment", "game",   "picture", "to",     "in",
      "a",      "is",      "that",   "for",     "device", "button",  "score",  "alarm",
      "clock",  "with",    "on",     "as",      "egg",    "fire",    "cook",   "octopus",
      "time",   "player",  "screen", "menu",    "from",   "by",      "at",     "this",
      "window", "display", "lit",    "step",    "key",    "left",    "right",  "down"};
  std::mt19937 rng(seed);
  std::geometric_distribution<int> pick(0.12);
  TBytes out;
  // The loop stops at the first word that reaches `size`. The longest word plus its separator is 8
  // bytes, so the overshoot is at most 7 and the buffer never reallocates.
  out.reserve(size + 16);
  int column = 0;
  while (out.size() < size) {
    // The distribution has no upper bound, so draws past the table are clamped to its last word.
    const char* w = kWords[std::min<size_t>(pick(rng), std::size(kWords) - 1)];
    out.insert(out.end(), w, w + std::strlen(w));
    column += static_cast<int>(std::strlen(w)) + 1;
    // The newline takes the place of the separator already counted in `column`, so a line is at
    // most 78 bytes long with its newline.
    if (column > 70) {
      out.push_back('\n');
      column = 0;
    } else {
      out.push_back(rng() % 11 == 0 ? ',' : ' ');
    }
  }
  // Cuts the last word short where needed, so the result has exactly `size` bytes.
  out.resize(size);
  return out;
}

// A 24-bit picture: smooth gradients, flat areas and a little noise.
TBytes MakePicture(int width, int height, uint32_t seed) {
  std::mt19937 rng(seed);
  TBytes out;
  out.reserve(static_cast<size_t>(width) * height * 3);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      // Tiles of 64 x 48 pixels; every third one along a row or column is plain white, which gives
      // long matches between the gradient areas.
      const bool flat = ((x / 64) + (y / 48)) % 3 == 0;
      // One noise value of 0 to 5 is shared by the three channels of a pixel. Flat pixels draw
      // nothing from the generator.
      const uint32_t noise = flat ? 0 : rng() % 6;
      // The gradients wrap at 256: without noise, x = 300 gives 44.
      out.push_back(static_cast<uint8_t>(flat ? 0xFF : (x + noise) & 0xFF));
      out.push_back(static_cast<uint8_t>(flat ? 0xFF : (y * 2 + noise) & 0xFF));
      out.push_back(static_cast<uint8_t>(flat ? 0xFF : ((x ^ y) + noise) & 0xFF));
    }
  }
  return out;
}

// The raw stream with an end marker, as zip entries carry it.
TBytes CompressRaw(const TBytes& data, uint32_t preset, lzma_options_lzma& opts) {
  // Fills the caller's `opts`, which must be kept with the result: a raw stream does not carry its
  // own parameters, and both ZipPayload and DecodeReference need them.
  lzma_lzma_preset(&opts, preset);
  const lzma_filter filters[] = {{LZMA_FILTER_LZMA1, &opts}, {LZMA_VLI_UNKNOWN, nullptr}};
  lzma_stream strm = LZMA_STREAM_INIT;
  if (lzma_raw_encoder(&strm, filters) != LZMA_OK) return {};
  // Room for data that does not compress, so that one lzma_code call can finish the stream. If the
  // space ran out, the result would not be LZMA_STREAM_END and the function would return an empty
  // vector.
  TBytes out(data.size() + data.size() / 2 + 4096);
  strm.next_in = data.data();
  strm.avail_in = data.size();
  strm.next_out = out.data();
  strm.avail_out = out.size();
  const lzma_ret ret = lzma_code(&strm, LZMA_FINISH);
  out.resize(strm.total_out);
  lzma_end(&strm);
  return ret == LZMA_STREAM_END ? out : TBytes{};
}

// The zip form: 9-byte header, then the raw stream.
TBytes ZipPayload(const TBytes& raw, const lzma_options_lzma& opts) {
  // The fifth byte packs three parameters into one. With lc = 3, lp = 0 and pb = 2 it is (2 * 5 +
  // 0) * 9 + 3 = 93.
  TBytes out = {16, 2, 5, 0, static_cast<uint8_t>((opts.pb * 5 + opts.lp) * 9 + opts.lc)};
  // Dictionary size, lowest byte first: 8 MiB is written as 00 00 80 00.
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(opts.dict_size >> (8 * i)));
  out.insert(out.end(), raw.begin(), raw.end());
  return out;
}

// One row of the results. main first fills only `name` and `data`, then makes a copy per preset
// and adds the compressed forms. `raw` and `payload` hold the same compressed bytes, `payload`
// behind the zip header, so both decoders do the same work.
struct TCase {
  std::string name;
  TBytes data;
  TBytes raw;      // reference input
  TBytes payload;  // our input
  lzma_options_lzma opts{};
};

// Rewinding both streams lets one pair serve every run without new allocations. Only the decoder's
// own result is returned; PrintRatio compares the bytes.
bool DecodeOurs(const TCase& c, TMemoryDataStream& source, TMemoryDataStream& dest) {
  source.SetPosition(0);
  dest.SetPosition(0);
  return DecodeLzmaEntry(source, dest, static_cast<int64_t>(c.payload.size()),
                         static_cast<int64_t>(c.data.size()));
}

// Sets up and frees a decoder on each call, so that cost is part of the reference's time.
bool DecodeReference(const TCase& c, TBytes& out) {
  const lzma_filter filters[] = {{LZMA_FILTER_LZMA1, const_cast<lzma_options_lzma*>(&c.opts)},
                                 {LZMA_VLI_UNKNOWN, nullptr}};
  lzma_stream strm = LZMA_STREAM_INIT;
  if (lzma_raw_decoder(&strm, filters) != LZMA_OK) return false;
  strm.next_in = c.raw.data();
  strm.avail_in = c.raw.size();
  strm.next_out = out.data();
  strm.avail_out = out.size();
  const lzma_ret ret = lzma_code(&strm, LZMA_FINISH);
  // Success needs both the end marker and the exact output size.
  const bool ok = ret == LZMA_STREAM_END && strm.total_out == c.data.size();
  lzma_end(&strm);
  return ok;
}

void BenchOurs(benchmark::State& state, const TCase* c) {
  TMemoryDataStream source;
  source.Write(c->payload.data(), static_cast<int32_t>(c->payload.size()));
  TMemoryDataStream dest;
  // Sized before the loop, so growing the stream is not part of the measured time.
  dest.SetSize(static_cast<int64_t>(c->data.size()));
  for (auto _ : state) {
    if (!DecodeOurs(*c, source, dest)) state.SkipWithError("our decoder failed");
    benchmark::DoNotOptimize(dest.Data());
  }
  // Counts output bytes, not compressed ones, to match the MB/s of the table.
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * c->data.size()));
}

void BenchReference(benchmark::State& state, const TCase* c) {
  TBytes out(c->data.size());
  for (auto _ : state) {
    if (!DecodeReference(*c, out)) state.SkipWithError("reference decoder failed");
    benchmark::DoNotOptimize(out.data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * c->data.size()));
}

constexpr int kRounds = 5;

// Best of kRounds interleaved runs of each decoder, printed as MB/s; returns
// the ratio, or 0 when a decoder failed.
double PrintRatio(const TCase& c) {
  TMemoryDataStream source;
  source.Write(c.payload.data(), static_cast<int32_t>(c.payload.size()));
  TMemoryDataStream dest;
  dest.SetSize(static_cast<int64_t>(c.data.size()));
  TBytes out(c.data.size());
  // An untimed run of both decoders checks them first; the timed calls below repeat it on the same
  // input and ignore their results.
  if (!DecodeOurs(c, source, dest) || dest.Size() != static_cast<int32_t>(c.data.size()) ||
      std::memcmp(dest.Data(), c.data.data(), c.data.size()) != 0 || !DecodeReference(c, out)) {
    std::printf("%-22s decoding FAILED\n", c.name.c_str());
    return 0;
  }
  using TClock = std::chrono::steady_clock;
  double ours = 1e30, reference = 1e30;
  for (int round = 0; round < kRounds; ++round) {
    // The three time stamps put both decoders back to back in each round, so a slow spell of the
    // machine tends to hit both.
    auto t0 = TClock::now();
    DecodeOurs(c, source, dest);
    auto t1 = TClock::now();
    DecodeReference(c, out);
    auto t2 = TClock::now();
    ours = std::min(ours, std::chrono::duration<double>(t1 - t0).count());
    reference = std::min(reference, std::chrono::duration<double>(t2 - t1).count());
  }
  const double mb = static_cast<double>(c.data.size()) / 1e6;
  std::printf("%-22s %8.1f MB -> %7.2f MB   ours %7.1f MB/s   reference %7.1f MB/s   ratio %.2f\n",
              c.name.c_str(), mb, static_cast<double>(c.payload.size()) / 1e6, mb / ours,
              mb / reference, reference / ours);
  // Times are inverted against speeds: 0.05 s for ours and 0.06 s for the reference give 1.20.
  return reference / ours;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<TCase> cases;
  std::vector<char*> benchArgs = {argv[0]};
  for (int i = 1; i < argc; ++i) {
    // Anything starting with a dash goes to the benchmark library, so a file with such a name has
    // to be given as ./-name.
    if (argv[i][0] == '-') {
      benchArgs.push_back(argv[i]);
      continue;
    }
    std::ifstream file(argv[i], std::ios::binary);
    TCase c;
    c.name = argv[i];
    c.data.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    cases.push_back(std::move(c));
  }
  if (cases.empty()) {
    // Text followed by a picture in one stream, so the decoder's adaptive probabilities have to
    // adjust to new statistics halfway.
    TBytes mixed = MakeText(6 << 20, 1);
    const TBytes picture = MakePicture(1600, 1200, 2);
    mixed.insert(mixed.end(), picture.begin(), picture.end());
    cases.push_back({"text", MakeText(16 << 20, 3), {}, {}, {}});
    cases.push_back({"picture", MakePicture(2400, 1800, 4), {}, {}, {}});
    cases.push_back({"mixed", std::move(mixed), {}, {}, {}});
  }
  // The uncompressed inputs are set aside because `cases` is refilled with two entries for each,
  // one per preset.
  const std::vector<TCase> plain = cases;
  cases.clear();
  for (const TCase& base : plain) {
    for (const uint32_t preset : {1u, 6u}) {
      TCase c = base;
      c.name += " preset " + std::to_string(preset);
      // Must come before ZipPayload, which reads the parameters this call stores in `c.opts`.
      c.raw = CompressRaw(c.data, preset, c.opts);
      if (c.raw.empty()) {
        std::printf("%s: compression failed\n", c.name.c_str());
        return 1;
      }
      c.payload = ZipPayload(c.raw, c.opts);
      cases.push_back(std::move(c));
    }
  }

  std::printf("best of %d interleaved runs, output MB/s:\n", kRounds);
  double logSum = 0, lowest = 1e30;
  for (const TCase& c : cases) {
    const double ratio = PrintRatio(c);
    // A failed row has ratio 0, whose logarithm is minus infinity; the floor keeps the mean finite
    // while `lowest` still shows 0. Ratios of 2.0 and 0.5 average to 1.0 here.
    logSum += std::log(std::max(ratio, 1e-9));
    lowest = std::min(lowest, ratio);
  }
  std::printf("ratio over %zu rows: geometric mean %.3f, lowest %.3f\n\n", cases.size(),
              std::exp(logSum / static_cast<double>(cases.size())), lowest);

  // The registered benchmarks keep pointers into `cases`, so the vector must not change or go away
  // until they have run. Binding by reference matters too: a loop copy would leave them dangling.
  for (const TCase& c : cases) {
    benchmark::RegisterBenchmark(("ours/" + c.name).c_str(), BenchOurs, &c)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(("reference/" + c.name).c_str(), BenchReference, &c)
        ->Unit(benchmark::kMillisecond);
  }
  int benchArgc = static_cast<int>(benchArgs.size());
  // The table above is already printed by now, so benchmark flags such as a filter affect only the
  // runs below.
  benchmark::Initialize(&benchArgc, benchArgs.data());
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
