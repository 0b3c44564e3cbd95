// The display control: modes, screen size, window modes, entering and
// leaving, dropped input, the progress bar and the full-screen switch.
#include "app/display_control.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>

#include "app/resources/settings.h"
#include "platform/test_platform.h"
#include "tests/app/frame_harness.h"

namespace {

using frame_test::TFrameHarness;
using frame_test::THarnessOptions;
using platform::TBorderStyle;
using platform::TPlatformEvent;

// The six fixed modes take indexes 0 to 5. A desktop size that is among them adds nothing, as 1024
// x 768 at index 2 shows; any other, such as 1366 x 768, is appended as index 6.
TEST(DisplayModeListTest, HoldsTheFixedModesAndTheDesktopOnce) {
  const TDisplayModeList common(1024, 768);
  EXPECT_EQ(common.DisplayModeCount(), 6);
  EXPECT_EQ(common.FindDisplayMode(1024, 768, 32), 2);

  const TDisplayModeList wide(1366, 768);
  ASSERT_EQ(wide.DisplayModeCount(), 7);
  // The last field of a mode is its own index in the list.
  EXPECT_EQ(wide.GetMode(6), (TDisplayMode{1366, 768, 32, 6}));
  EXPECT_EQ(wide.GetMode(0), (TDisplayMode{640, 480, 32, 0}));
  EXPECT_EQ(wide.GetMode(5), (TDisplayMode{1920, 1440, 32, 5}));
  // The colour depth has to match too: the size exists, but with 32 bits, so the search gives -1.
  EXPECT_EQ(wide.FindDisplayMode(1366, 768, 16), -1);
  // An index past either end gives an empty mode instead of failing.
  EXPECT_EQ(wide.GetMode(7), TDisplayMode{});
  EXPECT_EQ(wide.GetMode(-1), TDisplayMode{});
  EXPECT_EQ(wide.CurrentMode, TDisplayMode{});
}

TEST(DisplayControlTest, EnterFindsTheControlSizeAmongTheModesOrKeepsTheMode) {
  platform::TTestPlatform platform;
  TDisplayControl display(platform);
  std::vector<std::string> order;
  display.OnBeforeEnter = [&] { order.push_back("before"); };
  display.OnLoadPictures = [&] {
    // While the pictures load, the control is in between: entering, but not yet active.
    order.push_back("load");
    EXPECT_TRUE(display.Entering());
    EXPECT_FALSE(display.Active());
  };
  display.OnAfterEnter = [&] { order.push_back("after"); };
  display.OnLeave = [&] { order.push_back("leave"); };

  // 800 x 600 is the fixed mode at index 1, which the entry makes the current one.
  display.SetScreenSize(800, 600);
  EXPECT_TRUE(display.ActivateDisplay());
  EXPECT_TRUE(display.Active());
  EXPECT_FALSE(display.Entering());
  EXPECT_EQ(display.Modes().CurrentMode, (TDisplayMode{800, 600, 32, 1}));
  // Already entered: nothing runs again.
  display.EnsureDisplay();
  EXPECT_EQ(order, (std::vector<std::string>{"before", "load", "after"}));

  display.LeaveDisplay();
  EXPECT_FALSE(display.Active());
  // 1000 x 700 is in no list entry, so the second entry leaves the mode found by the first, 800 x
  // 600, in place.
  display.SetScreenSize(1000, 700);
  display.EnterDisplay();
  EXPECT_EQ(display.Modes().CurrentMode, (TDisplayMode{800, 600, 32, 1}));
  EXPECT_EQ(order, (std::vector<std::string>{"before", "load", "after", "leave", "before", "load",
                                             "after"}));
}

// The loader calls back into EnterDisplay, as an event run during loading could. Without the guard
// on a running entry this would recurse until the stack is full.
TEST(DisplayControlTest, AnEntryInsideAnEntryDoesNothing) {
  platform::TTestPlatform platform;
  TDisplayControl display(platform);
  int loads = 0;
  display.OnLoadPictures = [&] {
    ++loads;
    display.EnterDisplay();
  };
  display.EnterDisplay();
  EXPECT_EQ(loads, 1);
  EXPECT_TRUE(display.Active());
}

// The exception reaches the caller, but the entry has to undo its own state on the way: a flag
// left set would block later entries, and input left off would make the window deaf.
TEST(DisplayControlTest, AThrowingLoaderLeavesInputOnAndTheDisplayLeft) {
  platform::TTestPlatform platform;
  TDisplayControl display(platform);
  display.OnLoadPictures = [] { throw std::runtime_error("load"); };
  EXPECT_THROW(display.EnterDisplay(), std::runtime_error);
  EXPECT_FALSE(display.Active());
  EXPECT_FALSE(display.Entering());
  EXPECT_TRUE(platform.InputEnabled());
}

TEST(DisplayControlTest, ScreenSettingsSizeTheBackBufferAndTheControl) {
  // In a window each side is held to the range 160 to 8192 by itself: 100 x 20000 becomes 160 x
  // 8192, and zero or negative sides become 160. In full screen the size asked for is ignored.
  struct {
    bool FullScreen;
    int32_t Width;
    int32_t Height;
    int32_t ExpectWidth;
    int32_t ExpectHeight;
  } const cases[] = {
      {false, 800, 600, 800, 600},
      {true, 800, 600, 1366, 768},  // the desktop, written back to the settings
      {false, 100, 20000, 160, 8192},
      {false, -5, 0, 160, 160},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.Width) + " x " + std::to_string(c.Height));
    platform::TTestPlatform platform;
    TDisplayControl display(platform);
    TSettings settings;
    settings.Fullscreen = c.FullScreen;
    settings.ScreenWidth = c.Width;
    settings.ScreenHeight = c.Height;
    display.ApplyScreenSettings(settings);
    // The corrected size goes back into the settings, so the settings, the back buffer and the
    // control agree afterwards.
    EXPECT_EQ(settings.ScreenWidth, c.ExpectWidth);
    EXPECT_EQ(settings.ScreenHeight, c.ExpectHeight);
    EXPECT_EQ(display.BackBufferWidth(), c.ExpectWidth);
    EXPECT_EQ(display.BackBufferHeight(), c.ExpectHeight);
    EXPECT_EQ(display.Width(), c.ExpectWidth);
    EXPECT_EQ(display.Height(), c.ExpectHeight);
  }
}

