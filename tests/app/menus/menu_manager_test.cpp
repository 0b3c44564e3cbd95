// The menu manager: screens and switching, logical space, dirty rectangles,
// the cursor, notifications and input routing to the current screen and
// its focused item.
#include "app/menus/menu_manager.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "app/display_control.h"
#include "platform/test_platform.h"
#include "tests/app/frame_harness.h"

namespace {

using frame_test::TFrameHarness;
using frame_test::THarnessOptions;
using frame_test::TRecordingItem;
using frame_test::TRecordingScreen;
using platform::TMouseButton;
using platform::TPlatformEvent;
using platform::TShift;
using platform::TShiftState;

// A manager on a display of the given size, without a frame loop.
struct TManagerFixture {
  // The size is set before the display is attached, so the manager clips and scales by it from the
  // start.
  TManagerFixture(int32_t width, int32_t height) : display(platform) {
    display.SetScreenSize(width, height);
    manager.Display = &display;
  }

  // The order of these members counts. The display takes the platform, and the manager calls its
  // factory while it is being built, so the log handed to the recording screens has to exist
  // before the manager.
  platform::TTestPlatform platform;
  TDisplayControl display;
  std::vector<std::string> log;
  TAppMenuManager manager{[this](TAppMenuManager& m, TScreenId id) {
    return std::make_unique<TRecordingScreen>(m, id, log);
  }};
};

TEST(MenuManagerTest, LogicalSpaceFollowsTheBackBuffer) {
  // The scale is the smaller of width / 640 and height / 480, and the logical size is the buffer
  // divided by it, rounded down. For 1366 x 768 it is 768 / 480 = 1.6, so 640 units become 1024
  // pixels and 1366 / 1.6 = 853.75 becomes 853. A 0 x 0 buffer scales everything to 0 but still
  // reports the design size.
  struct {
    int32_t Width;
    int32_t Height;
    int32_t Scaled640;
    int32_t LogicalWidth;
    int32_t LogicalHeight;
  } const cases[] = {
      {640, 480, 640, 640, 480}, {1280, 720, 960, 853, 480},  {1024, 768, 1024, 640, 480},
      {800, 800, 800, 640, 640}, {1366, 768, 1024, 853, 480}, {0, 0, 0, 640, 480},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.Width) + " x " + std::to_string(c.Height));
    TManagerFixture f(c.Width, c.Height);
    EXPECT_EQ(f.manager.ScaleLogicalX(640), c.Scaled640);
    EXPECT_EQ(f.manager.ScaleLogicalY(640), c.Scaled640);
    EXPECT_EQ(f.manager.LogicalWidth(), c.LogicalWidth);
    EXPECT_EQ(f.manager.LogicalHeight(), c.LogicalHeight);
  }
  // Edges, not sizes: 1.6 turns 10..13 into 16..20 (16 + 4.8 would be 20.8).
  TManagerFixture f(1024, 768);
  // An edge shared by two logical rectangles rounds to the same pixel for both, so neighbours
  // neither overlap nor leave a gap.
  EXPECT_EQ(f.manager.ScaleRect(MakeRect(10, 10, 13, 13)), MakeRect(16, 16, 20, 20));
}

TEST(MenuManagerTest, DirtyRectanglesAreClippedAndKeptAsTheyCome) {
  // Right and bottom are exclusive, so a rectangle that starts at 640 or ends at 0 covers no pixel
  // and is dropped, like the empty and the inverted one. The rest is cut to the buffer: (630, 470,
  // 700, 500) is stored as (630, 470, 640, 480).
  struct {
    TRect Added;
    bool Kept;
    TRect Stored;
  } const cases[] = {
      {{-10, -10, 5, 5}, true, {0, 0, 5, 5}},
      {{630, 470, 700, 500}, true, {630, 470, 640, 480}},
      {{640, 0, 650, 10}, false, {}},
      {{0, 480, 10, 490}, false, {}},
      {{-20, 0, 0, 10}, false, {}},
      {{0, -20, 10, 0}, false, {}},
      {{5, 5, 5, 10}, false, {}},
      {{5, 10, 8, 5}, false, {}},
      {{-100, -100, 1000, 1000}, true, {0, 0, 640, 480}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.Added.Left) + "," + std::to_string(c.Added.Top) + "," +
                 std::to_string(c.Added.Right) + "," + std::to_string(c.Added.Bottom));
    TManagerFixture f(640, 480);
    f.manager.AddDirtyRect(c.Added);
    if (c.Kept) {
      EXPECT_EQ(f.manager.DirtyRects(), std::vector<TRect>{c.Stored});
    } else {
      EXPECT_TRUE(f.manager.DirtyRects().empty());
    }
  }

  TManagerFixture f(640, 480);
  f.manager.AddDirtyRect(MakeRect(1, 1, 2, 2));
  // The same rectangle twice is stored twice; nothing is merged.
  f.manager.AddDirtyRect(MakeRect(1, 1, 2, 2));
  EXPECT_EQ(f.manager.DirtyRects().size(), 2u);
  // Marking everything replaces the list rather than adding to it, as the one rectangle covers all
  // the others.
  f.manager.InvalidateAll();
  EXPECT_EQ(f.manager.DirtyRects(), std::vector<TRect>{MakeRect(0, 0, 640, 480)});
  f.manager.ClearDirty();
  EXPECT_TRUE(f.manager.DirtyRects().empty());

  // Without a display there is nothing to mark.
  TAppMenuManager bare(nullptr);
  bare.AddDirtyRect(MakeRect(0, 0, 10, 10));
  EXPECT_TRUE(bare.DirtyRects().empty());
}

