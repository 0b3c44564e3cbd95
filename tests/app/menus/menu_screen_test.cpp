/*
 * Drives a menu screen through its public calls and checks three kinds of evidence: the call log
 * written by the recording items, the fake host's sound counters and dirty rectangles, and the
 * screen's focus. The fixture gives each test a fresh host, a screen on it and one shared log, so
 * entries from different items appear in the order the calls happened. Several tests clear the log
 * or the rectangles after their setup, because focus changes and new items leave entries of their
 * own. The hit test and the last lifetime test build their own hosts and screens instead.
 */
#include "app/menus/menu_screen.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/resources/screen_drawing.h"
#include "tests/app/menus/menu_test_support.h"

using platform::kKeyEnter;
using platform::kKeyTab;
using platform::TKeyCode;
using platform::TMouseButton;
using platform::TShift;
using platform::TShiftState;

namespace {

const TShiftState kNoShift{};
const TShiftState kShiftOnly{TShift::Shift};

class MenuScreenTest : public testing::Test {
 protected:
  // The default boxes all lie on the same 10 x 10 square, so tests that use the pointer must pass
  // positions. Each item gets the fixture's log by reference.
  TRecordingItem& Add(const std::string& name, int32_t x = 0, int32_t y = 0, int32_t w = 10,
                      int32_t h = 10) {
    return screen.CreateItem<TRecordingItem>(x, y, w, h, name, log);
  }
  void Press(TKeyCode key, TShiftState shift = kNoShift) { screen.KeyDown(key, shift); }

