/*
 * Runs the play screen against a fake host, a fake timer environment and a small shelf of games,
 * and checks how it starts, steps, pauses, draws and ends a game. Showing the screen starts a
 * session with a 10 ms timer and hands over to the loading screen; showing it again lets the game
 * run. A timer step gathers the keys of the keyboard, the on-screen buttons, the touch areas and
 * the automatic player for the engine, and leaves segment states that Update and Paint bring to
 * the frame. Most tests fire the timer by hand, then read the screen's fields and the engine.
 */
#include "app/menus/play_screen.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "app/menus/touch_area.h"
#include "app/platform_game_timer.h"
#include "app/resources/language_strings.h"
#include "app/resources/settings.h"
#include "core/lists/int_math.h"
#include "games/egg_engine.h"
#include "games/engine_module.h"
#include "tests/app/menus/game_select_test_support.h"
#include "tests/app/menus/play_test_support.h"
#include "tests/support/virtual_clock.h"

namespace {

using platform::TKeyCode;
using platform::TMouseButton;
using platform::TShift;
using platform::TShiftState;

// Tick puts this value into LastSound before it fires the timer. A step overwrites it, so finding
// it afterwards means that no step was made.
constexpr SoundNumber kNotStepped = 1234;

// A 400 x 300 device: on 640 x 480 it is fitted at (42, 64), 555 x 416,
// so k(v) = MulDiv(555, v, 400).
TPlayGameSpec EggWithAreas() {
  // Each record holds Id, X, Y, width and height in device pixels. For the first, k(100) = 139, so
  // the left edge is 42 + 139 - 2 = 179; the width is k(40) + 6 = 56 + 6 = 62, which puts the
  // right edge at 241.
  TPlayGameSpec game;
  game.TouchAreas = {
      {1, 100, 50, 40, 20},    // Game A: logical (179, 131)-(241, 165)
      {8, 200, 50, 40, 20},    // bit 7, which no key presses
      {10, 100, 150, 40, 20},  // Up-Left
      {0, 300, 150, 40, 20},   // no bit
      {33, 300, 250, 40, 20},  // no bit of the 32
      {5, 380, 290, 60, 40},   // Reset, reaching past the picture and the buffer
  };
  return game;
}

// Looks the engine up on each call, because a new game brings a new instance. The pointer is null
// once the game has ended, so call this only while a game is there.
TEggGame& Egg() {
  return *EngineInstance<TEggGame>;
}

// The members are built in the order of their declaration: the environment points to the shelf,
// and the screen takes the host and the environment. They are destroyed in reverse, so the screen
// ends its session while the others still exist. Game 0 on the shelf has six touch areas, game 1
// has none.
class PlayScreenTest : public ::testing::Test {
 protected:
  PlayScreenTest()
      : shelf_({EggWithAreas(), TPlayGameSpec{}}), env_(&shelf_), screen_(host_, &env_) {
    host_.ById[TScreenId::Play] = &screen_;
  }

  // Selection shows the play screen, which starts the game and shows the
  // loading screen; the loading screen shows it again once done.
  void StartGame(int32_t gameIndex = 0) {
    // Showing the play screen reads this index, so it must be set first.
    Settings->GameIndex = gameIndex;
    host_.ShowScreen(TScreenId::Play);
    // A failed ASSERT leaves only this helper; the test that called it runs on.
    ASSERT_EQ(host_.Current, TScreenId::Loading);
    host_.ShowScreen(TScreenId::Play);
  }

  // One tick of the session's timer; true when it made a step.
  bool Tick() {
    screen_.LastSound = kNotStepped;
    env_.FireTimer();
    return screen_.LastSound != kNotStepped;
  }