TEST(MenuManagerTest, RectanglesThatOnlyTouchDoNotOverlap) {
  struct {
    TRect A;
    TRect B;
    bool Overlap;
  } const cases[] = {
      {{0, 0, 10, 10}, {10, 0, 20, 10}, false}, {{0, 0, 10, 10}, {0, 10, 10, 20}, false},
      {{0, 0, 10, 10}, {9, 9, 20, 20}, true},   {{0, 0, 10, 10}, {2, 2, 3, 3}, true},
      {{0, 0, 10, 10}, {5, 5, 5, 8}, false},  // empty
  };
  for (const auto& c : cases) {
    // Asked in both orders, because the answer must not depend on which rectangle comes first.
    EXPECT_EQ(TMenuManager::RectsOverlap(c.A, c.B), c.Overlap);
    EXPECT_EQ(TMenuManager::RectsOverlap(c.B, c.A), c.Overlap);
  }
  TManagerFixture f(640, 480);
  f.manager.AddDirtyRect(MakeRect(10, 10, 20, 20));
  // Pixel (19, 19) is the last one of the dirty rectangle, so one shared pixel is enough. Column
  // 20 already lies outside.
  EXPECT_TRUE(f.manager.IntersectsDirty(MakeRect(19, 19, 30, 30)));
  EXPECT_FALSE(f.manager.IntersectsDirty(MakeRect(20, 10, 30, 20)));
  TSprite sprite;
  // The sprite is 5 x 5 pixels. Drawn at (6, 6) it reaches pixel 10, the first dirty one; at (5,
  // 5) it ends at pixel 9.
  SetBitmapFormat(*sprite.Bitmap, 5, 5, 0);
  EXPECT_TRUE(f.manager.SpriteMeetsDirty(6, 6, sprite));
  EXPECT_FALSE(f.manager.SpriteMeetsDirty(5, 5, sprite));
}

TEST(MenuManagerTest, MovingTheCursorMarksTheOldAndTheNewPlace) {
  TManagerFixture f(640, 480);
  // The cursor starts at (0, 0), so this is no move and marks nothing.
  f.manager.MoveCursor(0, 0);
  EXPECT_TRUE(f.manager.DirtyRects().empty());
  f.manager.MoveCursor(1, 0);
  // The old place has to be repainted to remove the cursor there, the new one to draw it. The size
  // is 32 x 32 until a test sets another.
  EXPECT_EQ(f.manager.DirtyRects(),
            (std::vector<TRect>{MakeRect(0, 0, 32, 32), MakeRect(1, 0, 33, 32)}));
  f.manager.ClearDirty();
  f.manager.CursorWidth = 48;
  f.manager.CursorHeight = 24;
  f.manager.MoveCursor(-10, 470);
  // The new place runs from (-10, 470) to (38, 494) and is clipped to the buffer, while CursorX
  // and CursorY keep the position as it was given.
  EXPECT_EQ(f.manager.DirtyRects(),
            (std::vector<TRect>{MakeRect(1, 0, 49, 24), MakeRect(0, 470, 38, 480)}));
  EXPECT_EQ(f.manager.CursorX, -10);
  EXPECT_EQ(f.manager.CursorY, 470);
}

