/*
 * Checks that the title screen moves on to the menu for three keys and for a press of any of three
 * mouse buttons, ignores other keys, and paints its picture centred on black. A counting host
 * records the menu requests and sounds.
 */
#include "app/menus/title_screen.h"

#include <gtest/gtest.h>

#include "tests/app/menus/game_select_test_support.h"

namespace {

using platform::TKeyCode;
using platform::TMouseButton;
using platform::TShift;
using platform::TShiftState;

TEST(TitleScreenTest, SpaceEnterAndEscGoOnWithoutUsingTheKey) {
  for (const TKeyCode key : {platform::kKeySpace, platform::kKeyEnter, platform::kKeyEsc}) {
    TSelectHost host;
    TTitleScreen screen(host);
    // KeyDown can change the key it is given, so a copy is passed and compared afterwards: an
    // unchanged value means the key was not consumed.
    TKeyCode pressed = key;
    screen.KeyDown(pressed, TShiftState{});
    EXPECT_EQ(host.MenuCalls, 1) << key;
    EXPECT_EQ(pressed, key);
  }
}

TEST(TitleScreenTest, OtherKeysDoNothing) {
  TSelectHost host;
  TTitleScreen screen(host);
  for (const TKeyCode key : {platform::kKeyTab, platform::kKeyA, TKeyCode{'Q'}, platform::kKeyLeft,
                             platform::kKeyDown, platform::kKeyF1}) {
    PressKey(screen, key);
  }
  PressKey(screen, platform::kKeyTab, TShiftState{TShift::Shift});
  EXPECT_EQ(host.MenuCalls, 0);
  EXPECT_EQ(host.FocusSounds + host.ClickSounds, 0);
}

TEST(TitleScreenTest, AnyMouseButtonGoesOn) {
  TSelectHost host;
  TTitleScreen screen(host);
  screen.MouseDown(TMouseButton::Left, TShiftState{TShift::Left}, 5, 5);
  screen.MouseDown(TMouseButton::Right, TShiftState{TShift::Right}, 600, 400);
  screen.MouseDown(TMouseButton::Middle, TShiftState{TShift::Middle}, 320, 240);
  // The one screen counts every press, so repeated presses are not swallowed after the first.
  EXPECT_EQ(host.MenuCalls, 3);
}

TEST(TitleScreenTest, PaintsBlackThenTheTitlePictureCentred) {
  TPaintFixture fixture;
  TTitleScreen screen(fixture.Host);
  // 32 x 16 on a 64 x 48 buffer: centred at (16, 16).
  const int32_t saved = IntroSprite;
  IntroSprite = fixture.AddSolid(32, 16, 0x123456);
  screen.Paint(*fixture.Painter);
  // The picture covers x 16 to 47 and y 16 to 31. The points checked are its first and last pixels
  // and neighbours just outside on the left, right and bottom.
  EXPECT_EQ(fixture.At(15, 20), 0u);
  EXPECT_EQ(fixture.At(16, 16), 0x123456u);
  EXPECT_EQ(fixture.At(47, 31), 0x123456u);
  EXPECT_EQ(fixture.At(48, 31), 0u);
  EXPECT_EQ(fixture.At(20, 32), 0u);
  // IntroSprite is a global, so its old value is restored for the tests that follow.
  IntroSprite = saved;
}

}  // namespace
