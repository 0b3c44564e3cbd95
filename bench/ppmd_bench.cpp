// PPMd decoding speed: our decoder against 7zz on the same archives. Ours
// runs in-process on the real path (a pack file through the buffered stream,
// the entry window, the CRC-32 check); 7zz tests the archive as a whole
// process with one thread. Prints MB/s of output for both, the ratio
// ours / 7zz (above 1.0 is faster) per row, and the geometric mean and the
// lowest of the rows.
//
// How the rows read: each row is the best of 5 rounds, a round being one
// decode of ours followed by one 7zz run, so that both see the same state
// of the machine. The figures are CPU time (user + system) of the decoding
// thread and of the 7zz process: time the core spent on someone else is
// left out, what the decoder costs itself (faulting in its model heap, the
// kernel's side of reading the file) stays in. 7zz's time also holds its
// start (exec, dynamic linking: a few milliseconds), which ours has not.
// The wall-clock ratio of the same rounds is printed beside it, and the
// spread of each decoder's 5 CPU times (slowest / fastest): a row whose
// spread is well above its distance from 1.0 says more about the machine
// than about the decoders.
// The benchmark pins itself, and so the 7zz it starts, to the core it
// starts on: both decoders run on the same core, caches and clock. Both
// put their model heap on transparent huge pages (madvise) and fault it in
// afresh on every run. The large-model rows (mx9: a 64 MB model read at
// random) are bound by memory latency and move with what the rest of the
// machine does to the shared cache and memory; only a quiet machine gives
// steady figures for them.
//
// Usage: ppmd_bench [FILE...]. Without files it uses a generated corpus of
// text and executable-like data. Needs 7zz (Debian package 7zip).
#include <fcntl.h>
#include <sched.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "core/lists/utf8.h"
#include "core/streams/buffered_stream.h"
#include "core/zip/zip_reader.h"

namespace {

using TBytes = std::vector<uint8_t>;

// Words drawn with a skewed distribution, in lines: compresses like prose.
TBytes MakeText(size_t size, uint32_t seed) {
  static const char* const kWords[] = {
      "the",    "of",      "and",    "segment", "game",   "picture", "to",     "in",
      "a",      "is",      "that",   "for",     "device", "button",  "score",  "alarm",
      "clock",  "with",    "on",     "as",      "egg",    "fire",    "cook",   "octopus",
      "time",   "player",  "screen", "menu",    "from",   "by",      "at",     "this",
      "window", "display", "lit",    "step",    "key",    "left",    "right",  "down"};
  std::mt19937 rng(seed);
  std::geometric_distribution<int> pick(0.12);
  TBytes out;
  int column = 0;
  while (out.size() < size) {
    const char* w = kWords[std::min<size_t>(static_cast<size_t>(pick(rng)), std::size(kWords) - 1)];
    out.insert(out.end(), w, w + std::strlen(w));
    if (rng() % 13 == 0) {
      const std::string n = std::to_string(rng() % 10000);
      out.insert(out.end(), n.begin(), n.end());
    }
    column += static_cast<int>(std::strlen(w)) + 1;
    if (column > 70) {
      out.push_back('\n');
      column = 0;
    } else {
      out.push_back(rng() % 11 == 0 ? ',' : ' ');
    }
  }
  out.resize(size);
  return out;
}

// Executable-like bytes: addresses, instruction-like triples, padding and
// symbol names.
TBytes MakeBinary(size_t size, uint32_t seed) {
  std::mt19937 rng(seed);
  TBytes out;
  uint32_t address = 0x401000;
  while (out.size() < size) {
    switch (rng() % 4) {
      case 0:
        for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(address >> (8 * i)));
        address += 4 * (rng() % 16);
        break;
      case 1:
        out.push_back(0x48);
        out.push_back(static_cast<uint8_t>(0x89 + rng() % 3));
        out.push_back(static_cast<uint8_t>(rng() % 64));
        break;
      case 2:
        out.insert(out.end(), rng() % 12, 0);
        break;
      default: {
        const std::string name = "sym_" + std::to_string(rng() % 5000);
        out.insert(out.end(), name.begin(), name.end() + 1);
        break;
      }
    }
  }
  out.resize(size);
  return out;
}

