#include "platform/sdl_platform.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/builtin_font.h"
#include "tests/support/x11/rect_text.h"
#include "tests/support/x11/x11_probe.h"

namespace platform {
namespace {

// The backend needs an X display; without one these tests say so and skip.
std::unique_ptr<TSdlPlatform> OpenDisplayOrSkip(std::string& why) {
  const char* display = std::getenv("DISPLAY");
  if (display == nullptr || *display == '\0') {
    why = "DISPLAY is not set: run the platform tests under Xvfb (xvfb-run -a) to test the SDL backend";
    return nullptr;
  }
  std::string error;
  // An X server that resets after its last client left refuses the next
  // connection for a moment.
  for (int attempt = 0; attempt < 20; ++attempt) {
    if (auto platform = TSdlPlatform::Create(error)) return platform;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  why = "cannot open display " + std::string(display) + ": " + error;
  return nullptr;
}

// A frame with something in every corner and a text in the middle.
TSurface TestFrame(int32_t width, int32_t height) {
  TSurface frame(width, height);
  FillRect(frame, MakeRect(0, 0, width, height), 0x203040);
  FillRect(frame, MakeRect(0, 0, 16, 16), 0xFF0000);
  FillRect(frame, MakeRect(width - 16, 0, width, 16), 0x00FF00);
  FillRect(frame, MakeRect(0, height - 16, 16, height), 0x0000FF);
  FillRect(frame, MakeRect(width - 16, height - 16, width, height), 0xFFFFFF);
  DrawBuiltinText(frame, 40, 40, u"1234567890", 0xFFFFFF, 0x000000);
  return frame;
}

// Ticks until a number of them have passed, presenting the frame on each.
class TPresenter : public TPlatformListener {
 public:
  TPresenter(TSdlPlatform& platform, const TSurface& frame, int ticks)
      : platform_(platform), frame_(frame), ticksLeft_(ticks) {}
  void Tick() override {
    const TRect all = MakeRect(0, 0, frame_.Width(), frame_.Height());
    platform_.Present(frame_.View(), std::span<const TRect>(&all, 1));
    ++ticks;
    if (--ticksLeft_ == 0) platform_.Quit();
  }
  void Expose() override { ++exposures; }
  int ticks = 0;
  int exposures = 0;

 private:
  TSdlPlatform& platform_;
  const TSurface& frame_;
  int ticksLeft_;
};

// The X server's own pixels of the screen's top-left corner, read with
// ImageMagick's import; empty when the tool is missing.
std::vector<uint8_t> ScreenCorner(int32_t width, int32_t height) {
  const std::string command = "import -window root -crop " + std::to_string(width) + "x" + std::to_string(height) +
                              "+0+0 -depth 8 rgb:- 2>/dev/null";
  std::vector<uint8_t> bytes;
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return bytes;
  uint8_t buffer[65536];
  size_t n = 0;
  while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) bytes.insert(bytes.end(), buffer, buffer + n);
  pclose(pipe);
  return bytes;
}

TEST(SdlPlatform, OpensAWindowShowsAFrameAndReadsItBack) {
  std::string why;
  auto platform = OpenDisplayOrSkip(why);
  if (!platform) GTEST_SKIP() << why;

  const TSize screen = platform->ScreenSize();
  ASSERT_GT(screen.Width, 0);
  ASSERT_GT(screen.Height, 0);
  const TRect work = platform->WorkArea();
  EXPECT_GE(work.Left, 0);
  EXPECT_LE(work.Right, screen.Width);

  platform->SetApplicationTitle(u"Orvane");
  platform->SetCaption(u"Orvane (Linux 32)");
  platform->SetBorderStyle(TBorderStyle::None);
  platform->SetBounds(0, 0, 320, 240);
  platform->ShowWindow();
  platform->SetCursorVisible(false);

  const TSurface frame = TestFrame(320, 240);
  TPresenter presenter(*platform, frame, 30);
  platform->SetListener(&presenter);
  platform->Run();
  platform->SetListener(nullptr);
  EXPECT_EQ(presenter.ticks, 30);
  // Showing the window asks for its contents.
  EXPECT_GE(presenter.exposures, 1);

  EXPECT_EQ(platform->ClientSize(), (TSize{320, 240}));
  EXPECT_EQ(platform->FrameExtents(), TRect{});
  TSurface shown;
  platform->ReadWindowPixels(shown);
  ASSERT_EQ(shown.Width(), 320);
  ASSERT_EQ(shown.Height(), 240);
  for (int32_t y = 0; y < 240; ++y) {
    for (int32_t x = 0; x < 320; ++x) {
      ASSERT_EQ(shown.Pixel(x, y) & 0xFFFFFF, frame.Pixel(x, y)) << x << "," << y;
    }
  }

  // What the X server shows, where a window manager does not move us.
  const std::vector<uint8_t> screenBytes = ScreenCorner(320, 240);
  if (screenBytes.size() == 320u * 240u * 3u && platform->Bounds() == MakeRect(0, 0, 320, 240)) {
    for (const auto& [x, y] : {std::pair{5, 5}, std::pair{314, 5}, std::pair{5, 234}, std::pair{314, 234},
                               std::pair{160, 120}, std::pair{42, 44}}) {
      const size_t at = (static_cast<size_t>(y) * 320 + static_cast<size_t>(x)) * 3;
      const uint32_t rgb = uint32_t{screenBytes[at]} << 16 | uint32_t{screenBytes[at + 1]} << 8 | screenBytes[at + 2];
      EXPECT_EQ(rgb, frame.Pixel(x, y)) << x << "," << y;
    }
  }
}

TEST(SdlPlatform, FillsStraightOnTheWindowAndPresentsOnlyTheDirtyRectangles) {
  std::string why;
  auto platform = OpenDisplayOrSkip(why);
  if (!platform) GTEST_SKIP() << why;
  platform->SetBorderStyle(TBorderStyle::None);
  platform->SetBounds(0, 0, 200, 100);
  platform->ShowWindow();
  platform->ProcessPendingEvents();

  platform->FillWindowRect(MakeRect(-10, -10, 200, 100), 0x000000);
  platform->FillWindowRect(MakeRect(10, 10, 60, 20), 0xFFFFFF);
  // A pixel's order, red high: blue stays blue.
  platform->FillWindowRect(MakeRect(70, 10, 80, 20), 0x0000FF);
  TSurface frame(200, 100);
  FillRect(frame, MakeRect(0, 0, 200, 100), 0x00FF00);
  // The second rectangle reaches beyond the window and the frame.
  const TRect dirty[] = {MakeRect(100, 50, 110, 60), MakeRect(190, 90, 400, 400)};
  platform->Present(frame.View(), dirty);

  TSurface shown;
  platform->ReadWindowPixels(shown);
  ASSERT_EQ(shown.Width(), 200);
  EXPECT_EQ(shown.Pixel(10, 10) & 0xFFFFFF, 0xFFFFFFu);
  EXPECT_EQ(shown.Pixel(59, 19) & 0xFFFFFF, 0xFFFFFFu);
  EXPECT_EQ(shown.Pixel(60, 20) & 0xFFFFFF, 0u);
  EXPECT_EQ(shown.Pixel(70, 10) & 0xFFFFFF, 0x0000FFu);
  EXPECT_EQ(shown.Pixel(100, 50) & 0xFFFFFF, 0x00FF00u);
  EXPECT_EQ(shown.Pixel(110, 60) & 0xFFFFFF, 0u);
  EXPECT_EQ(shown.Pixel(199, 99) & 0xFFFFFF, 0x00FF00u);
}

// Counts the window manager's new frames while the test runs the events.
class TFrameCounter : public TPlatformListener {
 public:
  void FrameChanged() override { ++Frames; }
  int Frames = 0;
};

bool HasAtom(const std::vector<std::string>& atoms, const std::string& name) {
  return std::find(atoms.begin(), atoms.end(), name) != atoms.end();
}

// Full screen and back, three times over, checked against X's own answer:
// full screen covers the whole screen at (0, 0) (under a window manager in
// its full-screen state); a window's outer frame stands where it was put,
// its client area has the size asked for and cannot be resized, even after
// the window manager framed it anew.
TEST(SdlPlatform, FullScreenAndWindowLandWhereAskedAfterEveryRoundTrip) {
  std::string why;
  auto platform = OpenDisplayOrSkip(why);
  if (!platform) GTEST_SKIP() << why;
  const auto probe = TX11Probe::Open();
  ASSERT_NE(probe, nullptr);
  const unsigned long window = platform->X11WindowId();
  ASSERT_NE(window, 0u);
  const bool wm = probe->WindowManagerRunning();
  const TRect screen = MakeRect(0, 0, probe->ScreenWidth(), probe->ScreenHeight());
  EXPECT_EQ(platform->ScreenSize(), (TSize{screen.Right, screen.Bottom}));
  TFrameCounter counter;
  platform->SetListener(&counter);
  const auto pump = [&] { platform->ProcessPendingEvents(); };
  platform->SetCaption(u"Orvane window test");
  platform->SetBorderStyle(TBorderStyle::Single);
  platform->ShowWindow();

  for (int round = 0; round < 3; ++round) {
    SCOPED_TRACE("round " + std::to_string(round) + (wm ? " under a window manager" : " without one"));
    platform->SetBorderStyle(TBorderStyle::Sizeable);
    platform->SetFullScreenBounds();
    const auto fullScreen = [&] {
      return probe->ClientRect(window) == screen && probe->OuterRect(window) == screen &&
             probe->FrameExtents(window) == TRect{} && probe->Viewable(window);
    };
    EXPECT_TRUE(WaitSettled(pump, fullScreen)) << "client " << Text(probe->ClientRect(window)) << " outer "
                                               << Text(probe->OuterRect(window));
    EXPECT_EQ(platform->ClientSize(), (TSize{screen.Right, screen.Bottom}));
    EXPECT_EQ(platform->FrameExtents(), TRect{});
    EXPECT_EQ(platform->Bounds(), screen);
    if (wm) {
      EXPECT_TRUE(HasAtom(probe->AtomNames(window, "_NET_WM_STATE"), "_NET_WM_STATE_FULLSCREEN"));
    }

    // As the switch does it: sizeable, the bounds worked out with the frame
    // known now, then a single border.
    const int framesBefore = counter.Frames;
    platform->SetBorderStyle(TBorderStyle::Sizeable);
    const TRect f = platform->FrameExtents();
    const TPoint origin{100 + 10 * round, 50 + 5 * round};
    platform->SetBounds(origin.X, origin.Y, 320 + f.Left + f.Right, 240 + f.Top + f.Bottom);
    platform->SetBorderStyle(TBorderStyle::Single);
    const auto windowed = [&] {
      const TRect outer = probe->OuterRect(window);
      const TRect client = probe->ClientRect(window);
      const TRect e = probe->FrameExtents(window);
      return outer.Left == origin.X && outer.Top == origin.Y && client.Right - client.Left == 320 &&
             client.Bottom - client.Top == 240 && client.Left - e.Left == outer.Left &&
             client.Top - e.Top == outer.Top && (!wm || e.Top > 0);
    };
    EXPECT_TRUE(WaitSettled(pump, windowed)) << "client " << Text(probe->ClientRect(window)) << " outer "
                                             << Text(probe->OuterRect(window)) << " frame "
                                             << Sides(probe->FrameExtents(window));
    const TRect client = probe->ClientRect(window);
    const TRect e = probe->FrameExtents(window);
    EXPECT_EQ(platform->ClientSize(), (TSize{320, 240}));
    EXPECT_EQ(platform->FrameExtents(), e);
    EXPECT_EQ(platform->Bounds(), MakeRect(client.Left - e.Left, client.Top - e.Top, client.Right + e.Right,
                                           client.Bottom + e.Bottom));
    EXPECT_EQ(platform->ScreenToClient(TPoint{client.Left + 5, client.Top + 7}), (TPoint{5, 7}));
    const TX11Probe::TSizeLimits limits = probe->SizeLimits(window);
    EXPECT_EQ(limits.MinWidth, 320);
    EXPECT_EQ(limits.MaxWidth, 320);
    EXPECT_EQ(limits.MinHeight, 240);
    EXPECT_EQ(limits.MaxHeight, 240);
    if (wm) {
      // The window manager framed it anew, and said so.
      EXPECT_GT(counter.Frames, framesBefore);
      const std::vector<std::string> actions = probe->AtomNames(window, "_NET_WM_ALLOWED_ACTIONS");
      EXPECT_TRUE(HasAtom(actions, "_NET_WM_ACTION_MINIMIZE"));
      EXPECT_FALSE(HasAtom(actions, "_NET_WM_ACTION_MAXIMIZE_HORZ"));
      EXPECT_FALSE(HasAtom(actions, "_NET_WM_ACTION_MAXIMIZE_VERT"));
      EXPECT_FALSE(HasAtom(actions, "_NET_WM_ACTION_RESIZE"));
    }
  }
  platform->SetListener(nullptr);
}

// The pointer as the window last saw it, also when it was warped to a place
// (which makes no raw input): what the frame draws at the pointer is where
// the events hovered.
TEST(SdlPlatform, ThePointerIsWhereTheWindowLastSawItWarpedOrNot) {
  std::string why;
  auto platform = OpenDisplayOrSkip(why);
  if (!platform) GTEST_SKIP() << why;
  const auto probe = TX11Probe::Open();
  ASSERT_NE(probe, nullptr);
  const unsigned long window = platform->X11WindowId();
  platform->SetBorderStyle(TBorderStyle::Single);
  platform->SetBounds(200, 150, 320, 240);
  platform->ShowWindow();
  const auto pump = [&] { platform->ProcessPendingEvents(); };
  ASSERT_TRUE(WaitSettled(pump, [&] { return probe->Viewable(window); }));
  const TRect client = probe->ClientRect(window);

  const bool xdotool = std::system("command -v xdotool >/dev/null 2>&1") == 0;
  const struct {
    TPoint At;  // client coordinates
    bool WithXdotool;
  } moves[] = {{{30, 40}, false}, {{250, 200}, false}, {{5, 230}, true}, {{160, 120}, true}, {{1, 1}, false}};
  for (const auto& move : moves) {
    const TPoint screenPoint{client.Left + move.At.X, client.Top + move.At.Y};
    if (move.WithXdotool) {
      if (!xdotool) continue;
      const std::string command =
          "xdotool mousemove " + std::to_string(screenPoint.X) + " " + std::to_string(screenPoint.Y);
      ASSERT_EQ(std::system(command.c_str()), 0);
    } else {
      probe->WarpPointer(screenPoint.X, screenPoint.Y);
    }
    EXPECT_TRUE(WaitSettled(pump, [&] { return platform->PointerPos() == move.At; }, 2000))
        << move.At.X << "," << move.At.Y << " reported " << platform->PointerPos().X << ","
        << platform->PointerPos().Y;
  }

  // The window moved under a still pointer, which X reports by no motion.
  const TPoint still{client.Left + 160, client.Top + 120};
  probe->WarpPointer(still.X, still.Y);
  ASSERT_TRUE(WaitSettled(pump, [&] { return platform->PointerPos() == (TPoint{160, 120}); }, 2000));
  const TRect f = platform->FrameExtents();
  platform->SetBounds(150, 110, 320 + f.Left + f.Right, 240 + f.Top + f.Bottom);
  const auto moved = [&] {
    const TRect now = probe->ClientRect(window);
    return now.Left != client.Left && platform->PointerPos() == (TPoint{still.X - now.Left, still.Y - now.Top});
  };
  EXPECT_TRUE(WaitSettled(pump, moved, 2000))
      << "client " << Text(probe->ClientRect(window)) << " reported " << platform->PointerPos().X << ","
      << platform->PointerPos().Y;
}

// Records the keys the platform reports, with the modifiers held, until the
// last key of the script went up.
class TKeyRecorder : public TPlatformListener {
 public:
  TKeyRecorder(TSdlPlatform& platform, TKeyCode lastKey) : platform_(platform), lastKey_(lastKey) {}
  void Tick() override {
    // Only a guard against a hang: the keys arrive long before.
    if (++ticks_ == 1000) platform_.Quit();
  }
  void KeyDown(TKeyCode key, TShiftState shift) override {
    std::string text = std::to_string(key);
    if (shift.Contains(TShift::Shift)) text += " Shift";
    if (shift.Contains(TShift::Ctrl)) text += " Ctrl";
    if (shift.Contains(TShift::Alt)) text += " Alt";
    Downs.push_back(text);
    if (key == 'L') AlarmHeldAtL = platform_.KeyState().IsShortCutDown(scCtrl | 'L');
  }
  void KeyUp(TKeyCode key, TShiftState /*shift*/) override {
    if (key == lastKey_) platform_.Quit();
  }
  std::vector<std::string> Downs;
  bool AlarmHeldAtL = false;