// The global function finds its control through Settings->DisplayControl. Each missing link is
// tried in turn: no settings at all, then settings without a control, where the back buffer stays
// at width 0, and last both.
TEST(DisplayControlTest, GlobalApplyScreenSettingsNeedsTheSettingsAndTheirControl) {
  platform::TTestPlatform platform;
  TDisplayControl display(platform);
  ApplyScreenSettings();  // no settings object: nothing
  Settings = std::make_unique<TSettings>();
  Settings->Fullscreen = false;
  Settings->ScreenWidth = 800;
  Settings->ScreenHeight = 600;
  ApplyScreenSettings();
  EXPECT_EQ(display.BackBufferWidth(), 0);
  Settings->DisplayControl = &display;
  ApplyScreenSettings();
  EXPECT_EQ(display.BackBufferWidth(), 800);
  // Settings is a global that holds a plain pointer to the local control, so it has to go before
  // the control does.
  Settings.reset();
}

TEST(DisplayControlTest, WindowModeCentresTheFramedWindowOnTheWorkArea) {
  // The frame of 1, 20, 1, 1 adds 2 to the width and 21 to the height. With the panel the top is
  // 30 + (738 - 501) / 2 = 148, rounded down. A window of 1602 x 921 would be centred at negative
  // coordinates, so it is put at the corner instead and its title stays reachable.
  struct {
    const char* Name;
    TRect WorkArea;
    int32_t Width;
    int32_t Height;
    TRect ExpectBounds;
  } const cases[] = {
      // 642 x 501 with the frame: (1366 - 642) / 2, (768 - 501) / 2.
      {"centred", {0, 0, 1366, 768}, 640, 480, {362, 133, 1004, 634}},
      {"panel on top", {0, 30, 1366, 768}, 640, 480, {362, 148, 1004, 649}},
      {"larger than the work area", {0, 0, 1366, 768}, 1600, 900, {0, 0, 1602, 921}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    // The harness applies the settings and the window mode in its constructor, so the window is
    // already placed when the checks begin.
    TFrameHarness h(
        THarnessOptions{{1366, 768}, c.WorkArea, {1, 20, 1, 1}, false, c.Width, c.Height});
    EXPECT_EQ(h.platform.Bounds(), c.ExpectBounds);
    EXPECT_EQ(h.platform.BorderStyle(), TBorderStyle::Single);
    EXPECT_EQ(h.platform.ClientSize(), (platform::TSize{c.Width, c.Height}));
    EXPECT_EQ(h.display->Width(), c.Width);
    EXPECT_EQ(h.display->Height(), c.Height);
    EXPECT_FALSE(h.platform.CursorVisible());
  }
}

// The work area is 40 pixels shorter than the screen and the settings ask for 640 x 480. Neither
// counts in full screen: the window covers the whole 1366 x 768, and the back buffer follows it.
TEST(DisplayControlTest, FullScreenIsABorderlessWindowAtTheDesktopSize) {
  TFrameHarness h(THarnessOptions{{1366, 768}, {0, 0, 1366, 728}, {1, 20, 1, 1}, true, 640, 480});
  EXPECT_EQ(h.platform.BorderStyle(), TBorderStyle::None);
  EXPECT_EQ(h.platform.Bounds(), MakeRect(0, 0, 1366, 768));
  EXPECT_EQ(h.platform.ClientSize(), (platform::TSize{1366, 768}));
  EXPECT_EQ(h.display->BackBufferWidth(), 1366);
  EXPECT_EQ(h.display->BackBufferHeight(), 768);
  EXPECT_FALSE(h.platform.CursorVisible());
}

// The window manager's frame comes after the window was placed without it
// (as on the way back from full screen): the window is centred again with
// its frame and keeps its client size; full screen stays as it is.
TEST(DisplayControlTest, ANewFrameCentresTheWindowAgainButLeavesFullScreen) {
  TFrameHarness window(THarnessOptions{{1366, 768}, {0, 0, 1366, 768}, {0, 0, 0, 0}, false, 640, 480});
  // Without a frame the window is just its client area: (1366 - 640) / 2 = 363 and (768 - 480) / 2
  // = 144.
  EXPECT_EQ(window.platform.Bounds(), MakeRect(363, 144, 1003, 624));
  window.platform.SetFrame(MakeRect(1, 20, 1, 1));
  window.display->WindowFrameChanged();
  // The outer size has grown to 642 x 501, so the corner moves from 363, 144 to 362, 133 while the
  // client area keeps its 640 x 480.
  EXPECT_EQ(window.platform.Bounds(), MakeRect(362, 133, 1004, 634));
  EXPECT_EQ(window.platform.ClientSize(), (platform::TSize{640, 480}));
  EXPECT_EQ(window.platform.BorderStyle(), TBorderStyle::Single);

  // This harness replaces the global Settings of the first one, so the checks on the first window
  // have to be finished by now.
  TFrameHarness full(THarnessOptions{{1366, 768}, {0, 0, 1366, 728}, {1, 20, 1, 1}, true, 640, 480});
  full.display->WindowFrameChanged();
  EXPECT_EQ(full.platform.Bounds(), MakeRect(0, 0, 1366, 768));
  EXPECT_EQ(full.platform.BorderStyle(), TBorderStyle::None);
}

TEST(DisplayControlTest, ProgressBarIsDrawnOnTheWindowAndClampedTo100) {
  // The bar spans columns 160 to 479. At 50 percent its first 160 columns are white, which puts
  // the first grey one at 320. A value above 100 is cut to 100 and stored that way, while a
  // negative one is left as it is and draws nothing.
  struct {
    int32_t Percent;
    int32_t StoredPercent;
    int32_t WhiteEnd;  // first column right of the white part
  } const cases[] = {
      {0, 0, -1},  // nothing drawn
      {-3, -3, -1},
      {50, 50, 160 + 160},
      {150, 100, 160 + 320},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Percent);
    platform::TTestPlatform platform;
    TDisplayControl display(platform);
    display.SetScreenSize(640, 480);
    display.ProgressVisible = true;
    display.ProgressPercent = c.Percent;
    display.DrawProgressBar();
    EXPECT_EQ(display.ProgressPercent, c.StoredPercent);
    // Half of 640 wide from x 160, 480 / 32 = 15 high from y 232.
    const platform::TSurface& w = platform.WindowPixels();
    if (c.WhiteEnd < 0) {
      EXPECT_EQ(w.Pixel(160, 232), 0u);
      EXPECT_EQ(w.Pixel(479, 246), 0u);
      continue;
    }
    // The pixels just outside the bar on each side stay black, which pins its edges to columns 160
    // and 479 and rows 232 to 246.
    EXPECT_EQ(w.Pixel(159, 232), 0u);
    EXPECT_EQ(w.Pixel(160, 232), 0xFFFFFFu);
    EXPECT_EQ(w.Pixel(c.WhiteEnd - 1, 246), 0xFFFFFFu);
    if (c.WhiteEnd < 480) {
      EXPECT_EQ(w.Pixel(c.WhiteEnd, 246), 0x808080u);
    }
    // The last column is white for a full bar alone; otherwise it belongs to the grey rest.
    EXPECT_EQ(w.Pixel(479, 246), c.WhiteEnd == 480 ? 0xFFFFFFu : 0x808080u);
    EXPECT_EQ(w.Pixel(480, 240), 0u);
    EXPECT_EQ(w.Pixel(300, 231), 0u);
    EXPECT_EQ(w.Pixel(300, 247), 0u);
  }
}