// Counts what it is given and keeps nothing: the decode is what is timed.
class TNullSink final : public TBaseStream {
 public:
  int32_t Read(void*, int32_t) override { return 0; }
  int32_t Write(const void*, int32_t count) override {
    Written += count;
    return count;
  }
  bool Seek(int64_t, uint8_t) override { return false; }
  bool GetPosition(int64_t& position) override {
    position = Written;
    return true;
  }
  bool SetPosition(int64_t) override { return false; }
  bool GetSize(int64_t& size) override {
    size = Written;
    return true;
  }
  bool SetSize(int64_t) override { return false; }
  int64_t Written = 0;
};

uint32_t Le32(const TBytes& b, size_t at) {
  return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (static_cast<uint32_t>(b[at + 3]) << 24);
}

struct TCase {
  std::string name;
  std::string options;
  std::string source;  // file the archive holds
  std::string archive;
  int64_t size = 0;    // uncompressed
  int64_t packed = 0;
  int64_t dataStart = 0;
  uint32_t crc = 0;
  uint16_t method = 0;
};

bool RunQuiet(const std::string& command) {
  const int status = std::system((command + " >/dev/null 2>&1").c_str());
  return status != -1 && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Packs the file with 7zz and reads the first local header.
bool Prepare(TCase& c) {
  std::remove(c.archive.c_str());
  if (!RunQuiet("7zz a -tzip -bd " + c.options + " '" + c.archive + "' '" + c.source + "'")) {
    return false;
  }
  std::ifstream file(c.archive, std::ios::binary);
  TBytes head(30);
  if (!file.read(reinterpret_cast<char*>(head.data()), 30) || Le32(head, 0) != 0x04034B50) {
    return false;
  }
  c.method = static_cast<uint16_t>(head[8] | (head[9] << 8));
  c.crc = Le32(head, 14);
  c.packed = Le32(head, 18);
  c.size = Le32(head, 22);
  c.dataStart = 30 + (head[26] | (head[27] << 8)) + (head[28] | (head[29] << 8));
  return c.method == 98;
}

// Seconds of one run: CPU time spent on it, and wall clock.
struct TTimes {
  double cpu = -1;
  double wall = -1;
};

double ThreadCpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

double Seconds(const timeval& t) {
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) * 1e-6;
}

// One decode the way the pack reader does it; negative times on failure.
TTimes DecodeOurs(const TCase& c) {
  const auto t0 = std::chrono::steady_clock::now();
  const double cpu0 = ThreadCpuSeconds();
  TBufferedStream pack(Utf8ToUtf16(c.archive), 1, 1, 2048);
  if (pack.Failed() || !pack.SetPosition(c.dataStart)) return {};
  TNullSink sink;
  const uint8_t result = DecodeZipEntry(pack, 0, 98, c.packed, c.size, c.crc, sink);
  const double cpu1 = ThreadCpuSeconds();
  const auto t1 = std::chrono::steady_clock::now();
  if (result != kDecodeOk || sink.Written != c.size) return {};
  return {cpu1 - cpu0, std::chrono::duration<double>(t1 - t0).count()};
}

// 7zz started directly, without a shell, so that its rusage is its own.
TTimes DecodeReference(const TCase& c) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  std::string archive = c.archive;
  char program[] = "7zz", test[] = "t", threads[] = "-mmt1", quiet[] = "-bd";
  char* const args[] = {program, test, threads, quiet, archive.data(), nullptr};
  const auto t0 = std::chrono::steady_clock::now();
  pid_t child = 0;
  const int spawned = posix_spawnp(&child, program, &actions, nullptr, args, environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) return {};
  int status = 0;
  rusage usage{};
  if (wait4(child, &status, 0, &usage) != child) return {};
  const auto t1 = std::chrono::steady_clock::now();
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return {};
  return {Seconds(usage.ru_utime) + Seconds(usage.ru_stime),
          std::chrono::duration<double>(t1 - t0).count()};
}

// Keeps this process, and the 7zz runs it starts, on the core it is on now.
int PinToCurrentCpu() {
  const int cpu = sched_getcpu();
  if (cpu < 0) return -1;
  cpu_set_t set;
  CPU_ZERO(&set);
  CPU_SET(cpu, &set);
  return sched_setaffinity(0, sizeof(set), &set) == 0 ? cpu : -1;
}

}  // namespace