TEST(MenuManagerTest, MakesTheFourteenScreensInIdOrderWithTheTitleCurrent) {
  std::vector<int> made;
  std::vector<std::string> log;
  {
    // The factory runs inside the manager's constructor, so the lists it captures have to exist
    // before the manager does.
    TAppMenuManager manager([&](TAppMenuManager& m, TScreenId id) {
      made.push_back(static_cast<int>(id));
      return std::make_unique<TRecordingScreen>(m, id, log);
    });
    EXPECT_EQ(made, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13}));
    ASSERT_EQ(manager.Screens().size(), 14u);
    for (int id = 0; id < kScreenCount; ++id) {
      // A screen's id is also its index in Screens().
      EXPECT_EQ(manager.Screens()[static_cast<size_t>(id)],
                manager.Screen(static_cast<TScreenId>(id)));
    }
    EXPECT_EQ(manager.CurrentScreenId(), TScreenId::Title);
    EXPECT_EQ(manager.CurrentScreen(), manager.Screen(TScreenId::Title));
    EXPECT_TRUE(log.empty());  // not even the title screen is shown
  }
}

TEST(MenuManagerTest, ShowScreenShowsOnlyTheNewScreen) {
  TManagerFixture f(640, 480);
  // The title is current from the start, so asking for it again does not even call its Show.
  f.manager.ShowScreen(TScreenId::Title);
  EXPECT_TRUE(f.log.empty());
  f.manager.ShowScreen(TScreenId::Credits);
  EXPECT_EQ(f.manager.CurrentScreenId(), TScreenId::Credits);
  ASSERT_FALSE(f.log.empty());
  // Log entries begin with the screen's id, and Credits is 9. Show has to come first, and the
  // title screen gets no call as it is left.
  EXPECT_EQ(f.log.front(), "9 Show");
  for (const std::string& e : f.log) EXPECT_EQ(e.rfind("9 ", 0), 0u) << e;
  f.log.clear();
  // Ids run from 0 to 13, so 14 has to leave the current screen as it is.
  f.manager.ShowScreen(static_cast<TScreenId>(14));
  EXPECT_EQ(f.manager.CurrentScreenId(), TScreenId::Credits);
  EXPECT_TRUE(f.log.empty());
}

TEST(MenuManagerTest, ShowMenuFollowsTheConfiguredSelection) {
  struct {
    int32_t MenuIndex;
    TScreenId Expected;
  } const cases[] = {{0, TScreenId::GameGrid},
                     {1, TScreenId::GameList},
                     {2, TScreenId::Exit},
                     {-1, TScreenId::Exit}};
  // ShowMenu reads the global Settings, so it has to exist before the first case. It is dropped at
  // the end so that it does not carry over into other tests.
  Settings = std::make_unique<TSettings>();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.MenuIndex);
    TManagerFixture f(640, 480);
    // Starting from Exit, the grid and list cases need a real switch. The indexes 2 and -1 name
    // neither of them and end on Exit.
    f.manager.ShowScreen(TScreenId::Exit);
    Settings->MenuIndex = c.MenuIndex;
    f.manager.ShowMenu();
    EXPECT_EQ(f.manager.CurrentScreenId(), c.Expected);
  }
  Settings.reset();
}

TEST(MenuManagerTest, NotificationsReachEveryScreenInOrder) {
  TManagerFixture f(640, 480);
  f.manager.NotifyPicturesLoaded();
  f.manager.NotifyDisplayLeave();
  // Neither loaded pictures nor leaving the display marks anything; entering it marks the whole
  // buffer.
  EXPECT_TRUE(f.manager.DirtyRects().empty());
  f.manager.NotifyDisplayEnter();
  std::vector<std::string> expected;
  // The event is the outer loop: all screens hear of one, by rising id, before the next begins.
  for (const char* hook : {"PicturesLoaded", "DisplayLeave", "DisplayEnter"}) {
    for (int id = 0; id < kScreenCount; ++id) expected.push_back(std::to_string(id) + " " + hook);
  }
  EXPECT_EQ(f.log, expected);
  EXPECT_EQ(f.manager.DirtyRects(), std::vector<TRect>{MakeRect(0, 0, 640, 480)});
}

TEST(MenuManagerTest, QuitClosesTheMainWindowOrEndsTheEventLoop) {
  TManagerFixture f(640, 480);
  // Without a handler in OnQuit the request goes to the platform, whose event loop then ends.
  f.manager.QuitApplication();
  EXPECT_TRUE(f.platform.QuitRequested());
  int closes = 0;
  f.manager.OnQuit = [&] { ++closes; };
  f.manager.QuitApplication();
  EXPECT_EQ(closes, 1);
}

