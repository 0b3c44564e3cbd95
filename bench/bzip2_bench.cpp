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

#include "core/streams/base_stream.h"
#include "core/zip/bzip2.h"

namespace {

using TBytes = std::vector<uint8_t>;

// Reads from a byte range in memory.
class TSpanSource : public TBaseStream {
 public:
  TSpanSource(const uint8_t* data, int64_t size) : data_(data), size_(size) {}
  int32_t Read(void* buffer, int32_t count) override {
    const int64_t n = std::min<int64_t>(count, size_ - position_);
    if (n <= 0) return 0;
    std::memcpy(buffer, data_ + position_, static_cast<size_t>(n));
    position_ += n;
    return static_cast<int32_t>(n);
  }
  int32_t Write(const void*, int32_t) override { return 0; }
  bool Seek(int64_t offset, uint8_t origin) override {
    const int64_t base = origin == kSeekFromStart ? 0 : origin == kSeekFromCurrent ? position_ : size_;
    return SetPosition(base + offset);
  }
  bool GetPosition(int64_t& position) override {
    position = position_;
    return true;
  }
  bool SetPosition(int64_t position) override {
    if (position < 0) return false;
    position_ = position;
    return true;
  }
  bool GetSize(int64_t& size) override {
    size = size_;
    return true;
  }
  bool SetSize(int64_t) override { return false; }

 private:
  const uint8_t* data_;
  int64_t size_;
  int64_t position_ = 0;
};

// Writes into a buffer of fixed size, as an unpack into memory would.
class TBufferSink : public TBaseStream {
 public:
  explicit TBufferSink(TBytes& buffer) : buffer_(buffer) {}
  int32_t Read(void*, int32_t) override { return 0; }
  int32_t Write(const void* data, int32_t count) override {
    const int64_t n = std::min<int64_t>(count, static_cast<int64_t>(buffer_.size()) - position_);
    if (n <= 0) return 0;
    std::memcpy(buffer_.data() + position_, data, static_cast<size_t>(n));
    position_ += n;
    return static_cast<int32_t>(n);
  }
  bool Seek(int64_t, uint8_t) override { return false; }
  bool GetPosition(int64_t& position) override {
    position = position_;
    return true;
  }
  bool SetPosition(int64_t) override { return false; }
  bool GetSize(int64_t& size) override {
    size = position_;
    return true;
  }
  bool SetSize(int64_t) override { return false; }
  int64_t Written() const { return position_; }

 private:
  TBytes& buffer_;
  int64_t position_ = 0;
};

struct TEntry {
  std::string kind;
  TBytes plain;
  TBytes packed;
};

TBytes ReadFile(const std::filesystem::path& path, size_t maxSize) {
  std::ifstream file(path, std::ios::binary);
  TBytes bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  if (bytes.size() > maxSize) bytes.resize(maxSize);
  return bytes;
}

// Files below `dir` whose name passes `wanted`, in name order, joined up to
// `budget` bytes.
TBytes SystemFiles(const char* dir, bool (*wanted)(const std::filesystem::path&), size_t budget) {
  std::vector<std::filesystem::path> paths;
  std::error_code error;
  for (auto it = std::filesystem::recursive_directory_iterator(dir, error);
       !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error)) {
    if (it->is_regular_file(error) && !it->is_symlink(error) && wanted(it->path())) paths.push_back(it->path());
  }
  std::sort(paths.begin(), paths.end());
  TBytes joined;
  for (const auto& path : paths) {
    if (joined.size() >= budget) break;
    const TBytes bytes = ReadFile(path, 1 << 20);
    joined.insert(joined.end(), bytes.begin(), bytes.end());
  }
  if (joined.size() > budget) joined.resize(budget);
  return joined;
}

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
  TBytes bytes(54, 0);
  bytes[0] = 'B';
  bytes[1] = 'M';
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const bool ink = ((x / 12) + (y / 9)) % 7 == 0;
      bytes.push_back(ink ? 0 : 255);
      bytes.push_back(ink ? 0 : static_cast<uint8_t>(x * 255 / width));
      bytes.push_back(ink ? 0 : static_cast<uint8_t>(y * 255 / height));
      bytes.push_back(0);
    }
  }
  return bytes;
}

