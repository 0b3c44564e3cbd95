// The program on the real platform loop, full screen on the X display (an
// Xvfb of 1920 x 1080 for comparable figures): the CPU time it takes on the
// still title screen, on the still selection grid and in a running game,
// and how evenly the game's 10 ms steps come.
//
// Usage: platform_loop_bench [seconds per phase]   (default 10)
// The machine's other work shows in the step intervals: the load average is
// printed at the start and the end, and the time the game phase waited for
// a core; `nice -n -5` or `taskset -c N` in front of the command makes runs
// on a busy machine comparable.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <numeric>
#include <string>
#include <vector>

#include <sys/resource.h>
#include <time.h>

#include "app/app_screens.h"
#include "app/menus/play_screen.h"
#include "app/platform_game_timer.h"
#include "bench/app_bench_support.h"
#include "games/game_session.h"
#include "platform/sdl_platform.h"

namespace {

double MonotonicSeconds() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

double CpuSeconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  const auto seconds = [](const timeval& t) {
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) * 1e-6;
  };
  return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// Time the process was runnable but waited for a core, in seconds (0 where
// the kernel keeps no scheduler statistics): what the machine's other work
// took from it.
double RunQueueSeconds() {
  unsigned long long running = 0, waiting = 0;
  if (FILE* f = std::fopen("/proc/self/schedstat", "r")) {
    if (std::fscanf(f, "%llu %llu", &running, &waiting) != 2) waiting = 0;
    std::fclose(f);
  }
  return static_cast<double>(waiting) * 1e-9;
}

long InvoluntarySwitches() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_nivcsw;
}

// Share of one core between two points: CPU seconds over wall seconds.
struct TCpuMeter {
  double wall0 = MonotonicSeconds();
  double cpu0 = CpuSeconds();
  double Percent() const { return 100.0 * (CpuSeconds() - cpu0) / (MonotonicSeconds() - wall0); }
};

// What the machine's other work cost the process between two points.
struct TContentionMeter {
  double waited0 = RunQueueSeconds();
  long switches0 = InvoluntarySwitches();
  double WaitedMs() const { return (RunQueueSeconds() - waited0) * 1e3; }
  long Preemptions() const { return InvoluntarySwitches() - switches0; }
};

// The bench's own script, run by a timer of the window's game timers: it
// waits for each screen to settle, measures, and moves on with the keys a
// player would press.
class TScript {
 public:
  explicit TScript(double phaseSeconds) : phaseSeconds_(phaseSeconds) {}

  void Step() {
    const double now = MonotonicSeconds();
    switch (phase_) {
      case TPhase::WaitForTitle:
        if (!MainForm->Display->Active() || MainForm->Display->Entering()) return;
        Next(TPhase::SettleTitle, now);
        return;
      case TPhase::SettleTitle:
        if (now - since_ < 1.0) return;
        meter_ = TCpuMeter{};
        Next(TPhase::MeasureTitle, now);
        return;
      case TPhase::MeasureTitle:
        if (now - since_ < phaseSeconds_) return;
        TitleCpu = meter_.Percent();
        MainForm->FormKeyDown(platform::kKeyEnter, platform::TShiftState{});
        Next(TPhase::SettleGrid, now);
        return;
      case TPhase::SettleGrid:
        if (now - since_ < 1.0) return;
        meter_ = TCpuMeter{};
        Next(TPhase::MeasureGrid, now);
        return;
      case TPhase::MeasureGrid:
        if (now - since_ < phaseSeconds_) return;
        GridCpu = meter_.Percent();
        MainForm->FormKeyDown(platform::kKeyEnter, platform::TShiftState{});
        Next(TPhase::WaitForGame, now);
        return;
      case TPhase::WaitForGame: {
        if (MenuManager->CurrentScreenId() != TScreenId::Play) return;
        auto* play = dynamic_cast<TPlayScreen*>(MenuManager->Screen(TScreenId::Play));
        TGameSession* session = RunningGameSession(*MenuManager);
        if (play == nullptr || session == nullptr) return;
        // Game A, as the on-screen button starts it; every step is timed
        // on its way to the play screen.
        play->GameAButtonClick();
        session->GameTimer().SetOnTimer([this, play] {
          if (timing_) StepTimes.push_back(MonotonicSeconds());
          play->GameTimerTick();
        });
        Next(TPhase::SettleGame, now);
        return;
      }
      case TPhase::SettleGame:
        if (now - since_ < 1.0) return;
        meter_ = TCpuMeter{};
        contention_ = TContentionMeter{};
        timing_ = true;
        Next(TPhase::MeasureGame, now);
        return;
      case TPhase::MeasureGame:
        if (now - since_ < phaseSeconds_) return;
        GameCpu = meter_.Percent();
        GameWaitedMs = contention_.WaitedMs();
        GamePreemptions = contention_.Preemptions();
        timing_ = false;
        Next(TPhase::Done, now);
        MainForm->Close();
        return;
      case TPhase::Done:
        return;
    }
  }