// Input from the platform, at a back buffer twice the design size: the
// item at logical (100, 100, 50 x 20) covers pixels 200..299 x 200..239.
class MenuRoutingTest : public ::testing::Test {
 protected:
  MenuRoutingTest() : h(THarnessOptions{{1366, 768}, {0, 0, 1366, 768}, {}, false, 1280, 960}) {
    TRecordingScreen& title = h.Screen(TScreenId::Title);
    // The title screen holds the item, so this pointer is good for as long as the harness lives.
    item = &title.CreateItem<TRecordingItem>(100, 100, 50, 20);
    item->OnClick = [this](TMenuWidget&) { ++clicks; };
    // Outside the item's pixels, so that focus and clicks come from the events a test schedules.
    h.SetPointerClient(1000, 900);
  }

  // Key and mouse entries of the title screen, whose id is 0, without the id: "0 MouseDown
  // 299,239" becomes "MouseDown 299,239". Show and other hooks are left out, as are the entries of
  // other screens.
  std::vector<std::string> TitleInput() const {
    std::vector<std::string> input;
    for (const std::string& e : h.Log) {
      if (e.rfind("0 Key", 0) == 0 || e.rfind("0 Mouse", 0) == 0) input.push_back(e.substr(2));
    }
    return input;
  }

  TFrameHarness h;
  TRecordingItem* item = nullptr;
  int clicks = 0;
};

TEST_F(MenuRoutingTest, MouseBeforeTheFirstEntryReachesNoScreen) {
  // Times 5 and 6 come before the frame loop's first entry; the other tests here send their input
  // from 15 on.
  h.platform.ScheduleMouse(5, TPlatformEvent::TKind::MouseDown, 210, 210);
  h.platform.ScheduleMouse(6, TPlatformEvent::TKind::MouseMove, 210, 210);
  h.platform.RunUntil(8);
  EXPECT_TRUE(TitleInput().empty());
  EXPECT_EQ(clicks, 0);
}

TEST_F(MenuRoutingTest, PressesAndReleasesAreFollowedByAMoveAndTakeTheCursor) {
  // (299, 239) is the item's last pixel, and (300, 240) lies just past both far edges.
  h.platform.ScheduleMouse(15, TPlatformEvent::TKind::MouseDown, 299, 239, TMouseButton::Right);
  h.platform.ScheduleMouse(16, TPlatformEvent::TKind::MouseUp, 300, 240, TMouseButton::Right);
  platform::TPlatformEvent wheel;
  wheel.Kind = TPlatformEvent::TKind::MouseWheel;
  wheel.WheelDelta = -120;
  // No move follows the wheel, and the cursor stays where the release put it.
  h.platform.Schedule(17, wheel);
  h.platform.RunUntil(18);
  EXPECT_EQ(TitleInput(),
            (std::vector<std::string>{"MouseDown 299,239", "MouseMove 299,239", "MouseUp 300,240",
                                      "MouseMove 300,240", "MouseWheel -120"}));
  // The right button clicks too; the release on the far edges is outside.
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(h.manager->CursorX, 300);
  EXPECT_EQ(h.manager->CursorY, 240);
}

TEST_F(MenuRoutingTest, ItemsAreHitInLogicalCoordinates) {
  // The item's corner is at logical (100, 100), which is pixel (200, 200). Pixel (100, 100) is
  // logical (50, 50) and misses it, and so does 199, one pixel short of the left edge.
  struct {
    int32_t X;
    int32_t Y;
    bool Inside;
  } const cases[] = {
      {200, 200, true},  {299, 239, true},  {300, 220, false},
      {250, 240, false}, {199, 220, false}, {100, 100, false},
  };
  uint64_t at = 15;
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.X) + "," + std::to_string(c.Y));
    const int before = clicks;
    // An earlier case may have left the focus on the item, so it is taken away before the move is
    // tested.
    h.Screen(TScreenId::Title).SetFocus(nullptr);
    h.platform.ScheduleMouse(at, TPlatformEvent::TKind::MouseMove, c.X, c.Y);
    h.platform.RunUntil(at);
    EXPECT_EQ(item->IsFocused(), c.Inside);
    // The press alone makes the click; no release is sent.
    h.platform.ScheduleMouse(at + 1, TPlatformEvent::TKind::MouseDown, c.X, c.Y);
    h.platform.RunUntil(at + 1);
    EXPECT_EQ(clicks - before, c.Inside ? 1 : 0);
    // Moves on past the times already run, so the next case's events still lie ahead.
    at += 10;
  }
}

