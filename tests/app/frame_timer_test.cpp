// The frame loop on the scripted platform: first entry, one frame per tick,
// dirty copies to the window, the cursor, the frames-per-second counter and
// text, exposure, re-entry and recovery from a failing frame.
#include "app/frame_timer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <stdexcept>
#include <tuple>

#include "platform/builtin_font.h"
#include "tests/app/frame_harness.h"

namespace {

using frame_test::TFrameHarness;
using frame_test::TRecordingScreen;

constexpr uint32_t kBlue = 0x0000FF;    // 0x00RRGGBB pixels
constexpr uint32_t kYellow = 0xFFFF00;  // as 0x00BBGGRR colours: 0x00FFFF

// Paints the page in 16 x 16 tiles, each only when it meets a dirty
// rectangle, in the colour of the moment.
void PaintTiles(TRecordingScreen& screen, const uint32_t& colour) {
  screen.OnPaint = [&colour](TScreenPainter& painter) {
    for (int32_t y = 0; y < painter.BackBufferHeight(); y += 16) {
      for (int32_t x = 0; x < painter.BackBufferWidth(); x += 16) {
        painter.FillDirtyRect(MakeRect(x, y, x + 16, y + 16), colour);
      }
    }
  };
}

TEST(FrameTimerTest, TheFirstTickEntersTheDisplayThenEveryTickDrawsAFrame) {
  TFrameHarness h;
  h.platform.RunUntil(5);
  EXPECT_FALSE(h.display->Active());
  h.platform.RunUntil(100);
  EXPECT_EQ(h.Count("LoadPictures"), 1);
  EXPECT_TRUE(h.display->Active());
  // Each run starts the grid afresh: ticks at 15, 25, ... 95.
  EXPECT_EQ(h.Screen(TScreenId::Title).Paints, 9);
  EXPECT_EQ(h.timer->FrameTickDepth(), 0);
  // The title screen is current but was never shown; every screen heard of
  // the entry.
  for (const std::string& e : h.Log) EXPECT_NE(e, "0 Show");
  EXPECT_EQ(std::count(h.Log.begin(), h.Log.end(), "13 DisplayEnter"), 1);
}

TEST(FrameTimerTest, ADisabledTimerDoesNothing) {
  TFrameHarness h;
  h.timer->Enabled = false;
  h.platform.RunUntil(100);
  EXPECT_FALSE(h.display->Active());
  EXPECT_EQ(h.Screen(TScreenId::Title).Paints, 0);
}

// Only dirty rectangles are repainted and reach the window: a tile that
// straddles a dirty rectangle is repainted, in the back buffer too, only
// where it is dirty.
TEST(FrameTimerTest, OnlyDirtyRectanglesAreCopiedToTheWindow) {
  TFrameHarness h;
  h.SetPointerClient(600, 400);
  uint32_t colour = 0xFF0000;  // blue as a colour
  TRecordingScreen& title = h.Screen(TScreenId::Title);
  PaintTiles(title, colour);
  h.platform.RunUntil(10);
  EXPECT_EQ(h.WindowPixel(0, 0), kBlue);
  EXPECT_EQ(h.WindowPixel(639, 479), kBlue);

  colour = 0x00FFFF;
  title.OnUpdate = [&] { h.manager->AddDirtyRect(MakeRect(20, 20, 40, 30)); };
  h.platform.RunUntil(20);
  const TBackBuffer& back = h.display->BackBuffer();
  for (const auto& [x, y, inBack, inWindow] :
       std::vector<std::tuple<int32_t, int32_t, uint32_t, uint32_t>>{
           {20, 20, kYellow, kYellow},
           {39, 29, kYellow, kYellow},
           {16, 16, kBlue, kBlue},  // same tile, outside the dirty rectangle
           {47, 31, kBlue, kBlue},
           {48, 20, kBlue, kBlue},  // a tile that meets nothing dirty
           {100, 100, kBlue, kBlue},
       }) {
    SCOPED_TRACE(std::to_string(x) + "," + std::to_string(y));
    EXPECT_EQ(back.Row(y)[x], inBack);
    EXPECT_EQ(h.WindowPixel(x, y), inWindow);
  }
  // The list lives for one frame.
  EXPECT_TRUE(h.manager->DirtyRects().empty());
}

// A rectangle marked after the frame's clear is cleared where the clear did
// not reach, before anything is drawn in it and before it is copied; what
// was drawn where the list covered it already stays. Marking the whole
// window late clears all the rest of it.
TEST(FrameTimerTest, ARectangleMarkedAfterTheClearIsClearedBeforeItIsDrawn) {
  using TPixels = std::vector<std::tuple<int32_t, int32_t, uint32_t>>;
  const struct {
    const char* name;
    std::function<void(TMenuManager&)> markLate;
    TPixels shown;
  } cases[] = {
      {"a rectangle",
       [](TMenuManager& m) { m.AddDirtyRect(MakeRect(16, 16, 48, 48)); },
       TPixels{
           {20, 20, kBlue},    // drawn before the late rectangle, inside the first
           {28, 28, 0u},       // cleared by the clear
           {36, 36, 0u},       // cleared as it was marked
           {30, 44, 0u},
           {42, 42, kBlue},    // drawn after it was marked
           {50, 50, kYellow},  // never dirty
           {639, 479, kYellow},
       }},
      {"the whole window",
       [](TMenuManager& m) { m.InvalidateAll(); },
       TPixels{
           {20, 20, kBlue},
           {28, 28, 0u},
           {36, 36, 0u},
           {42, 42, kBlue},
           {50, 50, 0u},  // cleared as it was marked
           {639, 479, 0u},
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TFrameHarness h;
    h.SetPointerClient(600, 400);
    uint32_t colour = 0x00FFFF;
    TRecordingScreen& title = h.Screen(TScreenId::Title);
    PaintTiles(title, colour);
    h.platform.RunUntil(10);
    ASSERT_EQ(h.WindowPixel(40, 40), kYellow);

    title.OnUpdate = [&] { h.manager->AddDirtyRect(MakeRect(0, 0, 32, 32)); };
    title.OnPaint = [&](TScreenPainter& painter) {
      painter.ClearBackBuffer(0);
      painter.FillDirtyRect(MakeRect(0, 0, 24, 24), 0xFF0000);
      c.markLate(*h.manager);
      painter.FillDirtyRect(MakeRect(40, 40, 44, 44), 0xFF0000);
    };
    h.platform.RunUntil(20);
    for (const auto& [x, y, shown] : c.shown) {
      SCOPED_TRACE(std::to_string(x) + "," + std::to_string(y));
      EXPECT_EQ(h.WindowPixel(x, y), shown);
    }
  }
}

TEST(FrameTimerTest, ExposureMarksTheWholeWindowDirtyOnlyWhileEntered) {
  TFrameHarness h;
  h.SetPointerClient(600, 400);
  h.platform.RunUntil(30);
  // Drawn behind the frame loop's back: the window shows it only once an
  // exposure makes the next frame copy everything.
  h.display->FillBackBuffer(0x00FF00);
  h.platform.RunUntil(50);
  EXPECT_EQ(h.WindowPixel(320, 240), 0u);
  platform::TPlatformEvent expose;
  expose.Kind = platform::TPlatformEvent::TKind::Expose;
  h.platform.Schedule(55, expose);
  h.platform.RunUntil(60);
  EXPECT_EQ(h.WindowPixel(0, 0), 0x00FF00u);
  EXPECT_EQ(h.WindowPixel(639, 479), 0x00FF00u);

  h.display->LeaveDisplay();
  h.display->Paint();
  EXPECT_TRUE(h.manager->DirtyRects().empty());
}

TEST(FrameTimerTest, TheSoftwareCursorFollowsThePointerWithItsColourKey) {
  TFrameHarness h(
      frame_test::THarnessOptions{{1366, 768}, {0, 0, 1366, 768}, {2, 24, 2, 2}, false, 640, 480});
  h.AddCursor();
  h.SetPointerClient(100, 50);
  h.platform.RunUntil(10);
  EXPECT_EQ(h.manager->CursorX, 100);
  EXPECT_EQ(h.manager->CursorY, 50);
  EXPECT_EQ(h.WindowPixel(101, 51), 0xFF0000u);
  EXPECT_EQ(h.WindowPixel(103, 53), 0xFF0000u);
  EXPECT_EQ(h.WindowPixel(100, 50), 0u);  // the key shows what lies below
  EXPECT_EQ(h.WindowPixel(104, 50), 0u);

  // One pixel to the right: the old and the new place are copied, and the
  // picture moves with the pointer although no mouse event came.
  h.SetPointerClient(101, 50);
  h.platform.RunUntil(20);
  EXPECT_EQ(h.WindowPixel(104, 51), 0xFF0000u);

  // Not on the loading screen.
  h.manager->ShowScreen(TScreenId::Loading);
  h.display->FillBackBuffer(0);
  h.manager->InvalidateAll();
  h.platform.RunUntil(30);
  EXPECT_EQ(h.WindowPixel(102, 51), 0u);
}

TEST(FrameTimerTest, FramesAreCountedPerSecondAndShownInTheCorner) {
  TFrameHarness h;
  h.SetPointerClient(600, 400);
  Settings->ShowFramePerSecond = true;
  h.platform.RunUntil(990);
  EXPECT_EQ(h.manager->FramesPerSecond, 0);
  // The tick at 1000 ms is the hundredth frame.
  h.platform.RunUntil(1000);
  EXPECT_EQ(h.manager->FramesPerSecond, 100);
  EXPECT_EQ(h.timer->LastFpsTick(), 1000u);
  EXPECT_EQ(h.timer->FrameCount(), 0);

  // Half a second of slow frames: the count shown is the last second's.
  TRecordingScreen& title = h.Screen(TScreenId::Title);
  title.OnUpdate = [&] { h.platform.Advance(15); };
  h.platform.RunUntil(1500);
  EXPECT_EQ(h.manager->FramesPerSecond, 100);
  h.platform.RunUntil(2100);
  EXPECT_GT(h.manager->FramesPerSecond, 0);
  EXPECT_LT(h.manager->FramesPerSecond, 100);

  // White digits on black in the built-in font, at the top-left corner.
  const std::string digits = std::to_string(h.manager->FramesPerSecond);
  const std::u16string text(digits.begin(), digits.end());
  platform::TSurface expected(platform::BuiltinTextWidth(text), platform::BuiltinTextHeight());
  platform::DrawBuiltinText(expected, 0, 0, text, 0xFFFFFF, 0);
  bool sawWhite = false;
  for (int32_t y = 0; y < expected.Height(); ++y) {
    for (int32_t x = 0; x < expected.Width(); ++x) {
      ASSERT_EQ(h.WindowPixel(x, y), expected.Pixel(x, y)) << x << "," << y;
      sawWhite = sawWhite || expected.Pixel(x, y) == 0xFFFFFFu;
    }
  }
  EXPECT_TRUE(sawWhite);
}

TEST(FrameTimerTest, TheFramesPerSecondRectangleIsTwiceTheTextWide) {
  TFrameHarness h;
  h.SetPointerClient(600, 400);
  Settings->ShowFramePerSecond = true;
  std::vector<TRect> seen;
  h.Screen(TScreenId::Title).OnUpdate = [&] { seen = h.manager->DirtyRects(); };
  h.platform.RunUntil(30);
  ASSERT_FALSE(seen.empty());
  EXPECT_EQ(seen.back(),
            MakeRect(0, 0, 2 * platform::BuiltinTextWidth(u"0"), platform::BuiltinTextHeight()));
}

// Event processing inside a frame lets a due tick in: it must not draw a
// second frame inside the first.
TEST(FrameTimerTest, ATickInsideAFrameDoesNothing) {
  TFrameHarness h;
  TRecordingScreen& title = h.Screen(TScreenId::Title);
  int nestedTicks = 0;
  int nestedPaints = 0;
  title.OnPaint = [&](TScreenPainter&) {
    if (title.Paints != 3) return;
    const int ticks = h.Ticks;
    h.platform.Advance(30);
    h.platform.ProcessPendingEvents();
    nestedTicks = h.Ticks - ticks;
    nestedPaints = title.Paints - 3;
    EXPECT_EQ(h.timer->FrameTickDepth(), 1);
  };
  h.platform.RunUntil(100);
  EXPECT_EQ(nestedTicks, 1);
  EXPECT_EQ(nestedPaints, 0);
  EXPECT_GT(title.Paints, 3);
  EXPECT_EQ(h.timer->FrameTickDepth(), 0);
}

TEST(FrameTimerTest, AFailingFrameLeavesAndEntersTheDisplayAgain) {
  TFrameHarness h;
  h.SetPointerClient(600, 400);
  TRecordingScreen& title = h.Screen(TScreenId::Title);
  bool fail = false;
  std::vector<TRect> dirtyAfterRecovery;
  title.OnUpdate = [&] {
    if (fail) {
      fail = false;
      h.manager->AddDirtyRect(MakeRect(5, 5, 6, 6));
      throw std::runtime_error("frame");
    }
    if (dirtyAfterRecovery.empty()) dirtyAfterRecovery = h.manager->DirtyRects();
  };
  h.platform.RunUntil(20);
  dirtyAfterRecovery.clear();
  const int paints = title.Paints;
  fail = true;
  EXPECT_NO_THROW(h.platform.RunUntil(30));
  EXPECT_EQ(title.Paints, paints);  // the failed frame painted nothing
  EXPECT_EQ(h.Count("Leave"), 1);
  EXPECT_EQ(h.Count("LoadPictures"), 2);
  EXPECT_TRUE(h.display->Active());
  h.platform.RunUntil(40);
  EXPECT_EQ(title.Paints, paints + 1);
  EXPECT_EQ(dirtyAfterRecovery, (std::vector<TRect>{MakeRect(0, 0, 640, 480)}));
}

TEST(FrameTimerTest, AFailingEntryIsTriedAgainOnTheNextTick) {
  TFrameHarness h;
  int attempts = 0;
  h.LoadPictures = [&] {
    if (++attempts == 1) throw std::runtime_error("load");
  };
  EXPECT_NO_THROW(h.platform.RunUntil(10));
  EXPECT_FALSE(h.display->Active());
  EXPECT_TRUE(h.platform.InputEnabled());
  h.platform.RunUntil(20);
  EXPECT_EQ(attempts, 2);
  EXPECT_TRUE(h.display->Active());
  EXPECT_EQ(h.Screen(TScreenId::Title).Paints, 1);
}

}  // namespace