  // Looks the area up afresh on each call, as a new game brings its own areas. An index past the
  // end throws and fails the test instead of reading beyond the list.
  TTouchArea& Area(size_t i) { return *screen_.TouchAreas.at(i); }
  // The centre of an area in back-buffer pixels.
  static platform::TPoint Centre(const TTouchArea& area) {
    // The mouse handlers take back-buffer pixels, hence the scaled and not the logical rectangle.
    // At 640 x 480 the two agree, and area 0 gives ((179 + 241) / 2, (131 + 165) / 2) = (210,
    // 148).
    const TRect r = area.ScaledRect();
    return {(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2};
  }
  void MoveTo(platform::TPoint p) { screen_.MouseMove(TShiftState{}, p.X, p.Y); }
  // As the manager delivers a press: the pointer gets there first, and a
  // move follows the press.
  void Press(platform::TPoint p) {
    MoveTo(p);
    screen_.MouseDown(TMouseButton::Left, TShiftState{TShift::Left}, p.X, p.Y);
    MoveTo(p);
  }
  void Release(platform::TPoint p) {
    screen_.MouseUp(TMouseButton::Left, TShiftState{}, p.X, p.Y);
    MoveTo(p);
  }

  TSettingsScope settings_;
  TPlayShelf shelf_;
  TFakePlayEnvironment env_;
  TPlayHost host_;
  TPlayScreen screen_;
};

// The width of 640 less two margins of 16 and four buttons of 128 leaves 96, so three gaps of 32
// and left edges 160 apart. The buttons hold the item indices 0 to 3, and the touch areas of a
// game follow from 4.
TEST_F(PlayScreenTest, MakesItsFourButtonsFirstAtTheTopEdge) {
  ASSERT_EQ(screen_.ItemCount(), 4);
  const TBitmapButton* buttons[] = {&screen_.BackButton, &screen_.GameAButton, &screen_.GameBButton,
                                    &screen_.PauseButton};
  const int32_t lefts[] = {16, 176, 336, 496};
  for (int32_t i = 0; i < 4; ++i) {
    EXPECT_EQ(screen_.GetItem(i), buttons[i]);
    EXPECT_EQ(buttons[i]->LogicalRect(), (TRect{lefts[i], 0, lefts[i] + 128, 64})) << i;
  }
  EXPECT_EQ(&screen_.BackButton.NormalSprite(), &ButtonBack0Sprite);
  EXPECT_EQ(&screen_.PauseButton.FocusedSprite(), &ButtonPause1Sprite);
  EXPECT_FALSE(screen_.HasSession());
  EXPECT_EQ(screen_.LastSound, kNoSound);
  EXPECT_EQ(screen_.SessionGameIndex, -1);
}

TEST(PlayScreenLayoutTest, SpreadsTheButtonsWithEqualGapsOverTheLogicalWidth) {
  struct TCase {
    int32_t Width, Height;
    int32_t GameA, GameB, Pause;
  };
  // At 853 units 853 - 32 - 512 = 309 remain, so each gap is 103: 16 + 128 + 103 = 247, then 478
  // and 709, and the last button ends at 837, 16 from the edge. 1280 x 720 gives the same numbers
  // because its width is 1280 * 480 / 720 = 853 units.
  const TCase cases[] = {
      {640, 480, 176, 336, 496},
      {853, 480, 247, 478, 709},  // 16:9: gaps of 103
      {1280, 720, 247, 478, 709},
      {1024, 768, 176, 336, 496},
  };
  TSettingsScope settings;
  for (const TCase& c : cases) {
    TPlayHost host(c.Width, c.Height);
    TFakePlayEnvironment env;
    TPlayScreen screen(host, &env);
    TPlayPaintFixture paint(host);
    // Nothing was shown and no game was started: the layout has to be right after a single Paint.
    screen.Paint(*paint.Painter);
    EXPECT_EQ(screen.BackButton.Left(), 16) << c.Width;
    EXPECT_EQ(screen.GameAButton.Left(), c.GameA) << c.Width;
    EXPECT_EQ(screen.GameBButton.Left(), c.GameB) << c.Width;
    EXPECT_EQ(screen.PauseButton.Left(), c.Pause) << c.Width;
  }
}

TEST_F(PlayScreenTest, ShowStartsTheSelectedGameAndShowsTheLoadingScreen) {
  Settings->GameIndex = 0;
  host_.ShowScreen(TScreenId::Play);
  EXPECT_EQ(host_.Shown, (std::vector<TScreenId>{TScreenId::Play, TScreenId::Loading}));
  ASSERT_TRUE(screen_.HasSession());
  EXPECT_EQ(&screen_.GameSession()->Archive(), &shelf_.Pack(0)->Archive);
  EXPECT_EQ(screen_.SessionGameIndex, 0);
  // StepOnce lets a new game make its first step even while paused. RepaintOnce makes the next
  // Update mark the entire buffer.
  EXPECT_TRUE(screen_.StepOnce);
  EXPECT_TRUE(screen_.RepaintOnce);
  // The picture fills the height under the 64 units of the buttons, 64 + 416 = 480. Its width of
  // 555 leaves 85, half of which, rounded down, is the left edge 42.
  EXPECT_EQ(screen_.GameArea, (TPictureFit{42, 64, 555, 416}));
  ASSERT_EQ(env_.Timers.size(), 1u);
  EXPECT_EQ(env_.Timers[0]->Interval, 10);
  EXPECT_TRUE(env_.Timers[0]->Enabled);
  EXPECT_TRUE(env_.Timers[0]->OnTimer);

  // The areas follow the buttons, in record order, never tab stops.
  ASSERT_EQ(screen_.TouchAreas.size(), 6u);
  ASSERT_EQ(screen_.ItemCount(), 10);
  for (int32_t i = 0; i < 6; ++i) {
    EXPECT_EQ(screen_.GetItem(4 + i), screen_.TouchAreas[static_cast<size_t>(i)]);
    EXPECT_FALSE(screen_.TouchAreas[static_cast<size_t>(i)]->TabStop());
  }
  EXPECT_EQ(Area(0).LogicalRect(), (TRect{179, 131, 241, 165}));
  EXPECT_EQ(Area(0).AreaId, 1);
}

TEST_F(PlayScreenTest, TouchAreasPressTheBitOfTheirIdLessOne) {
  StartGame();
  EXPECT_EQ(Area(0).KeyMask(), kKeyGameA);
  EXPECT_EQ(Area(1).KeyBit, 7);
  EXPECT_EQ(Area(1).KeyMask(), TGameKeys{1} << 7);
  EXPECT_EQ(Area(2).KeyMask(), kKeyUpLeft);
  // Id 0 wraps to bit 255 and Id 33 is bit 32: neither is in the mask.
  EXPECT_EQ(Area(3).KeyBit, 255);
  EXPECT_EQ(Area(3).KeyMask(), 0u);
  EXPECT_EQ(Area(4).KeyMask(), 0u);
  // An area without a key still takes the focus when pressed; it just adds nothing to TouchKeys.
  for (size_t i : {size_t{3}, size_t{4}}) {
    Press(Centre(Area(i)));
    EXPECT_TRUE(Area(i).IsFocused());
    EXPECT_EQ(screen_.TouchKeys, 0u);
    Release(Centre(Area(i)));
  }
}

// The range check has to look at the full Id and not at the byte made from it: 257 - 1 = 256 has
// the low byte 0, which would press Game A, and 288 - 1 = 287 has the low byte 31, which would
// press the key of Id 32.
TEST(PlayScreenTouchAreaIdTest, OnlyIdsOneToThirtyTwoPressAKeyEvenWhereTheByteWraps) {
  struct TCase {
    int32_t Id;
    TGameKeys Key;
  };
  // Ids are 16-bit words in the description; 257 and 288 wrap to the
  // bytes of Ids 1 and 32.
  const TCase cases[] = {{0, 0},   {1, kKeyGameA}, {32, TGameKeys{1} << 31}, {33, 0}, {257, 0},
                         {288, 0}, {65535, 0}};
  TPlayGameSpec game;
  for (size_t i = 0; i < std::size(cases); ++i) {
    // A pitch of 50 with a width of 30 becomes about 69 units with areas 48 wide, so neighbours do
    // not overlap and the pointer meets just the area under test.
    game.TouchAreas.push_back({cases[i].Id, static_cast<int32_t>(10 + 50 * i), 100, 30, 30});
  }
  TSettingsScope settings;
  const TPlayShelf shelf({game});
  TFakePlayEnvironment env(&shelf);
  TPlayHost host;
  TPlayScreen screen(host, &env);
  host.ById[TScreenId::Play] = &screen;
  Settings->GameIndex = 0;
  host.ShowScreen(TScreenId::Play);
  host.ShowScreen(TScreenId::Play);
  ASSERT_EQ(screen.TouchAreas.size(), std::size(cases));
  for (size_t i = 0; i < std::size(cases); ++i) {
    TTouchArea& area = *screen.TouchAreas[i];
    EXPECT_EQ(area.KeyMask(), cases[i].Key) << cases[i].Id;
    const TRect r = area.ScaledRect();
    const int32_t x = (r.Left + r.Right) / 2;
    const int32_t y = (r.Top + r.Bottom) / 2;
    screen.MouseMove(TShiftState{}, x, y);
    screen.MouseDown(TMouseButton::Left, TShiftState{TShift::Left}, x, y);
    EXPECT_TRUE(area.IsFocused()) << cases[i].Id;
    EXPECT_EQ(screen.TouchKeys, cases[i].Key) << cases[i].Id;
    screen.MouseUp(TMouseButton::Left, TShiftState{}, x, y);
    // Every key held on the keyboard: the area shows pressed only for its
    // own bit.
    screen.KeyboardKeys = ~TGameKeys{0};
    // Update compares the held keys with the mask of the area. A mask of 0 shares no bit even with
    // a word of all ones, so such an area must not look pressed.
    screen.Update();
    EXPECT_EQ(area.ShownPressed, cases[i].Key != 0) << cases[i].Id;
    screen.KeyboardKeys = 0;
    screen.Update();
  }
}

TEST_F(PlayScreenTest, ComingBackContinuesTheGameUnlessTheGameOrTheAspectChanged) {
  struct TCase {
    const char* What;
    int32_t GameIndex;
    int32_t Width, Height;
    bool Continues;
  };
  const TCase cases[] = {
      {"same game, same window", 0, 640, 480, true},
      {"another 4:3 size", 0, 1024, 768, true},
      {"another game", 1, 640, 480, false},
      {"a wider window", 0, 853, 480, false},
  };
  for (const TCase& c : cases) {
    TPlayHost host;
    TPlayScreen screen(host, &env_);
    host.ById[TScreenId::Play] = &screen;
    Settings->GameIndex = 0;
    host.ShowScreen(TScreenId::Play);
    host.ShowScreen(TScreenId::Play);
    const TGameSession* running = screen.GameSession();
    // The list is shared by the cases and keeps timers that are already destroyed, so the checks
    // count from its size here. Entry timers - 1 belongs to the game that has just been running.
    const size_t timers = env_.Timers.size();
    host.ShowScreen(TScreenId::GameInformation);
    host.SetBackBufferSize(c.Width, c.Height);
    Settings->GameIndex = c.GameIndex;
    // Cleared by hand, so that finding it true below proves that Show set it.
    screen.RepaintOnce = false;
    host.ShowScreen(TScreenId::Play);
    EXPECT_TRUE(screen.RepaintOnce) << c.What;
    if (c.Continues) {
      EXPECT_EQ(host.Current, TScreenId::Play) << c.What;
      // Equal pointers mean the same session here. The other branch does not compare them, since a
      // new session may get the address of the old one; it looks at the timers instead.
      EXPECT_EQ(screen.GameSession(), running) << c.What;
      EXPECT_EQ(env_.Timers.size(), timers) << c.What;
    } else {
      EXPECT_EQ(host.Current, TScreenId::Loading) << c.What;
      EXPECT_EQ(env_.Timers.size(), timers + 1) << c.What;
      EXPECT_TRUE(env_.Timers[timers - 1]->Destroyed) << c.What;
      EXPECT_EQ(screen.SessionGameIndex, c.GameIndex) << c.What;
    }
  }
}

TEST_F(PlayScreenTest, AWiderWindowWhileTheGameIsShownMovesItsTouchAreasWithThePicture) {
  StartGame();
  const TGameSession* running = screen_.GameSession();
  Press(Centre(Area(0)));
  ASSERT_EQ(screen_.TouchKeys, kKeyGameA);
  // Another 4:3 size fits the picture the same way: nothing changes.
  const TTouchArea* before = &Area(0);
  host_.SetBackBufferSize(1024, 768);
  screen_.DisplayEnter();
  // The fit is unchanged, so the areas are not made again and the key under the pointer stays
  // held.
  EXPECT_EQ(&Area(0), before);
  EXPECT_EQ(screen_.TouchKeys, kKeyGameA);

  // Alt+Enter to a 16:9 full screen centres the picture on 853 units.
  host_.SetBackBufferSize(1280, 720);
  screen_.DisplayEnter();
  const TPictureFit fit = FitGamePicture(*running, host_);
  ASSERT_NE(fit, (TPictureFit{42, 64, 555, 416}));
  EXPECT_EQ(screen_.GameArea, fit);
  ASSERT_EQ(screen_.TouchAreas.size(), 6u);
  EXPECT_EQ(screen_.ItemCount(), 10);
  const TTouchAreaInfo& info = running->Description.TouchAreas[0];
  EXPECT_EQ(Area(0).LogicalRect(), screen_.TouchAreaRect(info));
  // With the fit of the 4:3 window the same formula gives 42 + 139 - 2 = 179, the left edge of
  // area 0 in the other tests. A new fit changes only the origin and the width that go into it.
  EXPECT_EQ(Area(0).LogicalRect().Left,
            fit.X + MulDiv(fit.W, info.X, running->Description.Artwork.PictureWidth) - 2);
  // The key held since before the change is dropped, although no release was sent. A key kept here
  // could stay down with no area to let it go.
  EXPECT_EQ(screen_.TouchKeys, 0u);
  EXPECT_EQ(screen_.GameSession(), running);

  // The game goes on after a visit to a menu in the same window.
  host_.ShowScreen(TScreenId::GameGrid);
  host_.ShowScreen(TScreenId::Play);
  EXPECT_EQ(host_.Current, TScreenId::Play);
  EXPECT_EQ(screen_.GameSession(), running);

  // Away from the play screen the areas stay; Show then starts anew.
  host_.ShowScreen(TScreenId::GameGrid);
  host_.SetBackBufferSize(640, 480);
  // While another screen is current, DisplayEnter leaves the old fit in place. The next Show finds
  // that it no longer matches the window and starts a new game.
  screen_.DisplayEnter();
  EXPECT_EQ(screen_.GameArea, fit);
  host_.ShowScreen(TScreenId::Play);
  EXPECT_EQ(host_.Current, TScreenId::Loading);
}

TEST_F(PlayScreenTest, StepsOnlyWhileItIsCurrentNotPausedAndNotBusy) {
  EXPECT_FALSE(Tick());  // no session yet
  Settings->GameIndex = 0;
  host_.ShowScreen(TScreenId::Play);
  EXPECT_FALSE(Tick());  // the loading screen is current
  host_.ShowScreen(TScreenId::Play);
  EXPECT_TRUE(Tick());
  // A step gives both lists one entry for each of the 74 segments of the egg engine. States holds
  // what the engine wants lit, ShownStates what Update has last taken over.
  EXPECT_EQ(screen_.States.size(), 74u);
  EXPECT_EQ(screen_.ShownStates.size(), 74u);
  EXPECT_FALSE(screen_.Busy);

  // Set by hand to imitate a timer call that arrives in the middle of a step. Such a call makes no
  // step.
  screen_.Busy = true;
  EXPECT_FALSE(Tick());
  screen_.Busy = false;

  screen_.PauseButtonClick();
  EXPECT_FALSE(Tick());
  screen_.PauseButtonClick();
  EXPECT_TRUE(Tick());

  // Left for a menu, the game is frozen, not ended.
  host_.ShowScreen(TScreenId::GameGrid);
  EXPECT_FALSE(Tick());
  EXPECT_TRUE(screen_.HasSession());
}

TEST_F(PlayScreenTest, ANewGameStartedWhilePausedMakesOneStepAndStaysPaused) {
  StartGame(0);
  EXPECT_TRUE(Tick());
  screen_.PauseButtonClick();
  host_.ShowScreen(TScreenId::GameGrid);
  StartGame(1);
  EXPECT_TRUE(screen_.Paused);
  // The pause outlives the change of game, and StepOnce gets past it a single time. Without that
  // step the new game would have no lit segments to show until the pause ends.
  EXPECT_TRUE(Tick());
  EXPECT_FALSE(screen_.StepOnce);
  // The first step drew the new game's clock segments.
  EXPECT_NE(std::count(screen_.States.begin(), screen_.States.end(), 1), 0);
  EXPECT_FALSE(Tick());
  EXPECT_FALSE(Tick());
}

TEST_F(PlayScreenTest, AnOnScreenButtonPressesItsKeyForExactlyOneStep) {
  StartGame();
  // A click stores the key until the next step takes it to the engine and clears it, so the step
  // after that sees the key released. The click replaces the stored keys and does not add to them,
  // which is why Game B alone survives below.
  screen_.GameAButton.Click();
  EXPECT_EQ(screen_.ButtonKeys, kKeyGameA);
  ASSERT_TRUE(Tick());
  EXPECT_TRUE(Egg().KeyGameA);
  EXPECT_EQ(screen_.ButtonKeys, 0u);
  ASSERT_TRUE(Tick());
  EXPECT_FALSE(Egg().KeyGameA);

  // Between two steps the last click wins.
  screen_.GameAButton.Click();
  screen_.GameBButton.Click();
  EXPECT_EQ(screen_.ButtonKeys, kKeyGameB);
  ASSERT_TRUE(Tick());
  EXPECT_FALSE(Egg().KeyGameA);
  EXPECT_TRUE(Egg().KeyGameB);
  EXPECT_EQ(host_.ClickSounds, 3);
}

TEST_F(PlayScreenTest, PollsTheElevenGameShortCutsIntoTheirBits) {
  struct TCase {
    TShortCut TSettings::*ShortCut;
    TGameKeys Expected;
  };
  // The bits match the touch area Ids less one: Reset has Id 5 and 1 << 4 = 0x10, Up-Left has Id
  // 10 and 1 << 9 = 0x200. The last four shortcuts are expected to set no bit even while their key
  // is held.
  const TCase cases[] = {
      {&TSettings::GameAShortCut, 0x1},
      {&TSettings::GameBShortCut, 0x2},
      {&TSettings::TimeShortCut, 0x4},
      {&TSettings::AlarmShortCut, 0x8},
      {&TSettings::ResetShortCut, 0x10},
      {&TSettings::LeftShortCut, 0x20},
      {&TSettings::RightShortCut, 0x40},
      {&TSettings::UpLeftShortCut, 0x200},
      {&TSettings::UpRightShortCut, 0x400},
      {&TSettings::DownLeftShortCut, 0x800},
      {&TSettings::DownRightShortCut, 0x1000},
      {&TSettings::GameABShortCut, 0},
      {&TSettings::UpShortCut, 0},
      {&TSettings::DownShortCut, 0},
      {&TSettings::FireShortCut, 0},
  };
  for (const TCase& c : cases) {
    // Every shortcut on its own key, so only the one under test is held.
    TSettings& s = *Settings;
    TShortCut* all[] = {&s.GameAShortCut,    &s.GameBShortCut,     &s.TimeShortCut,
                        &s.AlarmShortCut,    &s.ResetShortCut,     &s.LeftShortCut,
                        &s.RightShortCut,    &s.UpLeftShortCut,    &s.UpRightShortCut,
                        &s.DownLeftShortCut, &s.DownRightShortCut, &s.GameABShortCut,
                        &s.UpShortCut,       &s.DownShortCut,      &s.FireShortCut};
    for (size_t i = 0; i < std::size(all); ++i)
      *all[i] = static_cast<TShortCut>(platform::kKeyF1 + i);
    // Has to come after the loop, which would overwrite it. The loop hands out codes counted from
    // F1, so A belongs to the tested shortcut alone.
    s.*c.ShortCut = platform::kKeyA;
    env_.Keys.Clear();
    env_.Keys.Press(platform::kKeyA);
    screen_.KeyboardKeys = 0;
    screen_.PollGameKeys();
    EXPECT_EQ(screen_.KeyboardKeys, c.Expected) << std::hex << c.Expected;
  }
}

TEST_F(PlayScreenTest, AShortCutNeedsItsOwnModifiersAndIgnoresOthers) {
  using platform::scAlt;
  using platform::scCtrl;
  using platform::scShift;
  struct TCase {
    TShortCut ShortCut;
    std::vector<TKeyCode> Held;
    bool Down;
  };
  const TKeyCode l = 'L';
  // A modifier counts from either side of the keyboard. A missing modifier or a missing main key
  // makes the shortcut fail, while an extra modifier does no harm. The shortcut 0 stands for no
  // key and is not down.
  const TCase cases[] = {
      {scCtrl | l, {platform::kKeyLeftCtrl, platform::kKeyLeftShift, l}, true},
      {scCtrl | l, {platform::kKeyRightCtrl, l}, true},
      {scCtrl | l, {l}, false},
      {scCtrl | l, {platform::kKeyLeftCtrl}, false},
      {scCtrl | scShift | l, {platform::kKeyLeftCtrl, l}, false},
      {scAlt | l, {platform::kKeyRightAlt, l}, true},
      {l, {platform::kKeyLeftShift, platform::kKeyLeftAlt, l}, true},
      {0, {}, false},
  };
  for (const TCase& c : cases) {
    env_.Keys.Clear();
    for (TKeyCode key : c.Held) env_.Keys.Press(key);
    EXPECT_EQ(screen_.IsShortCutDown(c.ShortCut), c.Down) << std::hex << c.ShortCut;
  }
}

TEST_F(PlayScreenTest, EachStepPollsTheKeyboardAfresh) {
  StartGame();
  env_.Keys.Press(platform::kKeyHome);  // Up-Left
  ASSERT_TRUE(Tick());
  EXPECT_EQ(screen_.KeyboardKeys, kKeyUpLeft);
  EXPECT_TRUE(Egg().KeyUpLeft);
  // The screen gets no message about this release. The next step still notices it, because a poll
  // replaces KeyboardKeys and does not add to it.
  env_.Keys.Release(platform::kKeyHome);
  ASSERT_TRUE(Tick());
  EXPECT_EQ(screen_.KeyboardKeys, 0u);
  EXPECT_FALSE(Egg().KeyUpLeft);
}

TEST_F(PlayScreenTest, EscGoesBackAndPausePausesAndEveryKeyPollsTheKeyboard) {
  StartGame();
  env_.Keys.Press(platform::kKeyA);
  TKeyCode key = platform::kKeyPause;
  screen_.KeyDown(key, TShiftState{});
  EXPECT_TRUE(screen_.Paused);
  EXPECT_EQ(host_.ClickSounds, 1);
  // The message was for Pause and no timer step was made. Game A shows up because KeyDown also
  // reads which keys are held at that moment.
  EXPECT_EQ(screen_.KeyboardKeys, kKeyGameA);
  // The paused mark is drawn at the place of this button, so the button must be repainted when the
  // pause changes.
  EXPECT_TRUE(screen_.PauseButton.Dirty());

  key = 'Q';
  screen_.KeyDown(key, TShiftState{});
  EXPECT_TRUE(screen_.Paused);
  EXPECT_EQ(host_.MenuCalls, 0);

  key = platform::kKeyPause;
  screen_.KeyDown(key, TShiftState{});
  EXPECT_FALSE(screen_.Paused);

  key = platform::kKeyEsc;
  screen_.KeyDown(key, TShiftState{});
  EXPECT_EQ(host_.MenuCalls, 1);
  EXPECT_TRUE(screen_.HasSession());
}

TEST_F(PlayScreenTest, TabWalksTheButtonsOnlyAndEnterClicksTheFocusedOne) {
  StartGame();
  TKeyCode key = platform::kKeyTab;
  std::vector<const TMenuWidget*> focused;
  for (int i = 0; i < 5; ++i) {
    // KeyDown takes the key by reference and can use it up, so the variable is set again before
    // each call.
    key = platform::kKeyTab;
    screen_.KeyDown(key, TShiftState{});
    focused.push_back(screen_.Focused());
  }
  // The first Tab focuses the first item; no touch area is ever reached.
  EXPECT_EQ(focused, (std::vector<const TMenuWidget*>{&screen_.BackButton, &screen_.GameAButton,
                                                      &screen_.GameBButton, &screen_.PauseButton,
                                                      &screen_.BackButton}));
  // The fifth Tab wrapped round to the back button, so this sixth one reaches Game A, which Enter
  // then clicks.
  key = platform::kKeyTab;
  screen_.KeyDown(key, TShiftState{});
  key = platform::kKeyEnter;
  screen_.KeyDown(key, TShiftState{});
  EXPECT_EQ(screen_.ButtonKeys, kKeyGameA);
}

TEST_F(PlayScreenTest, AHeldTouchAreaPressesItsKeyUntilReleasedOrLeft) {
  StartGame();
  const platform::TPoint gameA = Centre(Area(0));
  MoveTo(gameA);
  EXPECT_TRUE(Area(0).IsFocused());
  EXPECT_EQ(screen_.TouchKeys, 0u);  // hovering presses nothing
  Press(gameA);
  EXPECT_EQ(screen_.TouchKeys, kKeyGameA);
  ASSERT_TRUE(Tick());
  EXPECT_TRUE(Egg().KeyGameA);
  Release(gameA);
  EXPECT_EQ(screen_.TouchKeys, 0u);

  // Dragged off to where there is no item.
  Press(gameA);
  // At the x of area 0, y = 470 is still within the picture but over no item, so the focus goes
  // away and the held key with it.
  MoveTo({gameA.X, 470});
  EXPECT_EQ(screen_.Focused(), nullptr);
  EXPECT_EQ(screen_.TouchKeys, 0u);

  // Area 1 (bit 7) held, then the pointer goes straight onto the earlier
  // area 0: area 1 gets no move and its key stays held.
  Press(Centre(Area(1)));
  EXPECT_EQ(screen_.TouchKeys, TGameKeys{1} << 7);
  MoveTo(gameA);
  EXPECT_TRUE(Area(0).IsFocused());
  // The release goes to area 0 under the pointer. Area 1 does not hear of it, so its bit stays
  // set.
  screen_.MouseUp(TMouseButton::Left, TShiftState{}, gameA.X, gameA.Y);
  EXPECT_EQ(screen_.TouchKeys, TGameKeys{1} << 7);
  // Over no item every area hears the move and lets go.
  MoveTo({gameA.X, 470});
  EXPECT_EQ(screen_.TouchKeys, 0u);
}

TEST_F(PlayScreenTest, ATouchAreaIsRedrawnWhenTheKeyboardOrTheAutomaticPlayerHoldsItsKey) {
  StartGame();
  // Uses up the full repaint that Show asked for, so that the lists below hold nothing but touch
  // areas.
  screen_.Update();
  host_.DirtyRects.clear();
  // Written straight into the field: Update does not poll the keyboard, so the value stays until
  // the test changes it.
  screen_.KeyboardKeys = kKeyGameA;
  screen_.Update();
  EXPECT_TRUE(Area(0).ShownPressed);
  EXPECT_FALSE(Area(2).ShownPressed);
  EXPECT_EQ(host_.DirtyRects, (std::vector<TRect>{Area(0).ScaledRect()}));

  screen_.KeyboardKeys = 0;
  screen_.AutoplayKeys = kKeyUpLeft;
  host_.DirtyRects.clear();
  screen_.Update();
  EXPECT_FALSE(Area(0).ShownPressed);
  EXPECT_TRUE(Area(2).ShownPressed);
  // Area 0 is redrawn because its key was let go and area 2 because its key is now held, in the
  // order of the items.
  EXPECT_EQ(host_.DirtyRects, (std::vector<TRect>{Area(0).ScaledRect(), Area(2).ScaledRect()}));
}

TEST_F(PlayScreenTest, UpdateMarksChangedSegmentsAndRepaintsEverythingOnceAfterShow) {
  StartGame();
  env_.Rects.clear();
  // Each segment gets a rectangle of its own, so the dirty list tells which segments were marked.
  for (int32_t i = 0; i < 74; ++i) env_.Rects.push_back(TRect{i, 100, i + 1, 110});
  screen_.Update();
  EXPECT_FALSE(screen_.RepaintOnce);
  EXPECT_EQ(host_.DirtyRects, (std::vector<TRect>{TRect{0, 0, 640, 480}}));

  host_.DirtyRects.clear();
  // No step is made here. Update finds the two changes by comparing States with ShownStates, and a
  // second call then finds none.
  screen_.States[3] = 1;
  screen_.States[70] = 1;
  screen_.Update();
  EXPECT_EQ(host_.DirtyRects, (std::vector<TRect>{env_.Rects[3], env_.Rects[70]}));
  host_.DirtyRects.clear();
  screen_.Update();
  EXPECT_TRUE(host_.DirtyRects.empty());

  // A segment the loader made no rectangle for only updates its state.
  env_.Rects.resize(10);
  screen_.States[70] = 0;
  screen_.Update();
  EXPECT_TRUE(host_.DirtyRects.empty());
  EXPECT_EQ(screen_.ShownStates[70], 0);
}

TEST_F(PlayScreenTest, ANewGameForgetsTheDeviceButtonsHeldInTheOldOne) {
  StartGame(0);
  Press(Centre(Area(0)));
  ASSERT_EQ(screen_.TouchKeys, kKeyGameA);
  // Left with the mouse still down; the next game has no touch areas, so
  // nothing would ever release the key.
  host_.ShowScreen(TScreenId::GameGrid);
  StartGame(1);
  EXPECT_EQ(screen_.TouchKeys, 0u);
  ASSERT_TRUE(Tick());
  EXPECT_FALSE(Egg().KeyGameA);
}

TEST_F(PlayScreenTest, AStepThatThrowsDoesNotLeaveTheScreenBusy) {
  // Installs itself as the time source and takes itself out again in the destructor, so the source
  // is reset even when the test ends early.
  class TBrokenClock final : public TTimeSource {
   public:
    TBrokenClock() { SetTimeSource(this); }
    ~TBrokenClock() override { SetTimeSource(nullptr); }
    uint64_t TickCount() override { return 0; }
    TLocalTime LocalTime() override { throw std::runtime_error("no local time"); }
  } clock;
  StartGame();
  // With this setting a step asks for the local time and throws in its middle. If Busy stayed set,
  // each later timer call would be turned away and the game would stand still.
  Settings->SystemTime = true;
  EXPECT_THROW(env_.FireTimer(), std::runtime_error);
  EXPECT_FALSE(screen_.Busy);
  Settings->SystemTime = false;
  // The clock would still throw, but without SystemTime the step does not ask it.
  EXPECT_TRUE(Tick());
}

TEST_F(PlayScreenTest, SystemTimeAndGodModeApplyOnEveryStep) {
  TVirtualClock clock;
  clock.SetLocalTime(TLocalTime{2026, 12, 31, 13, 45, 20, 0});
  StartGame();
  Settings->SystemTime = true;
  Settings->GodMode = true;
  // The values are spoiled before each of the two rounds, which shows that the settings act on
  // each step and not just on the first.
  for (int i = 0; i < 2; ++i) {
    Egg().Hour = 1;
    Egg().Minute = 2;
    Egg().Misses = 3;
    ASSERT_TRUE(Tick());
    EXPECT_EQ(Egg().Hour, 13);
    EXPECT_EQ(Egg().Minute, 45);
    EXPECT_EQ(Egg().Misses, 0);
  }
  Settings->SystemTime = false;
  Settings->GodMode = false;
  Egg().Hour = 1;
  Egg().Misses = 3;
  // With both settings off, the step leaves the hour and the misses as the test wrote them.
  ASSERT_TRUE(Tick());
  EXPECT_EQ(Egg().Hour, 1);
  EXPECT_EQ(Egg().Misses, 3);
}

TEST_F(PlayScreenTest, TheAutomaticPlayerKeysAreRecomputedOnEveryStep) {
  StartGame();
  // The egg module has no automatic player: it presses nothing.
  Settings->AutoplayMode = true;
  // A key left over from an earlier step. It must be replaced before the keys go to the engine,
  // with the automatic player on or off, or it would stay pressed.
  screen_.AutoplayKeys = kKeyGameB;
  ASSERT_TRUE(Tick());
  EXPECT_EQ(screen_.AutoplayKeys, 0u);
  Settings->AutoplayMode = false;
  screen_.AutoplayKeys = kKeyGameB;
  ASSERT_TRUE(Tick());
  EXPECT_EQ(screen_.AutoplayKeys, 0u);
  EXPECT_FALSE(Egg().KeyGameB);
}

TEST(PlayCaptionTest, TrimsTheTranslationAndDropsItsLastCharacter) {
  LanguageStrings = std::make_unique<TLanguageStrings>();
  LanguageStrings->Add(u"SGodMode", u"  God mode:  ");
  LanguageStrings->Add(u"SAutomaticMode", u"Autoplay:");
  // Trimming comes first: "  God mode:  " becomes "God mode:", and then the last character goes.
  // In the other order a blank would be dropped and the colon would stay.
  EXPECT_EQ(TPlayScreen::PlayCaptionText(u"SGodMode"), u"God mode");
  EXPECT_EQ(TPlayScreen::ModeCaption(true, false), u"God mode");
  EXPECT_EQ(TPlayScreen::ModeCaption(false, true), u"Autoplay");
  EXPECT_EQ(TPlayScreen::ModeCaption(true, true), u"God mode   Autoplay");
  EXPECT_EQ(TPlayScreen::ModeCaption(false, false), u"");

  // A translation of one character shows nothing, and no separator either.
  LanguageStrings->Clear();
  LanguageStrings->Add(u"SGodMode", u" : ");
  LanguageStrings->Add(u"SAutomaticMode", u"Auto:");
  EXPECT_EQ(TPlayScreen::PlayCaptionText(u"SGodMode"), u"");
  EXPECT_EQ(TPlayScreen::ModeCaption(true, true), u"Auto");
  // The last character may be a surrogate pair.
  LanguageStrings->Add(u"SPair", u"Ab\U0001F600");
  // The pair takes two code units. Dropping just one would leave half a character at the end of
  // the caption.
  EXPECT_EQ(TPlayScreen::PlayCaptionText(u"SPair"), u"Ab");
  // The table is global, so it is removed for the last check, which still drops a character from
  // the key, and for the tests that run afterwards.
  LanguageStrings.reset();
  // Without a table the key stands for itself.
  EXPECT_EQ(TPlayScreen::PlayCaptionText(u"SGodMode"), u"SGodMod");
}

// Paints on a real back buffer: the device picture at its fitted place,
// lit segments, the paused mark and the pressed-buttons picture under a
// hovered area.
class PlayScreenPaintTest : public PlayScreenTest {
 protected:
  PlayScreenPaintTest() : paint_(host_) {}