  // Declared before the screen because the screen enters the host's list when built and leaves it
  // when destroyed; the host has to outlive it.
  TFakeHost host;
  TTestScreen screen{host};
  std::vector<std::string> log;
};

// ------------------------------------------------------------ tab order

TEST_F(MenuScreenTest, TabWalksVisibleTabStopsInCreationOrderAndWraps) {
  Add("A");
  Add("B").SetTabStop(false);
  Add("C");
  Add("D").SetVisible(false);
  Add("E");
  // From no focus, Tab gives A, C, E and wraps to A; B has no tab stop and D is hidden. Shift+Tab
  // from A then wraps the other way, to E.
  struct {
    TShiftState shift;
    const char* focused;
  } const steps[] = {
      {kNoShift, "A"},   {kNoShift, "C"},   {kNoShift, "E"},   {kNoShift, "A"},
      {kShiftOnly, "E"}, {kShiftOnly, "C"}, {kShiftOnly, "A"}, {kShiftOnly, "E"},
  };
  for (const auto& step : steps) {
    Press(kKeyTab, step.shift);
    EXPECT_EQ(FocusedName(screen), step.focused);
  }
}

TEST_F(MenuScreenTest, FirstTabTakesTheEndItemWhateverItsTabStop) {
  Add("A").SetTabStop(false);
  Add("B");
  Add("C").SetTabStop(false);
  Press(kKeyTab);
  EXPECT_EQ(FocusedName(screen), "A");
  // Back to the state without focus. With A still focused, Shift+Tab would walk the tab stops and
  // not pick C, which is none.
  screen.SetFocus(nullptr);
  Press(kKeyTab, kShiftOnly);
  EXPECT_EQ(FocusedName(screen), "C");
}

// Unlike a missing tab stop, invisibility does count here: the search moves inward from either
// end, from A to B and from D to C.
TEST_F(MenuScreenTest, FirstTabPassesOverAnInvisibleEndItem) {
  Add("A").SetVisible(false);
  Add("B");
  Add("C");
  Add("D").SetVisible(false);
  Press(kKeyTab);
  EXPECT_EQ(FocusedName(screen), "B");
  screen.SetFocus(nullptr);
  Press(kKeyTab, kShiftOnly);
  EXPECT_EQ(FocusedName(screen), "C");
}

TEST_F(MenuScreenTest, TabWithTheOnlyTabStopFocusedStaysSilently) {
  Add("A");
  Add("B").SetVisible(false);
  Add("C").SetTabStop(false);
  Press(kKeyTab);
  ASSERT_EQ(FocusedName(screen), "A");
  // Drops the A:FocusEnter of the first Tab. The log must then stay empty, so the focus is not
  // left and taken again, and the Tab is not handed to A as a key either.
  log.clear();
  const int32_t sounds = host.FocusSounds;
  Press(kKeyTab);
  Press(kKeyTab, kShiftOnly);
  EXPECT_EQ(FocusedName(screen), "A");
  EXPECT_EQ(host.FocusSounds, sounds);
  EXPECT_TRUE(log.empty());
}

TEST_F(MenuScreenTest, TabOnAnEmptyScreenDoesNothing) {
  Press(kKeyTab);
  Press(kKeyTab, kShiftOnly);
  EXPECT_EQ(screen.Focused(), nullptr);
}

TEST_F(MenuScreenTest, KeysOtherThanPlainTabGoToTheFocusedItem) {
  Add("A");
  Add("B");
  TKeyCode enter = kKeyEnter;
  screen.KeyDown(enter, kNoShift);  // nothing focused: goes nowhere
  EXPECT_TRUE(log.empty());

  screen.SetFocus(screen.GetItem(0));
  // Removes the A:FocusEnter that SetFocus wrote, leaving room for the key entries alone.
  log.clear();
  Press(kKeyEnter);
  // Tab moves the focus only when it comes bare or with Shift alone. With Ctrl, or with Shift and
  // Alt together, it reaches the focused item as key 9.
  Press(kKeyTab, TShiftState{TShift::Ctrl});
  Press(kKeyTab, TShiftState{TShift::Shift, TShift::Alt});
  EXPECT_EQ(FocusedName(screen), "A");
  EXPECT_EQ(log, (std::vector<std::string>{"A:KeyDown 13", "A:KeyDown 9", "A:KeyDown 9"}));
}

TEST_F(MenuScreenTest, SetFocusExitsTheOldItemBeforeEnteringTheNew) {
  TRecordingItem& a = Add("A");
  TRecordingItem& b = Add("B");
  screen.SetFocus(&a);
  // Setting the same item again is no change: it adds neither a log entry nor a sound. The two
  // sounds counted below belong to A and B gaining the focus; clearing it is silent.
  screen.SetFocus(&a);
  screen.SetFocus(&b);
  screen.SetFocus(nullptr);
  EXPECT_EQ(log, (std::vector<std::string>{"A:FocusEnter", "A:FocusExit", "B:FocusEnter",
                                           "B:FocusExit"}));
  EXPECT_EQ(host.FocusSounds, 2);
}

// Writes down who held the focus when it was told of a change.
class TFocusWitness : public TMenuWidget {
 public:
  TFocusWitness(TMenuScreen& owner, std::vector<const TMenuWidget*>& seen)
      : TMenuWidget(owner, 0, 0, 10, 10), seen_(seen) {}
  void Draw(TScreenPainter& /*painter*/) override {}
  void FocusEnter() override {
    // Read before the base method runs, so the entry shows the screen's state at the moment of the
    // call.
    seen_.push_back(Owner().Focused());
    TMenuWidget::FocusEnter();
  }
  void FocusExit() override {
    seen_.push_back(Owner().Focused());
    TMenuWidget::FocusExit();
  }