TBytes Compress(const TBytes& data, int level) {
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

double Seconds(std::chrono::steady_clock::duration d) { return std::chrono::duration<double>(d).count(); }

double TimeOurs(const TEntry& entry, TBytes& output) {
  const auto start = std::chrono::steady_clock::now();
  TSpanSource source(entry.packed.data(), static_cast<int64_t>(entry.packed.size()));
  TBufferSink sink(output);
  const uint8_t result = DecodeBZip2Entry(source, sink, true, static_cast<int64_t>(entry.packed.size()),
                                          static_cast<int64_t>(entry.plain.size()));
  const double seconds = Seconds(std::chrono::steady_clock::now() - start);
  if (result != 0 || sink.Written() != static_cast<int64_t>(entry.plain.size()) ||
      std::memcmp(output.data(), entry.plain.data(), entry.plain.size()) != 0) {
    std::fprintf(stderr, "%s: our decoder failed (%d)\n", entry.kind.c_str(), result);
    std::exit(1);
  }
  return seconds;
}

double TimeReference(const TEntry& entry, TBytes& output) {
  const auto start = std::chrono::steady_clock::now();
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
  const int repetitions = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
  const std::string only = argc > 2 ? argv[2] : "";

  TBytes text = SystemFiles(
      "/usr/include/c++", [](const std::filesystem::path& p) { return p.extension() != ".gch"; }, 8 << 20);
  std::string textKind = "headers";
  if (text.size() < (1 << 20)) {
    text = GeneratedText(8 << 20);
    textKind = "text";
  }
  TBytes binary = SystemFiles(
      "/usr/lib/x86_64-linux-gnu", [](const std::filesystem::path& p) { return p.extension() == ".so"; }, 6 << 20);
  std::vector<TEntry> entries;
  entries.push_back({textKind + " -9", text, Compress(text, 9)});
  entries.push_back({textKind + " -1", text, Compress(text, 1)});
  if (binary.size() >= (1 << 20)) entries.push_back({"binaries -9", binary, Compress(binary, 9)});
  const TBytes picture = Picture(1024, 768);
  entries.push_back({"picture -9", picture, Compress(picture, 9)});

  std::printf("%-14s %10s %10s %12s %12s %7s\n", "corpus", "plain", "packed", "ours MB/s", "ref MB/s", "ratio");
  double oursTotal = 0;
  double referenceTotal = 0;
  size_t plainTotal = 0;
  for (const TEntry& entry : entries) {
    if (entry.kind.find(only) == std::string::npos) continue;
    TBytes output(entry.plain.size() + 65536);
    double ours = 1e30;
    double reference = 1e30;
    for (int r = 0; r < repetitions; ++r) {
      // Interleaved, so that both see the same machine state.
      ours = std::min(ours, TimeOurs(entry, output));
      reference = std::min(reference, TimeReference(entry, output));
    }
    const double megabytes = static_cast<double>(entry.plain.size()) / 1e6;
    std::printf("%-14s %10zu %10zu %12.1f %12.1f %7.2f\n", entry.kind.c_str(), entry.plain.size(),
                entry.packed.size(), megabytes / ours, megabytes / reference, reference / ours);
    oursTotal += ours;
    referenceTotal += reference;
    plainTotal += entry.plain.size();
  }
  const double megabytes = static_cast<double>(plainTotal) / 1e6;
  std::printf("%-14s %10zu %10s %12.1f %12.1f %7.2f\n", "all", plainTotal, "", megabytes / oursTotal,
              megabytes / referenceTotal, referenceTotal / oursTotal);
  return 0;
}