// At 60 percent the white part would reach column 351, so the pixel at 200, 240 would be white if
// the bar were drawn.
TEST(DisplayControlTest, ProgressBarStaysHiddenWhenNotVisible) {
  platform::TTestPlatform platform;
  TDisplayControl display(platform);
  display.SetScreenSize(640, 480);
  display.ProgressPercent = 60;
  display.DrawProgressBar();
  EXPECT_EQ(platform.WindowPixels().Pixel(200, 240), 0u);
}

// The loader lets pending events run through the progress bar; key and
// mouse events then reach nobody, Alt+Enter included, and a due tick
// neither draws nor enters again.
TEST(DisplayControlTest, EnteringDropsKeyAndMouseEventsAndTicks) {
  TFrameHarness h;
  int pass = 0;
  h.LoadPictures = [&] {
    // A wrong second entry must not queue the events again; it just raises the count checked
    // below.
    if (++pass != 1) return;
    // Everything is scheduled for the present moment, so it is due as soon as the progress bar
    // lets events run.
    const uint64_t now = h.platform.TickCount();
    h.platform.ScheduleKey(now, platform::kKeyA, true);
    h.platform.ScheduleKey(now, platform::kKeyA, false);
    h.platform.ScheduleMouse(now, TPlatformEvent::TKind::MouseDown, 10, 10);
    h.platform.ScheduleMouse(now, TPlatformEvent::TKind::MouseUp, 10, 10);
    h.platform.ScheduleMouse(now, TPlatformEvent::TKind::MouseMove, 12, 12);
    // A complete Alt+Enter: had it reached the main window, the full-screen setting would have
    // flipped.
    h.platform.ScheduleKey(now, platform::kKeyLeftAlt, true);
    h.platform.ScheduleKey(now, platform::kKeyEnter, true);
    h.platform.ScheduleKey(now, platform::kKeyEnter, false);
    h.platform.ScheduleKey(now, platform::kKeyLeftAlt, false);
    h.platform.Advance(50);  // ticks fall due while loading
    h.display->ProgressPercent = 50;
    h.display->DrawProgressBar();
  };
  // The key after A, scheduled well after the entry, shows that input works again and that the log
  // would have caught the earlier keys.
  h.platform.ScheduleKey(200, platform::kKeyA + 1, true);
  h.platform.RunUntil(200);

  EXPECT_EQ(pass, 1);
  // Still windowed, so the Alt+Enter from the loader had no effect.
  EXPECT_FALSE(Settings->Fullscreen);
  EXPECT_TRUE(h.platform.InputEnabled());
  // Only B, after the entry, reached the title screen.
  std::vector<std::string> keys;
  for (const std::string& e : h.Log) {
    // Log lines begin with the screen's id, 0 for the title screen; rfind with position 0 tests
    // for a prefix.
    if (e.rfind("0 Key", 0) == 0 || e.rfind("0 Mouse", 0) == 0) keys.push_back(e);
  }
  EXPECT_EQ(keys, (std::vector<std::string>{"0 KeyDown 66"}));
  // The first frame follows the entry within the same tick; the ticks due
  // inside the entry drew nothing.
  const auto firstPaint = std::find(h.Log.begin(), h.Log.end(), "0 Paint");
  const auto entered = std::find(h.Log.begin(), h.Log.end(), "0 DisplayEnter");
  // Both searches find the first occurrence, so this compares the first entry with the first
  // frame.
  EXPECT_LT(entered - h.Log.begin(), firstPaint - h.Log.begin());
  EXPECT_EQ(h.Count("LoadPictures"), 1);
}