 private:
  std::vector<const TMenuWidget*>& seen_;
};

TEST_F(MenuScreenTest, AnItemStillHasTheFocusWhileItLosesItAndHasItWhenItGainsIt) {
  std::vector<const TMenuWidget*> seen;
  TFocusWitness& a = screen.CreateItem<TFocusWitness>(seen);
  TFocusWitness& b = screen.CreateItem<TFocusWitness>(seen);
  screen.SetFocus(&a);
  screen.SetFocus(&b);
  screen.SetFocus(nullptr);
  // In order: a enters, a exits, b enters, b exits. SetFocus therefore has to call FocusExit
  // before it changes the focus and FocusEnter after, or the second and third entries would
  // differ.
  EXPECT_EQ(seen, (std::vector<const TMenuWidget*>{&a, &a, &b, &b}));
}

// ------------------------------------------------------------ mouse

struct TWindowSize {
  int32_t Width;
  int32_t Height;
  TRect Scaled;  // the item (100, 50, 128 x 64) in back-buffer pixels
};

class MenuHitTest : public testing::TestWithParam<TWindowSize> {};

TEST_P(MenuHitTest, PointsOnTheRightOrBottomEdgeAreOutside) {
  const TWindowSize size = GetParam();
  TFakeHost host(size.Width, size.Height);
  TTestScreen screen(host);
  std::vector<std::string> log;
  TRecordingItem& item = screen.CreateItem<TRecordingItem>(100, 50, 128, 64, "I", log);
  // Checked first, since the points below are derived from this rectangle and would mean nothing
  // if the scaling were off.
  ASSERT_EQ(item.ScaledRect(), size.Scaled);
  const TRect r = size.Scaled;
  // Left and top belong to the item, right and bottom do not. At 640 x 480 the point (227, 113) is
  // the last inside, while (228, 50) is already outside.
  struct {
    int32_t x, y;
    bool inside;
  } const points[] = {
      {r.Left, r.Top, true},     {r.Right - 1, r.Bottom - 1, true}, {r.Right, r.Top, false},
      {r.Left, r.Bottom, false}, {r.Left - 1, r.Top, false},        {r.Left, r.Top - 1, false},
  };
  for (const auto& p : points) {
    SCOPED_TRACE(testing::Message() << "at " << p.x << ", " << p.y);
    EXPECT_EQ(item.HitTest(p.x, p.y), p.inside);
    // A move over nothing keeps the focus, so without this reset an outside point would still find
    // the item focused from an earlier round.
    screen.SetFocus(nullptr);
    screen.MouseMove(TShiftState{}, p.x, p.y);
    EXPECT_EQ(screen.Focused() == &item, p.inside);
    // The host's count grows over the whole loop, so each press is judged by the difference.
    const int32_t clicks = host.ClickSounds;
    screen.MouseDown(TMouseButton::Left, TShiftState{TShift::Left}, p.x, p.y);
    EXPECT_EQ(host.ClickSounds - clicks, p.inside ? 1 : 0);
  }
}

// The edges are scaled from the design rectangle (100, 50, 228, 114). At 1.5 the right edge is 228
// * 1.5 = 342; at 1.25 the top is 62.5, cut to 62, and the bottom 142.5, cut to 142.
INSTANTIATE_TEST_SUITE_P(WindowSizes, MenuHitTest,
                         testing::Values(TWindowSize{640, 480, {100, 50, 228, 114}},
                                         // Wider than 4:3: the height sets the factor, 1.5.
                                         TWindowSize{1280, 720, {150, 75, 342, 171}},
                                         // Taller: the width sets it, 1.25, edges truncated.
                                         TWindowSize{800, 800, {125, 62, 285, 142}}));

TEST_F(MenuScreenTest, PointerFocusesTheFirstVisibleItemUnderIt) {
  TRecordingItem& a = Add("A", 0, 0, 100, 100);
  Add("B", 50, 50, 100, 100);
  Add("C", 400, 400, 10, 10);

  screen.MouseMove(kNoShift, 75, 75);  // both A and B: A, earlier in the list
  EXPECT_EQ(FocusedName(screen), "A");
  EXPECT_EQ(log, (std::vector<std::string>{"A:FocusEnter"}));  // the walk stopped at A

  log.clear();
  screen.MouseMove(kNoShift, 120, 120);
  EXPECT_EQ(FocusedName(screen), "B");
  // A is not under the pointer and just gets the move; B is, takes the focus and ends the walk, so
  // C hears nothing.
  EXPECT_EQ(log, (std::vector<std::string>{"A:MouseMove", "A:FocusExit", "B:FocusEnter"}));

  log.clear();
  screen.MouseMove(kNoShift, 300, 300);  // over nothing: the focus stays
  EXPECT_EQ(FocusedName(screen), "B");
  // With no item under the pointer the walk runs to the end, and the move reaches items that are
  // nowhere near it.
  EXPECT_EQ(log, (std::vector<std::string>{"A:MouseMove", "B:MouseMove", "C:MouseMove"}));

  // The point (75, 75) lies in both boxes. With A hidden it belongs to B, which already has the
  // focus.
  a.SetVisible(false);
  screen.MouseMove(kNoShift, 75, 75);  // a hidden item takes no focus
  EXPECT_EQ(FocusedName(screen), "B");
}

TEST_F(MenuScreenTest, PressReachesEveryItemAndClicksTheOnesUnderThePointer) {
  Add("A", 0, 0, 100, 100);
  Add("B", 50, 50, 100, 100).SetVisible(false);
  Add("C", 60, 60, 10, 10);
  Add("D", 300, 300, 10, 10);
  // The point lies in A, B and C. B is hidden, so it receives the press but no click; D is visible
  // but elsewhere, with the same result.
  screen.MouseDown(TMouseButton::Left, TShiftState{TShift::Left}, 65, 65);
  EXPECT_EQ(log, (std::vector<std::string>{"A:MouseDown", "A:Click", "B:MouseDown", "C:MouseDown",
                                           "C:Click", "D:MouseDown"}));
}

TEST_F(MenuScreenTest, AnyButtonClicksAndOnlyALeftDoublePressDoubleClicks) {
  TRecordingItem& item = Add("I", 0, 0, 100, 100);
  std::vector<std::string> handled;
  item.OnClick = [&](TMenuWidget& sender) {
    EXPECT_EQ(&sender, &item);
    handled.push_back("OnClick");
  };
  // A double click needs exactly Left and Double in the shift set. Right with Double, or an added
  // Shift key, falls back to a single click.
  struct {
    TMouseButton button;
    TShiftState shift;
    const char* call;
  } const presses[] = {
      {TMouseButton::Left, {TShift::Left}, "Click"},
      {TMouseButton::Right, {TShift::Right}, "Click"},
      {TMouseButton::Middle, {TShift::Middle}, "Click"},
      {TMouseButton::Left, {TShift::Left, TShift::Double}, "DoubleClick"},
      {TMouseButton::Right, {TShift::Right, TShift::Double}, "Click"},
      {TMouseButton::Left, {TShift::Left, TShift::Double, TShift::Shift}, "Click"},
  };
  for (const auto& p : presses) {
    log.clear();
    handled.clear();
    screen.MouseDown(p.button, p.shift, 5, 5);
    // One call per press: a double press logs no Click, although OnClick runs. The fallback thus
    // calls the handler directly and does not pass through Click().
    EXPECT_EQ(log, (std::vector<std::string>{"I:MouseDown", std::string("I:") + p.call}));
    // Without its own handler a double click runs OnClick.
    EXPECT_EQ(handled, (std::vector<std::string>{"OnClick"}));
  }
  // Once set, this handler replaces OnClick for double clicks; the two do not both run.
  item.OnDoubleClick = [&](TMenuWidget&) { handled.push_back("OnDoubleClick"); };
  handled.clear();
  screen.MouseDown(TMouseButton::Left, TShiftState{TShift::Left, TShift::Double}, 5, 5);
  EXPECT_EQ(handled, (std::vector<std::string>{"OnDoubleClick"}));
}

TEST_F(MenuScreenTest, ClickSoundsFirstAndTheHandlerRunsInASilentBracket) {
  TRecordingItem& a = Add("A");
  TRecordingItem& b = Add("B");
  // A value the lock does not take here, so a handler that was never called fails the check.
  int32_t lockInHandler = -1;
  a.OnClick = [&](TMenuWidget&) {
    lockInHandler = host.UpdateLock;
    screen.SetFocus(&b);  // a screen change moves the focus: no sound
  };
  a.Click();
  // The hooks count only at lock 0. One click sound with a lock of 1 in the handler means the
  // sound came before the bracket opened; the focus change inside it stayed silent.
  EXPECT_EQ(lockInHandler, 1);
  EXPECT_EQ(host.ClickSounds, 1);
  EXPECT_EQ(host.FocusSounds, 0);
  EXPECT_EQ(host.UpdateLock, 0);

  // A handler that throws does not leave the sounds silenced.
  a.OnDoubleClick = [](TMenuWidget&) { throw std::runtime_error("handler"); };
  EXPECT_THROW(a.DoubleClick(), std::runtime_error);
  EXPECT_EQ(host.UpdateLock, 0);
  a.Click();
  // First click, the double click that threw after its sound, and this click. A lock left open
  // would have kept the last one from counting.
  EXPECT_EQ(host.ClickSounds, 3);
}

// ------------------------------------------------------------ showing

TEST_F(MenuScreenTest, ShowFocusesTheItemUnderThePointerWithoutASound) {
  TRecordingItem& a = Add("A", 0, 0, 100, 100);
  Add("B", 200, 0, 100, 100);
  screen.SetFocus(&a);
  // Inside B, which spans 200 to 299 across, while the focus is still on A; Show has to move it.
  host.Pointer = {250, 50};
  const int32_t sounds = host.FocusSounds;
  screen.Show();
  EXPECT_EQ(FocusedName(screen), "B");
  EXPECT_EQ(host.FocusSounds, sounds);
  EXPECT_EQ(host.UpdateLock, 0);
  EXPECT_EQ(host.DirtyRects, (std::vector<TRect>{{0, 0, 640, 480}}));
}

TEST_F(MenuScreenTest, ShowWithThePointerOutsideLeavesNoFocusAndTabStartsAtItemZero) {
  TRecordingItem& a = Add("A", 0, 0, 100, 100);
  Add("B", 200, 0, 100, 100);
  screen.SetFocus(screen.GetItem(1));
  // Over neither item. MouseMove would keep the focus on B in this case, but Show drops it.
  host.Pointer = {500, 400};
  screen.Show();
  EXPECT_EQ(screen.Focused(), nullptr);
  Press(kKeyTab);
  EXPECT_EQ(screen.Focused(), &a);
}

TEST_F(MenuScreenTest, ShowWithoutADisplayOnlyClearsTheFocus) {
  Add("A", 0, 0, 100, 100);
  screen.SetFocus(screen.GetItem(0));
  host.Display = false;
  // The pointer is over A, so A would get the focus back if Show looked at the pointer without a
  // display.
  host.Pointer = {50, 50};
  log.clear();
  screen.Show();
  EXPECT_EQ(screen.Focused(), nullptr);
  EXPECT_TRUE(host.DirtyRects.empty());
  EXPECT_EQ(log, (std::vector<std::string>{"A:FocusExit"}));
}

// ------------------------------------------------------------ visibility and dirty flags

TEST_F(MenuScreenTest, HidingTheFocusedItemClearsTheFocusHidingAnotherKeepsIt) {
  TRecordingItem& a = Add("A");
  TRecordingItem& b = Add("B");
  screen.SetFocus(&a);
  b.SetVisible(false);
  EXPECT_EQ(screen.Focused(), &a);
  a.SetVisible(false);
  EXPECT_EQ(screen.Focused(), nullptr);
  // Showing the item again does not give back the focus it lost when hidden.
  a.SetVisible(true);
  EXPECT_EQ(screen.Focused(), nullptr);
}

TEST_F(MenuScreenTest, UpdateAddsEachDirtyItemsScaledRectangleOnce) {
  host.SetBackBufferSize(1280, 720);
  TRecordingItem& a = Add("A", 16, 416, 128, 64);
  TRecordingItem& b = Add("B", 176, 416, 128, 64);
  Add("C", 336, 416, 128, 64);
  // The factor is 1.5, so A's edges 16, 416, 144 and 480 become 24, 624, 216 and 720. Update also
  // clears the flags, which is why the next call adds nothing.
  screen.Update();  // new items are dirty
  EXPECT_EQ(host.DirtyRects,
            (std::vector<TRect>{{24, 624, 216, 720}, {264, 624, 456, 720}, {504, 624, 696, 720}}));
  host.DirtyRects.clear();
  screen.Update();
  EXPECT_TRUE(host.DirtyRects.empty());

  // Unchanged values mark nothing.
  a.SetLeft(16);
  a.SetTop(416);
  a.SetWidth(128);
  a.SetHeight(64);
  a.SetVisible(true);
  EXPECT_FALSE(a.Dirty());

  // A hidden item still sends its rectangle, so that it is erased.
  b.SetVisible(false);
  a.SetLeft(32);
  screen.Update();
  EXPECT_EQ(host.DirtyRects, (std::vector<TRect>{{48, 624, 240, 720}, {264, 624, 456, 720}}));

  // A focus change repaints both items.
  host.DirtyRects.clear();
  // A gains and loses the focus before the update, yet its rectangle is sent once: the flag
  // records that it is dirty, not how often.
  screen.SetFocus(&a);
  screen.SetFocus(screen.GetItem(2));
  screen.Update();
  EXPECT_EQ(host.DirtyRects, (std::vector<TRect>{{48, 624, 240, 720}, {504, 624, 696, 720}}));
}

TEST_F(MenuScreenTest, PaintItemsDrawsVisibleItemsInListOrder) {
  Add("A");
  Add("B").SetVisible(false);
  Add("C");
  // Empty bitmaps and layers are enough, because the recording item's Draw only logs and does not
  // touch the painter.
  TSpriteBitmap backBuffer;
  std::vector<TRect> dirty;
  TSpriteLayer layer;
  TScreenPainter painter(backBuffer, dirty, layer, layer, layer, host.Font);
  screen.PaintItems(painter);
  EXPECT_EQ(log, (std::vector<std::string>{"A:Draw", "C:Draw"}));
}

// ------------------------------------------------------------ lifetime

TEST_F(MenuScreenTest, ItemsKeepTheirIndexAndLeaveTheListWhenFreed) {
  TRecordingItem& a = Add("A");
  TRecordingItem& b = Add("B");
  TRecordingItem& c = Add("C");
  EXPECT_EQ(a.TabIndex(), 0);
  EXPECT_EQ(c.TabIndex(), 2);
  screen.SetFocus(&b);
  // Ends the life of B, so the reference b must not be used after this. The focus it held is
  // cleared, and C moves up to index 1.
  screen.FreeItem(b);
  EXPECT_EQ(screen.Focused(), nullptr);
  ASSERT_EQ(screen.ItemCount(), 2);
  EXPECT_EQ(screen.GetItem(1), &c);
  EXPECT_EQ(screen.GetItem(2), nullptr);
  EXPECT_EQ(screen.GetItem(-1), nullptr);
  // A new item goes to the end of the closed-up list: two are left, so its index is 2.
  EXPECT_EQ(Add("D").TabIndex(), 2);
}

TEST_F(MenuScreenTest, AClickHandlerMayFreeItemsWhileThePressIsRouted) {
  TRecordingItem& a = Add("A", 0, 0, 100, 100);
  Add("B", 0, 0, 100, 100);
  Add("C", 0, 0, 100, 100);
  // Frees index 1 again and again, as later items move up, until A alone is left. A must stay,
  // since its own Click is still running.
  a.OnClick = [&](TMenuWidget&) {
    while (screen.ItemCount() > 1) screen.FreeItem(*screen.GetItem(1));
  };
  // The list shrinks from three items to one while the press is at A. The walk must notice this,
  // or it would go on to freed items.
  screen.MouseDown(TMouseButton::Left, TShiftState{TShift::Left}, 5, 5);
  EXPECT_EQ(screen.ItemCount(), 1);
  EXPECT_EQ(log, (std::vector<std::string>{"A:MouseDown", "A:Click"}));
}

TEST(MenuScreenLifetime, ScreensJoinAndLeaveTheManagersList) {
  TFakeHost host;
  std::vector<std::string> log;
  {
    TTestScreen first(host);
    auto second = std::make_unique<TTestScreen>(host);
    second->CreateItem<TRecordingItem>(0, 0, 10, 10, "A", log);
    EXPECT_EQ(host.Screens, (std::vector<TMenuScreen*>{&first, second.get()}));
    // Destroyed while it still owns an item, and before the first screen, so removal is seen to
    // take out the right entry and not simply empty the list.
    second.reset();
    EXPECT_EQ(host.Screens, (std::vector<TMenuScreen*>{&first}));
  }
  EXPECT_TRUE(host.Screens.empty());
}

}  // namespace