  TPlayPaintFixture paint_;
};

TEST_F(PlayScreenPaintTest, DrawsTheDeviceLitSegmentsAndThePausedMark) {
  StartGame();
  TGameSession& session = *screen_.GameSession();
  session.BackgroundSprite =
      TPlayPaintFixture::AddSolid(paint_.BackgroundLayer, 555, 416, 0x101010);
  // A segment is drawn with the sprite of its own index, so the first sprite added must get index
  // 0 and the second index 1. The two colours differ in their last digit to tell them apart.
  const int32_t segment0 = TPlayPaintFixture::AddSolid(paint_.SegmentLayer, 4, 6, 0x0000F0);
  TPlayPaintFixture::AddSolid(paint_.SegmentLayer, 4, 6, 0x0000F1);
  ASSERT_EQ(segment0, 0);
  env_.Rects = {TRect{100, 200, 104, 206}, TRect{110, 200, 114, 206}};
  const TSpriteSlotScope paused(ButtonPausedSprite,
                                TPlayPaintFixture::AddSolid(paint_.MenuLayer, 128, 64, 0x00AA00));
  // fill switches off the entries that exist and resize adds the rest as off, so segment 1 is the
  // only one lit. Just two of the 74 segments have a rectangle.
  std::fill(screen_.States.begin(), screen_.States.end(), 0);
  screen_.States.resize(74, 0);
  screen_.States[1] = 1;
  screen_.Paused = true;
  screen_.Paint(*paint_.Painter);

  EXPECT_EQ(paint_.At(41, 300), 0u);  // black beside the picture
  EXPECT_EQ(paint_.At(42, 64), 0x101010u);
  // The last pixel of the picture: 42 + 555 - 1 = 596 and 64 + 416 - 1 = 479.
  EXPECT_EQ(paint_.At(596, 479), 0x101010u);
  EXPECT_EQ(paint_.At(100, 200), 0x101010u);  // segment 0 is off
  EXPECT_EQ(paint_.At(110, 200), 0x0000F1u);
  EXPECT_EQ(paint_.At(113, 205), 0x0000F1u);
  EXPECT_EQ(paint_.At(496, 0), 0x00AA00u);
  EXPECT_EQ(paint_.At(623, 63), 0x00AA00u);
  EXPECT_EQ(paint_.At(495, 10), 0u);
}

TEST_F(PlayScreenPaintTest, AHoveredAreaShowsThePressedPictureReadAtDrawTime) {
  StartGame();
  TGameSession& session = *screen_.GameSession();
  session.BackgroundSprite =
      TPlayPaintFixture::AddSolid(paint_.BackgroundLayer, 555, 416, 0x101010);
  // Another picture with a base of its own, so the pixels read below tell which sprite the area
  // was drawn from.
  TPlayPaintFixture::AddPattern(paint_.BackgroundLayer, 555, 416, 0x100000);
  // Loaded again after the areas were made: the area reads the new slot.
  session.PressedSprite = TPlayPaintFixture::AddPattern(paint_.BackgroundLayer, 555, 416, 0x200000);
  MoveTo(Centre(Area(0)));
  ASSERT_TRUE(Area(0).IsFocused());
  screen_.Paint(*paint_.Painter);
  // Area 0 spans (179, 131)-(241, 165); the picture's corner is (42, 64).
  const auto pressed = [](int32_t x, int32_t y) {
    // The pattern stores its own coordinates in each pixel, so a wrong source offset shows. (179,
    // 131) is (137, 67) in the picture, which gives 0x200000 | 67 << 8 | 137 = 0x204389.
    return 0x200000u | static_cast<uint32_t>(y - 64) << 8 | static_cast<uint32_t>(x - 42);
  };
  EXPECT_EQ(paint_.At(179, 131), pressed(179, 131));
  EXPECT_EQ(paint_.At(240, 164), pressed(240, 164));
  // The edges are exclusive on the right: x = 178 and x = 241 lie just outside the area and keep
  // the device picture.
  EXPECT_EQ(paint_.At(178, 131), 0x101010u);
  EXPECT_EQ(paint_.At(241, 164), 0x101010u);
  // An area that is neither hovered nor held shows the device picture.
  const platform::TPoint other = Centre(Area(2));
  EXPECT_EQ(paint_.At(other.X, other.Y), 0x101010u);
}

TEST_F(PlayScreenPaintTest, AnAreaReachingPastThePictureCopiesOnlyWhatLiesInside) {
  StartGame();
  TGameSession& session = *screen_.GameSession();
  session.BackgroundSprite =
      TPlayPaintFixture::AddSolid(paint_.BackgroundLayer, 555, 416, 0x101010);
  session.PressedSprite = TPlayPaintFixture::AddPattern(paint_.BackgroundLayer, 555, 416, 0x200000);
  // Logical (567, 464)-(656, 526) on a picture that ends at (597, 480).
  EXPECT_EQ(Area(5).LogicalRect(), (TRect{567, 464, 656, 526}));
  // The centre of the logical rectangle, (611, 495), would be below the 480 lines of the buffer.
  // This point lies in both the area and the picture.
  MoveTo({590, 470});
  ASSERT_TRUE(Area(5).IsFocused());
  screen_.Paint(*paint_.Painter);
  // The copy is cut to the overlap of area and picture, (567, 464)-(597, 480), which is 30 x 16
  // pixels. Past x = 596 there is no source pixel.
  EXPECT_EQ(paint_.At(590, 470), 0x200000u | (470u - 64u) << 8 | (590u - 42u));
  EXPECT_EQ(paint_.At(596, 479), 0x200000u | (479u - 64u) << 8 | (596u - 42u));
  // Beside the picture there is nothing to copy.
  EXPECT_EQ(paint_.At(600, 470), 0u);
  EXPECT_EQ(paint_.At(639, 479), 0u);
}

TEST_F(PlayScreenTest, FreeingTheScreenEndsTheGame) {
  {
    TPlayHost host;
    TPlayScreen screen(host, &env_);
    host.ById[TScreenId::Play] = &screen;
    host.ShowScreen(TScreenId::Play);
    // The screen of the fixture has started no game in this test, so this engine belongs to the
    // local screen and must go with it at the end of the block.
    ASSERT_NE(EngineInstance<TEggGame>, nullptr);
  }
  EXPECT_TRUE(env_.Timers.back()->Destroyed);
  EXPECT_EQ(EngineInstance<TEggGame>, nullptr);
}

TEST_F(PlayScreenTest, AGameIndexWithoutAPackLeavesTheScreenWithoutAGame) {
  StartGame(0);
  // The shelf holds only the games 0 and 1. The old game ends although no new one takes its place,
  // so Tick, Update and Paint below must all manage without a session.
  Settings->GameIndex = 7;
  host_.ShowScreen(TScreenId::GameGrid);
  host_.ShowScreen(TScreenId::Play);
  EXPECT_FALSE(screen_.HasSession());
  EXPECT_TRUE(screen_.TouchAreas.empty());
  EXPECT_EQ(screen_.ItemCount(), 4);
  EXPECT_FALSE(Tick());
  TPlayPaintFixture paint(host_);
  screen_.Update();
  screen_.Paint(*paint.Painter);
  EXPECT_TRUE(screen_.States.empty());
}

TEST_F(PlayScreenTest, TheGameRunsOnTheTimerServiceEveryTenMilliseconds) {
  uint64_t now = 0;
  // The service reads now through the reference, so time moves only when the test adds to it.
  TGameTimerService service([&now] { return now; });
  // Must be set before StartGame, because showing the screen is what makes the timer.
  env_.Service = &service;
  StartGame();
  EXPECT_EQ(service.TimerCount(), 1);
  int32_t steps = 0;
  for (int i = 0; i < 5; ++i) {
    now += 10;
    screen_.LastSound = kNotStepped;
    service.Tick();
    if (screen_.LastSound != kNotStepped) ++steps;
  }
  EXPECT_EQ(steps, 5);
  // Another game replaces the session and its timer.
  host_.ShowScreen(TScreenId::GameGrid);
  StartGame(1);
  // Still one timer: the old session took its own out of the service, or the count would be 2.
  EXPECT_EQ(service.TimerCount(), 1);
}

TEST(AppPlayEnvironmentTest, ReachesWhatTheMainWindowSetsAndNothingWithoutIt) {
  // A reference to an object that outlives this test, so what is set on it here would be seen by
  // later tests too.
  TAppPlayEnvironment& env = AppPlayEnvironment();
  ASSERT_EQ(env.GameTimers, nullptr);
  EXPECT_EQ(env.MakeGameTimer(), nullptr);
  uint64_t now = 0;
  TGameTimerService service([&now] { return now; });
  env.GameTimers = &service;
  const std::unique_ptr<TGameTimer> timer = env.MakeGameTimer();
  EXPECT_NE(timer, nullptr);
  EXPECT_EQ(service.TimerCount(), 1);
  // Taken back before the local service is destroyed, or the environment would keep a dangling
  // pointer. The timer made above is declared after the service and so is freed before it.
  env.GameTimers = nullptr;
  // A host that is no menu manager has no platform and no rectangles.
  TFakeHost host;
  EXPECT_EQ(env.KeyState(host), nullptr);
  EXPECT_EQ(env.SegmentRects(host), nullptr);
  EXPECT_EQ(env.GamePack(0), nullptr);
}

}  // namespace