int main(int argc, char** argv) {
  if (!RunQuiet("command -v 7zz")) {
    std::printf("7zz is missing: install the Debian package 7zip\n");
    return 1;
  }
  char dirTemplate[] = "/tmp/ppmd_bench.XXXXXX";
  const char* dir = mkdtemp(dirTemplate);
  if (dir == nullptr) return 1;
  const std::string base = dir;

  std::vector<std::pair<std::string, std::string>> sources;  // name, path
  for (int i = 1; i < argc; ++i) sources.emplace_back(argv[i], argv[i]);
  if (sources.empty()) {
    const std::pair<const char*, TBytes> generated[] = {
        {"text", MakeText(6 << 20, 1)},
        {"binary", MakeBinary(4 << 20, 2)},
    };
    for (const auto& [name, bytes] : generated) {
      const std::string path = base + "/" + name;
      std::ofstream(path, std::ios::binary)
          .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
      sources.emplace_back(name, path);
    }
  }

  const std::pair<const char*, const char*> settings[] = {
      {"o6 16m", "-mm=PPMd:o=6:mem=16m"},
      {"o8 1m restart", "-mm=PPMd:o=8:mem=1m"},
      {"mx9 (o12 cut-off)", "-mx=9 -mm=PPMd"},
  };
  std::vector<TCase> cases;
  for (const auto& [name, path] : sources) {
    for (const auto& [label, options] : settings) {
      TCase c;
      c.name = name + " " + label;
      c.options = options;
      c.source = path;
      c.archive = base + "/" + std::to_string(cases.size()) + ".zip";
      if (!Prepare(c)) {
        std::printf("%-28s 7zz wrote no PPMd entry\n", c.name.c_str());
        continue;
      }
      cases.push_back(c);
    }
  }

  const int cpu = PinToCurrentCpu();
  if (cpu >= 0) {
    std::printf("both decoders on cpu %d; ", cpu);
  } else {
    std::printf("not pinned to one cpu; ");
  }
  std::printf("best of 5 interleaved runs, output MB/s of CPU time:\n");
  double sumOurs = 0, sumReference = 0, logSum = 0, lowest = 1e30;
  int rows = 0;
  for (const TCase& c : cases) {
    TTimes ours{1e30, 1e30}, reference{1e30, 1e30};
    double oursSlowest = 0, referenceSlowest = 0;
    bool failed = false;
    for (int round = 0; round < 5 && !failed; ++round) {
      const TTimes a = DecodeOurs(c);
      const TTimes b = DecodeReference(c);
      failed = a.cpu < 0 || b.cpu < 0;
      ours = {std::min(ours.cpu, a.cpu), std::min(ours.wall, a.wall)};
      oursSlowest = std::max(oursSlowest, a.cpu);
      referenceSlowest = std::max(referenceSlowest, b.cpu);
      reference = {std::min(reference.cpu, b.cpu), std::min(reference.wall, b.wall)};
    }
    if (failed) {
      std::printf("%-28s decoding FAILED\n", c.name.c_str());
      continue;
    }
    const double ratio = reference.cpu / ours.cpu;
    sumOurs += ours.cpu;
    sumReference += reference.cpu;
    logSum += std::log(ratio);
    lowest = std::min(lowest, ratio);
    ++rows;
    const double mb = static_cast<double>(c.size) / 1e6;
    std::printf(
        "%-26s %4.1f MB -> %4.2f MB  ours %5.1f MB/s  7zz %5.1f MB/s  ratio %.2f  (wall %.2f, "
        "spread %.2f / %.2f)\n",
        c.name.c_str(), mb, static_cast<double>(c.packed) / 1e6, mb / ours.cpu, mb / reference.cpu,
        ratio, reference.wall / ours.wall, oursSlowest / ours.cpu,
        referenceSlowest / reference.cpu);
  }
  if (sumOurs > 0) {
    std::printf("overall ratio (total time 7zz / ours): %.2f\n", sumReference / sumOurs);
    std::printf("ratio over %d rows: geometric mean %.3f, lowest %.3f\n", rows,
                std::exp(logSum / rows), lowest);
  }
  for (const TCase& c : cases) std::remove(c.archive.c_str());
  for (const auto& [name, path] : sources) {
    if (path.rfind(base, 0) == 0) std::remove(path.c_str());
  }
  rmdir(dir);
  return 0;
}
