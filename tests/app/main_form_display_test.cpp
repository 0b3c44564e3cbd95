// The main window on the real X display, as the program body makes it:
// where Alt+Enter puts it, asked of X itself, with a window manager and
// without one; and the drawn cursor under a pointer that was warped.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "app/main_form.h"
#include "app/resources/base_pictures.h"
#include "app/resources/settings.h"
#include "platform/sdl_platform.h"
#include "tests/app/content_tree.h"
#include "tests/support/x11/rect_text.h"
#include "tests/support/x11/x11_probe.h"

namespace {

class MainFormOnDisplayTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* display = std::getenv("DISPLAY");
    if (display == nullptr || *display == '\0') GTEST_SKIP() << "DISPLAY is not set: run under Xvfb";
    probe = TX11Probe::Open();
    if (!probe) GTEST_SKIP() << "cannot open display " << display;
    wm = probe->WindowManagerRunning();
    screen = MakeRect(0, 0, probe->ScreenWidth(), probe->ScreenHeight());
    tree = std::make_unique<TContentTree>();
  }

  void TearDown() override {
    MainForm.reset();
    sdl.reset();
    tree.reset();
    ResetBaseSpriteIndexes();
  }

  // The program's start with these settings, the first tick included;
  // every picture is a small square.
  void Start(const std::vector<std::string>& settings) {
    tree->WriteSettings(settings);
    tree->OpenResources();
    std::string error;
    // An X server that resets after its last client left refuses the next
    // connection for a moment.
    for (int attempt = 0; attempt < 20 && !sdl; ++attempt) {
      sdl = platform::TSdlPlatform::Create(error);
      if (!sdl) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    ASSERT_NE(sdl, nullptr) << error;
    window = sdl->X11WindowId();
    ASSERT_NE(window, 0u);
    MainForm = std::make_unique<TMainForm>(*sdl);
    MainForm->Loader.ReadPictureFile = [](TZipArchive*, std::u16string_view, TPixelBuffer& picture) {
      FillTestPicture(picture, 4, 4, 0x406080);
    };
    MainForm->FormCreate();
    sdl->ShowWindow();
    MainForm->Tick();
    ASSERT_TRUE(MainForm->Display->Active());
  }

  // The switch leaves the pointer where the user put it.
  void AltEnter(TX11Probe::TPointer at = {37, 41}) {
    probe->WarpPointer(at.X, at.Y);
    platform::TShiftState alt;
    alt.Include(platform::TShift::Alt);
    MainForm->FormKeyDown(platform::kKeyEnter, alt);
    WaitSettled([&] { Pump(); }, [] { return false; }, 200);
    EXPECT_EQ(probe->Pointer(), at);
  }

  void Pump() {
    sdl->ProcessPendingEvents();
    MainForm->Tick();
  }

  // Full screen: the whole screen at (0, 0), nothing framed, the back
  // buffer the screen's size.
  void ExpectFullScreen() {
    const auto ready = [&] {
      return probe->ClientRect(window) == screen && probe->OuterRect(window) == screen &&
             probe->FrameExtents(window) == TRect{};
    };
    EXPECT_TRUE(WaitSettled([&] { Pump(); }, ready))
        << "client " << Text(probe->ClientRect(window)) << " outer " << Text(probe->OuterRect(window));
    EXPECT_TRUE(Settings->Fullscreen);
    EXPECT_EQ(MainForm->Display->BackBufferWidth(), screen.Right);
    EXPECT_EQ(MainForm->Display->BackBufferHeight(), screen.Bottom);
    EXPECT_EQ(MainForm->Display->Width(), screen.Right);
  }

  // A window: its client area the back buffer's size, its outer frame
  // centred on the work area with the frame it really has, 0 where that
  // would be negative; not resizable, no maximise where a window manager
  // says what it allows.
  void ExpectWindow() {
    const int32_t width = MainForm->Display->BackBufferWidth();
    const int32_t height = MainForm->Display->BackBufferHeight();
    const TRect area = probe->WorkArea();
    const auto expectedOuter = [&] {
      const TRect f = probe->FrameExtents(window);
      const int32_t w = width + f.Left + f.Right;
      const int32_t h = height + f.Top + f.Bottom;
      const int32_t x = std::max(area.Left + (area.Right - area.Left - w) / 2, 0);
      const int32_t y = std::max(area.Top + (area.Bottom - area.Top - h) / 2, 0);
      return MakeRect(x, y, x + w, y + h);
    };
    const auto ready = [&] {
      const TRect client = probe->ClientRect(window);
      const TRect f = probe->FrameExtents(window);
      return probe->OuterRect(window) == expectedOuter() && client.Right - client.Left == width &&
             client.Bottom - client.Top == height && client.Left - f.Left == expectedOuter().Left &&
             (!wm || f.Top > 0);
    };
    EXPECT_TRUE(WaitSettled([&] { Pump(); }, ready))
        << "client " << Text(probe->ClientRect(window)) << " outer " << Text(probe->OuterRect(window))
        << " frame " << Sides(probe->FrameExtents(window)) << " wanted " << Text(expectedOuter());
    EXPECT_FALSE(Settings->Fullscreen);
    EXPECT_EQ(MainForm->Display->Width(), width);
    EXPECT_EQ(MainForm->Display->Height(), height);
    const TX11Probe::TSizeLimits limits = probe->SizeLimits(window);
    EXPECT_EQ(limits.MinWidth, width);
    EXPECT_EQ(limits.MaxWidth, width);
    EXPECT_EQ(limits.MinHeight, height);
    EXPECT_EQ(limits.MaxHeight, height);
    if (wm) {
      const std::vector<std::string> actions = probe->AtomNames(window, "_NET_WM_ALLOWED_ACTIONS");
      for (const char* refused : {"_NET_WM_ACTION_MAXIMIZE_HORZ", "_NET_WM_ACTION_MAXIMIZE_VERT",
                                  "_NET_WM_ACTION_RESIZE"}) {
        EXPECT_EQ(std::find(actions.begin(), actions.end(), refused), actions.end()) << refused;
      }
    }
  }

  std::unique_ptr<TX11Probe> probe;
  bool wm = false;
  TRect screen;
  std::unique_ptr<TContentTree> tree;
  std::unique_ptr<platform::TSdlPlatform> sdl;
  unsigned long window = 0;
};