 private:
  TSdlPlatform& platform_;
  TKeyCode lastKey_;
  int ticks_ = 0;
};

// Real key presses of the X server, made with xdotool, reach the listener
// in our codes and fill the key-state table that the game step polls.
TEST(SdlPlatform, TurnsTheKeyboardsKeysIntoOurCodesAndKeyState) {
  std::string why;
  auto platform = OpenDisplayOrSkip(why);
  if (!platform) GTEST_SKIP() << why;
  if (std::system("command -v xdotool >/dev/null 2>&1") != 0)
    GTEST_SKIP() << "xdotool is not installed";
  platform->SetBorderStyle(TBorderStyle::None);
  platform->SetBounds(0, 0, 320, 240);
  platform->ShowWindow();
  platform->ProcessPendingEvents();

  const struct {
    const char* keys;  // xdotool's names
    std::vector<std::string> downs;
  } cases[] = {
      {"a", {"65"}},
      {"t", {"84"}},
      {"Control_L+l", {"17 Ctrl", "76 Ctrl"}},
      {"Control_L+r", {"17 Ctrl", "82 Ctrl"}},
      {"Shift_L+F2", {"16 Shift", "113 Shift"}},
      {"Alt_L+Return", {"18 Alt", "13 Alt"}},
      {"Left", {"37"}},
      {"Right", {"39"}},
      {"Up", {"38"}},
      {"Down", {"40"}},
      {"Home", {"36"}},
      {"End", {"35"}},
      {"Prior", {"33"}},
      {"Next", {"34"}},
      {"space", {"32"}},
      {"Pause", {"19"}},
      {"Escape", {"27"}},
      {"Tab", {"9"}},
      {"KP_Enter", {"13"}},
      {"BackSpace", {"8"}},
      {"Insert", {"45"}},
      {"Delete", {"46"}},
      {"F12", {"123"}},
      {"5", {"53"}},
      {"minus", {"189"}},
  };
  std::string command = "xdotool mousemove 40 40 key --delay 1";
  std::vector<std::string> expected;
  for (const auto& c : cases) {
    command += std::string(" ") + c.keys;
    expected.insert(expected.end(), c.downs.begin(), c.downs.end());
  }
  TKeyRecorder recorder(*platform, kKeyMinus);
  platform->SetListener(&recorder);
  ASSERT_EQ(std::system(command.c_str()), 0) << command;
  platform->Run();
  platform->SetListener(nullptr);

  EXPECT_EQ(recorder.Downs, expected);
  EXPECT_TRUE(recorder.AlarmHeldAtL);
  // Every key went up again.
  for (unsigned key = 1; key <= 0xFF; ++key)
    EXPECT_FALSE(platform->KeyState().IsDown(static_cast<TKeyCode>(key))) << key;
}

// The loop's ticks keep a 10 ms grid of the monotonic clock and none comes
// before its time; a tick the machine delayed beyond the next one only
// skips grid places, it never shifts the grid.
TEST(SdlPlatform, TicksFallOnTheGridAndNeverBeforeTheirTime) {
  std::string why;
  auto platform = OpenDisplayOrSkip(why);
  if (!platform) GTEST_SKIP() << why;
  struct TTickLog : TPlatformListener {
    explicit TTickLog(TSdlPlatform& p) : platform(p) {}
    void Tick() override {
      tickTimes.push_back(platform.TickTime());
      wakeTimes.push_back(platform.TickCountNs());
      if (tickTimes.size() == 30) platform.Quit();
    }
    TSdlPlatform& platform;
    std::vector<uint64_t> tickTimes;
    std::vector<uint64_t> wakeTimes;
  } log(*platform);
  platform->SetListener(&log);
  platform->Run();
  platform->SetListener(nullptr);
  ASSERT_EQ(log.tickTimes.size(), 30u);
  for (size_t i = 0; i < log.tickTimes.size(); ++i) {
    EXPECT_GE(log.wakeTimes[i], log.tickTimes[i] * 1'000'000) << i;
    if (i == 0) continue;
    const uint64_t step = log.tickTimes[i] - log.tickTimes[i - 1];
    EXPECT_TRUE(step > 0 && step % 10 == 0) << i << ": " << step;
  }
}

// Runs the loop until `done` says so; the tick count is only a guard
// against a hang.
class TLoopUntil : public TPlatformListener {
 public:
  TLoopUntil(TSdlPlatform& platform, std::function<bool()> done)
      : platform_(platform), done_(std::move(done)) {}
  void Tick() override {
    if (done_() || ++ticks_ == 1000) platform_.Quit();
  }
  void KeyDown(TKeyCode key, TShiftState /*shift*/) override {
    if (key == 'A') ADown = true;
  }
  void Activate() override { ++Activations; }
  void Deactivate() override { ++Deactivations; }
  bool ADown = false;
  int Activations = 0;
  int Deactivations = 0;