TEST_F(MenuRoutingTest, KeysGoToTheCurrentScreenAndItsFocusedItem) {
  // The move puts the focus on the item, which is how the space key reaches it.
  h.platform.ScheduleMouse(15, TPlatformEvent::TKind::MouseMove, 250, 220);
  h.platform.ScheduleKey(16, platform::kKeySpace, true);
  h.platform.ScheduleKey(16, platform::kKeySpace, false);
  h.platform.RunUntil(20);
  // The item has noted one key for the press and release together, while the screen's log has
  // both. 32 is the code of the space key.
  EXPECT_EQ(item->Keys, std::vector<platform::TKeyCode>{platform::kKeySpace});
  const std::vector<std::string> input = TitleInput();
  EXPECT_NE(std::find(input.begin(), input.end(), "KeyDown 32"), input.end());
  EXPECT_NE(std::find(input.begin(), input.end(), "KeyUp 32"), input.end());

  // Another screen takes the keys once it is current.
  h.manager->ShowScreen(TScreenId::Exit);
  h.platform.ScheduleKey(25, platform::kKeyEsc, true);
  h.platform.RunUntil(30);
  // The title's item still has its one key, and the Exit screen, id 8, got Esc, whose code is 27.
  EXPECT_EQ(item->Keys.size(), 1u);
  EXPECT_NE(std::find(h.Log.begin(), h.Log.end(), "8 KeyDown 27"), h.Log.end());
}

// A dirty item becomes its scaled rectangle in the frame's Update, and the
// next frame repaints and copies exactly that.
TEST_F(MenuRoutingTest, ADirtyItemIsCopiedAtItsScaledRectangle) {
  // The first frames have to be over, so that the item is painted green and clean before it is
  // changed.
  h.platform.RunUntil(10);
  EXPECT_EQ(h.WindowPixel(250, 220), 0x00FF00u);
  EXPECT_FALSE(item->Dirty());
  std::vector<TRect> collected;
  // Read during the paint, while the list holds what this frame repaints.
  h.Screen(TScreenId::Title).OnPaint = [&](TScreenPainter&) {
    collected = h.manager->DirtyRects();
  };
  // The item's colour has red in the low byte, whereas WindowPixel has it in the high one, so
  // 0x0000FF is read back as 0xFF0000.
  item->Colour = 0x0000FF;  // red
  item->MarkDirty();
  h.platform.RunUntil(20);
  // The logical edges 100 to 150 and 100 to 120, doubled. The change of colour therefore ends at
  // column 299, and 300 stays black.
  EXPECT_EQ(collected, std::vector<TRect>{MakeRect(200, 200, 300, 240)});
  EXPECT_EQ(h.WindowPixel(200, 200), 0xFF0000u);
  EXPECT_EQ(h.WindowPixel(299, 239), 0xFF0000u);
  EXPECT_EQ(h.WindowPixel(300, 239), 0u);
}

TEST(MenuManagerTest, AnIdWithoutAScreenTakesInputAndFramesSafely) {
  platform::TTestPlatform platform;
  TDisplayControl display(platform);
  display.SetScreenSize(640, 480);
  // The factory gives null for all ids, so there is no current screen, and routing and drawing
  // have to cope with that.
  TAppMenuManager manager(
      [](TAppMenuManager&, TScreenId) { return std::unique_ptr<TMenuScreen>(); });
  manager.Display = &display;
  EXPECT_EQ(manager.CurrentScreen(), nullptr);
  manager.RouteKeyDown(platform::kKeyTab, TShiftState{});
  manager.RouteKeyUp(platform::kKeyTab, TShiftState{});
  manager.RouteMouseDown(TMouseButton::Left, TShiftState{TShift::Left}, 50, 60);
  manager.RouteMouseWheel(120);
  // The press still moves the cursor, though no screen takes it.
  EXPECT_EQ(manager.CursorX, 50);
  EXPECT_EQ(manager.CursorY, 60);
  manager.ShowScreen(TScreenId::Play);
  // Drawing without a screen still has to leave the list of dirty rectangles empty.
  manager.DrawFrame();
  EXPECT_TRUE(manager.DirtyRects().empty());
}

}  // namespace
