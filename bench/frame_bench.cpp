// The cost of one frame at 1920 x 1080 by what is dirty: the title and the
// game selection grid with nothing dirty and with one cursor rectangle
// dirty, and the play screen with one segment dirty, each against the same
// screen's whole-window frame in the same run. The whole program runs over
// the generated packs on the scripted platform, so a frame is exactly the
// program's frame, copied into a window that is only memory.
//
// Usage: frame_bench [rounds]
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "app/app_screens.h"
#include "app/menus/play_screen.h"
#include "bench/app_bench_support.h"
#include "platform/test_platform.h"

namespace {

constexpr int32_t kWidth = 1920;
constexpr int32_t kHeight = 1080;
// A frame that costs what changed must stay within this share of the whole.
constexpr double kGoalShare = 1.0 / 50.0;

using TClock = std::chrono::steady_clock;

struct TCase {
  const char* name;
  // Marks what the frame has to redraw; runs before every frame.
  std::function<void()> prepare;
  int framesPerBatch;
  double best = 1e30;  // microseconds per frame
};

// Best time of a frame over the rounds, each round a batch of frames; the
// cases of a screen take turns, so a busy moment of the machine hits all.
void Measure(std::vector<TCase>& cases, int rounds) {
  for (int round = 0; round < rounds; ++round) {
    for (TCase& c : cases) {
      double total = 0;
      for (int i = 0; i < c.framesPerBatch; ++i) {
        c.prepare();
        const auto start = TClock::now();
        MenuManager->DrawFrame();
        total += std::chrono::duration<double, std::micro>(TClock::now() - start).count();
      }
      c.best = std::min(c.best, total / c.framesPerBatch);
    }
  }
}

bool Report(const char* screen, const std::vector<TCase>& cases) {
  bool met = true;
  const double whole = cases.front().best;
  std::printf("%-6s %-22s %10.2f us\n", screen, cases.front().name, whole);
  for (size_t i = 1; i < cases.size(); ++i) {
    const double share = cases[i].best / whole;
    const bool ok = share <= kGoalShare;
    met = met && ok;
    std::printf("%-6s %-22s %10.2f us   1/%-7.0f %s\n", screen, cases[i].name, cases[i].best, 1.0 / share,
                ok ? "ok" : "above 1/50");
  }
  return met;
}

// Marks the cursor's own rectangle dirty, as a pointer that moved away
// from it would.
void CursorRectDirty() {
  MenuManager->ClearDirty();
  MenuManager->AddDirtyRect(MakeRect(MenuManager->CursorX, MenuManager->CursorY,
                                     MenuManager->CursorX + MenuManager->CursorWidth,
                                     MenuManager->CursorY + MenuManager->CursorHeight));
}

std::vector<TCase> StillScreenCases() {
  return {
      {"whole window", [] { MenuManager->InvalidateAll(); }, 20},
      {"nothing dirty", [] { MenuManager->ClearDirty(); }, 2000},
      {"one cursor rectangle", CursorRectDirty, 2000},
  };
}

}  // namespace

int main(int argc, char** argv) {
  const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 7;
  bench::TProgramTree tree({"Fullscreen = 1"});
  if (!tree.HasPacks()) {
    std::printf("no generated packs in %s: build the content first\n",
                bench::GeneratedProgramDirectory().string().c_str());
    return 1;
  }
  platform::TTestPlatform platform;
  platform.SetScreen(platform::TSize{kWidth, kHeight}, MakeRect(0, 0, kWidth, kHeight));
  // The cursor stands over the middle of the title picture.
  platform.SetPointer(platform::TPoint{kWidth / 2, kHeight / 2});
  tree.OpenMainWindow(platform);
  platform.RunUntil(50);
  if (!MainForm->Display->Active() || MainForm->Display->BackBufferWidth() != kWidth) {
    std::printf("the display did not open at %d x %d\n", kWidth, kHeight);
    return 1;
  }
  std::printf("one frame at %d x %d, best of %d rounds (load %.1f)\n", kWidth, kHeight, rounds,
              bench::LoadAverage());
  bool met = true;

  std::vector<TCase> title = StillScreenCases();
  Measure(title, rounds);
  met = Report("title", title) && met;

  MainForm->FormKeyDown(platform::kKeyEnter, platform::TShiftState{});
  platform.RunUntil(platform.TickCount() + 50);
  if (MenuManager->CurrentScreenId() != TScreenId::GameGrid) {
    std::printf("Enter on the title did not lead to the selection grid\n");
    return 1;
  }
  std::vector<TCase> grid = StillScreenCases();
  Measure(grid, rounds);
  met = Report("grid", grid) && met;

  MainForm->FormKeyDown(platform::kKeyEnter, platform::TShiftState{});
  platform.RunUntil(platform.TickCount() + 10000);
  auto* play = dynamic_cast<TPlayScreen*>(MenuManager->Screen(TScreenId::Play));
  if (MenuManager->CurrentScreenId() != TScreenId::Play || play == nullptr || play->States.empty()) {
    std::printf("Enter on the grid did not start a game\n");
    return 1;
  }
  // A segment goes on or off on every frame, as a running game's do.
  std::vector<TCase> game = {
      {"whole window", [] { MenuManager->InvalidateAll(); }, 20},
      {"one segment",
       [play] {
         MenuManager->ClearDirty();
         play->States[0] ^= 1;
       },
       2000},
  };
  Measure(game, rounds);
  met = Report("play", game) && met;

  bench::TProgramTree::CloseMainWindow();
  std::printf("%s\n", met ? "every frame within 1/50 of its whole-window frame"
                          : "some frame above 1/50 of its whole-window frame");
  return 0;
}