 private:
  TSdlPlatform& platform_;
  std::function<bool()> done_;
  int ticks_ = 0;
};

// A key still held when the focus goes to another window is up for the
// game step: its release will never reach us.
TEST(SdlPlatform, ForgetsTheKeysHeldWhenTheFocusLeaves) {
  std::string why;
  auto platform = OpenDisplayOrSkip(why);
  if (!platform) GTEST_SKIP() << why;
  if (std::system("command -v xdotool >/dev/null 2>&1") != 0)
    GTEST_SKIP() << "xdotool is not installed";
  platform->SetBorderStyle(TBorderStyle::None);
  platform->SetBounds(0, 0, 320, 240);
  platform->ShowWindow();
  platform->ProcessPendingEvents();
  // The key goes up in the X server whatever the test finds.
  struct TRelease {
    ~TRelease() { (void)std::system("xdotool keyup a"); }
  } release;

  bool held = false;
  TLoopUntil loop(*platform, [&] {
    held = platform->KeyState().IsDown('A');
    return held;
  });
  platform->SetListener(&loop);
  ASSERT_EQ(std::system("xdotool mousemove 40 40 keydown a"), 0);
  platform->Run();
  ASSERT_TRUE(held);
  EXPECT_TRUE(loop.ADown);
  EXPECT_TRUE(platform->IsActive());

  // The focus goes elsewhere, as when the user turns to another program.
  const auto probe = TX11Probe::Open();
  ASSERT_NE(probe, nullptr);
  probe->FocusAnotherWindow();
  const int deactivationsBefore = loop.Deactivations;
  TLoopUntil away(*platform, [&] { return !platform->IsActive(); });
  platform->SetListener(&away);
  platform->Run();
  platform->SetListener(nullptr);
  ASSERT_FALSE(platform->IsActive());
  EXPECT_EQ(away.Deactivations + deactivationsBefore, 1);
  EXPECT_FALSE(platform->KeyState().IsDown('A'));
  EXPECT_TRUE(platform->ShiftState().Empty());
}

// A window that shows a still menu for hours must not keep the screen
// awake: the screen saver starts as it would without us.
TEST(SdlPlatform, LetsTheScreenSaverStartWhileTheWindowIsShown) {
  std::string why;
  auto platform = OpenDisplayOrSkip(why);
  if (!platform) GTEST_SKIP() << why;
  const auto probe = TX11Probe::Open();
  ASSERT_NE(probe, nullptr);
  // Later tests read the screen's pixels: the saver goes off again whatever
  // this test finds.
  struct TRestore {
    TX11Probe& probe;
    ~TRestore() { probe.SetScreenSaverTimeout(-1); }
  } restore{*probe};
  platform->SetBorderStyle(TBorderStyle::None);
  platform->SetBounds(0, 0, 320, 240);
  platform->ShowWindow();
  probe->SetScreenSaverTimeout(1);
  bool on = false;
  TLoopUntil loop(*platform, [&] {
    on = probe->ScreenSaverRunning();
    return on;
  });
  platform->SetListener(&loop);
  platform->Run();
  platform->SetListener(nullptr);
  EXPECT_TRUE(on);
}

}  // namespace
}  // namespace platform