  bool Finished() const { return phase_ == TPhase::Done; }

  double TitleCpu = 0;
  double GridCpu = 0;
  double GameCpu = 0;
  double GameWaitedMs = 0;
  long GamePreemptions = 0;
  std::vector<double> StepTimes;

 private:
  enum class TPhase {
    WaitForTitle,
    SettleTitle,
    MeasureTitle,
    SettleGrid,
    MeasureGrid,
    WaitForGame,
    SettleGame,
    MeasureGame,
    Done
  };
  void Next(TPhase phase, double now) {
    phase_ = phase;
    since_ = now;
  }

  const double phaseSeconds_;
  TPhase phase_ = TPhase::WaitForTitle;
  double since_ = 0;
  TCpuMeter meter_;
  TContentionMeter contention_;
  bool timing_ = false;
};

}  // namespace

int main(int argc, char** argv) {
  const double seconds = argc > 1 ? std::max(1.0, std::atof(argv[1])) : 10.0;
  bench::TProgramTree tree({"Fullscreen = 1"});
  if (!tree.HasPacks()) {
    std::printf("no generated packs in %s: build the content first\n",
                bench::GeneratedProgramDirectory().string().c_str());
    return 1;
  }
  std::string error;
  std::unique_ptr<platform::TSdlPlatform> sdl = platform::TSdlPlatform::Create(error);
  if (!sdl) {
    std::printf("no display (%s): run it under Xvfb :N -screen 0 1920x1080x24\n", error.c_str());
    return 1;
  }
  const double loadBefore = bench::LoadAverage();
  tree.OpenMainWindow(*sdl);
  TScript script(seconds);
  std::unique_ptr<TGameTimer> scriptTimer = MainForm->GameTimers->MakeTimer();
  scriptTimer->SetOnTimer([&script] { script.Step(); });
  scriptTimer->SetEnabled(true);
  sdl->ShowWindow();
  sdl->Run();
  const int32_t width = MainForm->Display->BackBufferWidth();
  const int32_t height = MainForm->Display->BackBufferHeight();
  scriptTimer.reset();
  bench::TProgramTree::CloseMainWindow();
  if (!script.Finished()) {
    std::printf("the window closed before the script ended\n");
    return 1;
  }

  std::printf("the platform loop at %d x %d, %.0f s per phase (load %.1f before, %.1f after)\n", width,
              height, seconds, loadBefore, bench::LoadAverage());
  std::printf("CPU, share of one core: title %.2f %%, selection grid %.2f %%, running game %.2f %%\n",
              script.TitleCpu, script.GridCpu, script.GameCpu);
  std::vector<double> intervals;
  for (size_t i = 1; i < script.StepTimes.size(); ++i)
    intervals.push_back((script.StepTimes[i] - script.StepTimes[i - 1]) * 1e3);
  if (intervals.empty()) {
    std::printf("no game step was timed\n");
    return 1;
  }
  const double mean = std::accumulate(intervals.begin(), intervals.end(), 0.0) / static_cast<double>(intervals.size());
  const auto over = std::count_if(intervals.begin(), intervals.end(), [](double v) { return v >= 10.3; });
  std::printf("game step interval over %zu steps: mean %.3f ms, p50 %.3f, p99 %.3f, min %.3f, max %.3f; "
              "%td at 10.3 ms or more\n",
              intervals.size(), mean, bench::Percentile(intervals, 50), bench::Percentile(intervals, 99),
              *std::min_element(intervals.begin(), intervals.end()),
              *std::max_element(intervals.begin(), intervals.end()), over);
  std::printf("in the running game the program waited %.1f ms in all for a core, preempted %ld times\n",
              script.GameWaitedMs, script.GamePreemptions);
  return 0;
}