TEST_F(MainFormOnDisplayTest, AltEnterFromFullScreenKeepsBothModesInPlace) {
  Start({"Fullscreen = 1"});
  SCOPED_TRACE(wm ? "under a window manager" : "without one");
  ExpectFullScreen();
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    AltEnter();
    // The desktop's size, kept from full screen: larger than any work area.
    ExpectWindow();
    AltEnter();
    ExpectFullScreen();
  }
}

TEST_F(MainFormOnDisplayTest, AltEnterFromAWindowKeepsBothModesInPlace) {
  // A small window centred, then one larger than the work area at (0, 0).
  for (const auto& [width, height] : {std::pair{800, 600}, std::pair{0, 0}}) {
    const int32_t w = width != 0 ? width : screen.Right + 40;
    const int32_t h = height != 0 ? height : screen.Bottom + 30;
    SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h) + (wm ? " under a window manager" : " without one"));
    Start({"Fullscreen = 0", "ScreenWidth = " + std::to_string(w), "ScreenHeight = " + std::to_string(h)});
    ASSERT_EQ(MainForm->Display->BackBufferWidth(), w);
    ExpectWindow();
    for (int round = 0; round < 2; ++round) {
      SCOPED_TRACE("round " + std::to_string(round));
      AltEnter();
      ExpectFullScreen();
      AltEnter();
      ExpectWindow();
    }
    MainForm.reset();
    sdl.reset();
    ResetBaseSpriteIndexes();
  }
}

// Remote-desktop and accessibility tools warp the pointer without raw
// input: the drawn cursor goes where the hover went.
TEST_F(MainFormOnDisplayTest, TheDrawnCursorFollowsAWarpedPointer) {
  Start({"Fullscreen = 0", "ScreenWidth = 640", "ScreenHeight = 480"});
  ExpectWindow();
  const TRect client = probe->ClientRect(window);
  const bool xdotool = std::system("command -v xdotool >/dev/null 2>&1") == 0;
  const struct {
    int32_t X;
    int32_t Y;
    bool WithXdotool;
  } moves[] = {{100, 90, false}, {500, 400, false}, {320, 20, true}, {12, 470, true}, {321, 241, false}};
  for (const auto& move : moves) {
    const int32_t x = client.Left + move.X;
    const int32_t y = client.Top + move.Y;
    if (move.WithXdotool) {
      if (!xdotool) continue;
      const std::string command = "xdotool mousemove " + std::to_string(x) + " " + std::to_string(y);
      ASSERT_EQ(std::system(command.c_str()), 0);
    } else {
      probe->WarpPointer(x, y);
    }
    const auto atPointer = [&] { return MenuManager->CursorX == move.X && MenuManager->CursorY == move.Y; };
    EXPECT_TRUE(WaitSettled([&] { Pump(); }, atPointer, 2000))
        << move.X << "," << move.Y << " drawn at " << MenuManager->CursorX << "," << MenuManager->CursorY;
  }
}

// A window that moves or grows under a still pointer gets no motion from
// X: the drawn cursor goes where the pointer now is in the window.
TEST_F(MainFormOnDisplayTest, TheDrawnCursorStaysUnderAStillPointerThroughAltEnter) {
  Start({"Fullscreen = 0", "ScreenWidth = 640", "ScreenHeight = 480"});
  SCOPED_TRACE(wm ? "under a window manager" : "without one");
  ExpectWindow();
  const TRect small = probe->ClientRect(window);
  const TX11Probe::TPointer at{small.Left + 300, small.Top + 200};
  probe->WarpPointer(at.X, at.Y);
  ASSERT_TRUE(WaitSettled([&] { Pump(); },
                          [&] { return MenuManager->CursorX == 300 && MenuManager->CursorY == 200; }, 2000));
  // Full screen, then a window of the screen's size: the client area moves
  // by the frame, the pointer stays inside it.
  for (const bool fullScreen : {true, false}) {
    SCOPED_TRACE(fullScreen ? "full screen" : "window");
    AltEnter(at);
    if (fullScreen) {
      ExpectFullScreen();
    } else {
      ExpectWindow();
    }
    const TRect client = probe->ClientRect(window);
    const auto underPointer = [&] {
      return MenuManager->CursorX == at.X - client.Left && MenuManager->CursorY == at.Y - client.Top;
    };
    EXPECT_TRUE(WaitSettled([&] { Pump(); }, underPointer, 2000))
        << "pointer at " << at.X - client.Left << "," << at.Y - client.Top << " drawn at "
        << MenuManager->CursorX << "," << MenuManager->CursorY;
  }
}

}  // namespace
