// Runs one fuzz input in a forked child, for the readers whose refusals are
// fatal errors: a fatal error ends the process (exit code 1, shutdown hook
// first), so it may end only the child, and the next input runs on.
//
// The child's coverage counters are copied back before the parent returns,
// so libFuzzer still sees what the input reached. The child ends the input
// in one of three ways:
// - the body returned: clean, unless it leaked (checked when its mallocs and
//   frees do not pair up);
// - a fatal error with a code the caller allows: clean; leaks are not
//   checked, since a fatal error frees nothing on its way out;
// - anything else (a sanitizer report, a crash, a fatal error of another
//   code, another exit, too much memory): the parent traps, so that
//   libFuzzer keeps the input as a finding.
#pragma once

#include <sanitizer/allocator_interface.h>
#include <sanitizer/lsan_interface.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>

#include "core/errors/fatal_error.h"
#include "core/lists/utf8.h"
#include "fuzz/coverage_counters.h"

namespace fuzz_child {

// A set of fatal error codes, one bit per code.
class TFatalCodes {
 public:
  TFatalCodes() = default;
  TFatalCodes(std::initializer_list<uint8_t> codes) {
    for (const uint8_t code : codes) Add(code);
  }
  void Add(uint8_t code) { bits_ |= uint16_t(1u << code); }
  bool Has(int code) const { return code >= 0 && code < kResourceErrorCount && (bits_ >> code & 1u) != 0; }

 private:
  uint16_t bits_ = 0;
};

// The child's memory beyond this counts as a finding, as in the parent.
inline constexpr long kMaxChildRssKb = 2048L * 1024;

// What the child leaves for the parent, in memory both share.
struct TChildReport {
  int32_t FatalCode;  // the code of the fatal error that ended it, or -1
  int32_t Ended;      // kEndedReturned, kEndedFatal, or 0 when it broke off
  char Message[512];  // the fatal error's message, for the finding's report
};
inline constexpr int32_t kEndedReturned = 1;
inline constexpr int32_t kEndedFatal = 2;
// The child's exit code when the leak checker found a leak.
inline constexpr int kLeakExitCode = 97;

inline TChildReport* report = nullptr;
inline std::span<uint8_t> counters;
// The child's counters, right after the report.
inline uint8_t* childCounters = nullptr;
// Mallocs less frees while the child's body runs.
inline std::atomic<int64_t> liveAllocations{0};
inline std::atomic<bool> counting{false};

inline void CountMalloc(const volatile void*, size_t) {
  if (counting.load(std::memory_order_relaxed)) liveAllocations.fetch_add(1, std::memory_order_relaxed);
}
inline void CountFree(const volatile void*) {
  if (counting.load(std::memory_order_relaxed)) liveAllocations.fetch_sub(1, std::memory_order_relaxed);
}

inline void Setup() {
  if (report != nullptr) return;
  counters = CoverageCounters();
  void* shared = mmap(nullptr, sizeof(TChildReport) + counters.size(), PROT_READ | PROT_WRITE,
                      MAP_SHARED | MAP_ANONYMOUS, -1, 0);
  if (shared == MAP_FAILED) {
    std::perror("mmap");
    std::abort();
  }
  report = static_cast<TChildReport*>(shared);
  childCounters = static_cast<uint8_t*>(shared) + sizeof(TChildReport);
  __sanitizer_install_malloc_and_free_hooks(CountMalloc, CountFree);
}

// The code whose table text begins the message, the longest such text
// winning ("Cannot open base-file" and "...-files"); -1 for none. Only the
// start is compared: what follows the text may change.
inline int FatalCodeOf(std::u16string_view message) {
  int code = -1;
  size_t longest = 0;
  for (int c = 0; c < kResourceErrorCount; ++c) {
    const std::string_view text = ResourceErrorMessage(static_cast<uint8_t>(c));
    if (text.size() < longest || text.size() > message.size()) continue;
    bool same = true;
    for (size_t i = 0; i < text.size() && same; ++i) same = message[i] == static_cast<char16_t>(text[i]);
    if (same) {
      code = c;
      longest = text.size();
    }
  }
  return code;
}

inline void SaveCounters() {
  if (!counters.empty()) std::memcpy(childCounters, counters.data(), counters.size());
}

inline void Present(std::u16string_view message) {
  report->FatalCode = FatalCodeOf(message);
  const std::string text = Utf16ToUtf8(message);
  std::snprintf(report->Message, sizeof report->Message, "%s", text.c_str());
}

// Runs in place of the program's shutdown: the input ends here.
[[noreturn]] inline void EndAtFatalError() {
  counting = false;
  SaveCounters();
  report->Ended = kEndedFatal;
  _exit(1);
}

[[noreturn]] inline void RunChild(void (*body)(void*), void* context) {
  prctl(PR_SET_PDEATHSIG, SIGKILL);
  SetFatalErrorPresenter(Present);
  SetFatalErrorShutdownHook(EndAtFatalError);
  liveAllocations = 0;
  counting = true;
  body(context);
  counting = false;
  const bool leaked = liveAllocations.load() > 0 && __lsan_do_recoverable_leak_check() != 0;
  SaveCounters();
  report->Ended = kEndedReturned;
  _exit(leaked ? kLeakExitCode : 0);
}

[[noreturn]] inline void Finding(const char* what) {
  std::fprintf(stderr, "==%d== fuzz child: %s\n", getpid(), what);
  if (report->FatalCode >= 0 || report->Message[0] != '\0') {
    std::fprintf(stderr, "==%d== fatal error %d: %s\n", getpid(), report->FatalCode, report->Message);
  }
  __builtin_trap();
}

// Runs body(context) in a child; returns the code of the fatal error that
// ended it (one of allowedCodes), or -1 when the body returned.
inline int RunInChild(TFatalCodes allowedCodes, void (*body)(void*), void* context) {
  Setup();
  report->FatalCode = -1;
  report->Ended = 0;
  report->Message[0] = '\0';
  std::fflush(nullptr);
  const pid_t pid = fork();
  if (pid < 0) {
    std::perror("fork");
    std::abort();
  }
  if (pid == 0) RunChild(body, context);

  int status = 0;
  rusage usage{};
  while (wait4(pid, &status, 0, &usage) < 0) {
    if (errno != EINTR) {
      std::perror("wait4");
      std::abort();
    }
  }
  if (report->Ended != 0 && !counters.empty()) {
    std::memcpy(counters.data(), childCounters, counters.size());
  }
  if (!WIFEXITED(status)) Finding("ended by a signal");
  const int code = WEXITSTATUS(status);
  if (usage.ru_maxrss > kMaxChildRssKb) Finding("used more than 2 GiB");
  if (code == 0 && report->Ended == kEndedReturned) return -1;
  if (code == kLeakExitCode && report->Ended == kEndedReturned) Finding("leaked memory");
  if (code == 1 && report->Ended == kEndedFatal) {
    if (allowedCodes.Has(report->FatalCode)) return report->FatalCode;
    Finding("a fatal error this input may not end with");
  }
  Finding("ended in another way (a sanitizer report?)");
}

// RunInChild with any callable.
template <typename TBody>
int RunInChild(TFatalCodes allowedCodes, TBody& body) {
  return RunInChild(
      allowedCodes, [](void* context) { (*static_cast<TBody*>(context))(); }, &body);
}
template <typename TBody>
int RunInChild(TFatalCodes allowedCodes, const TBody& body) {
  TBody copy = body;
  return RunInChild(allowedCodes, copy);
}

}  // namespace fuzz_child