TEST(DisplayControlTest, AltEnterLeavesFlipsAndEntersAgain) {
  TFrameHarness h;
  // The second entry starts from a key event between two ticks, outside the
  // frame loop: ticks that fall due while it loads draw nothing and enter
  // nothing.
  int pass = 0;
  // Starts at -1 so that the check for 0 also fails when the second load never happens.
  int paintsDuringLoad = -1;
  h.LoadPictures = [&] {
    // The first entry is the normal start and the third is the way back to a window; the loader
    // acts on the second alone.
    if (++pass != 2) return;
    const int before = h.Screen(TScreenId::Title).Paints;
    // Lets several ticks fall due first; drawing the progress bar then gives them their chance to
    // run.
    h.platform.Advance(35);
    h.display->ProgressPercent = 10;
    h.display->DrawProgressBar();
    paintsDuringLoad = h.Screen(TScreenId::Title).Paints - before;
  };
  // Ctrl is held as well, to show that the switch needs Alt among the modifiers and not Alt by
  // itself.
  h.platform.ScheduleKey(105, platform::kKeyCtrl, true);
  h.platform.ScheduleKey(105, platform::kKeyLeftAlt, true);
  h.platform.ScheduleKey(105, platform::kKeyEnter, true);
  h.platform.ScheduleKey(105, platform::kKeyEnter, false);
  h.platform.ScheduleKey(105, platform::kKeyLeftAlt, false);
  h.platform.ScheduleKey(105, platform::kKeyCtrl, false);
  h.platform.RunUntil(150);

  // The switch leaves the display before it enters again, so the loader runs once per entry and
  // the pictures are loaded anew for the new size.
  EXPECT_EQ(h.Events,
            (std::vector<std::string>{"BeforeEnter", "LoadPictures", "AfterEnter", "Leave",
                                      "BeforeEnter", "LoadPictures", "AfterEnter"}));
  EXPECT_TRUE(Settings->Fullscreen);
  // The desktop width has replaced the 640 of the harness in the settings, so the way back gives a
  // window of that size and not the earlier one.
  EXPECT_EQ(Settings->ScreenWidth, 1366);
  EXPECT_EQ(h.platform.BorderStyle(), TBorderStyle::None);
  EXPECT_EQ(h.platform.Bounds(), MakeRect(0, 0, 1366, 768));
  EXPECT_EQ(h.display->BackBufferWidth(), 1366);
  // The desktop size isn't a fixed mode, so the entry finds it at index 6, where the list appended
  // it.
  EXPECT_EQ(h.display->Modes().CurrentMode, (TDisplayMode{1366, 768, 32, 6}));
  EXPECT_TRUE(h.display->Active());
  EXPECT_EQ(paintsDuringLoad, 0);
  // Enter went to the main window, not to a screen; Ctrl and Alt did.
  for (const std::string& e : h.Log) EXPECT_NE(e, "0 KeyDown 13");

  // And back: a window of the size the settings now hold.
  h.platform.ScheduleKey(205, platform::kKeyLeftAlt, true);
  h.platform.ScheduleKey(205, platform::kKeyEnter, true);
  h.platform.RunUntil(250);
  EXPECT_FALSE(Settings->Fullscreen);
  EXPECT_EQ(h.platform.BorderStyle(), TBorderStyle::Single);
  // One load for the start and one for each of the two switches.
  EXPECT_EQ(h.Count("LoadPictures"), 3);
}

}  // namespace
