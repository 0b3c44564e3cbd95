/*
 * Feeds presses and releases into TKeyStateTable and checks what it then reports for single keys,
 * modifiers and shortcuts. Modifier keys mostly go in by their left or right code, while questions
 * about Shift, Ctrl or Alt use the common code and are answered from both sides. Each table starts
 * with no key held, so a test sees just the keys it pressed itself.
 */
#include "platform/key_state.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

constexpr TKeyCode kKeyL = 'L';

TEST(KeyStateTable, HoldsPressedKeysUntilReleased) {
  TKeyStateTable keys;
  EXPECT_FALSE(keys.IsDown(kKeyA));
  keys.Press(kKeyA);
  keys.Press(kKeyA);  // auto-repeat
  keys.Press(kKeyLeft);
  EXPECT_TRUE(keys.IsDown(kKeyA));
  EXPECT_EQ(keys.GetKeyState(kKeyA), 0x8000);
  EXPECT_TRUE(keys.IsDown(kKeyLeft));
  EXPECT_FALSE(keys.IsDown(kKeyRight));
  EXPECT_EQ(keys.GetKeyState(kKeyRight), 0);
  // One release undoes both presses above, as presses are not counted; otherwise a key held long
  // enough to repeat would stay down.
  keys.Release(kKeyA);
  EXPECT_FALSE(keys.IsDown(kKeyA));
  EXPECT_TRUE(keys.IsDown(kKeyLeft));
  // Codes beyond the table are never held.
  keys.Press(0x1234);
  EXPECT_FALSE(keys.IsDown(0x1234));
}

TEST(KeyStateTable, AModifierIsHeldWhileEitherOfItsKeysIs) {
  TKeyStateTable keys;
  keys.Press(kKeyLeftShift);
  keys.Press(kKeyRightShift);
  keys.Release(kKeyLeftShift);
  EXPECT_TRUE(keys.IsDown(kKeyShift));
  EXPECT_EQ(keys.Modifiers(), TShiftState{TShift::Shift});
  keys.Release(kKeyRightShift);
  EXPECT_FALSE(keys.IsDown(kKeyShift));

  keys.Press(kKeyRightCtrl);
  keys.Press(kKeyLeftAlt);
  keys.Press(kKeyLeftMeta);
  EXPECT_TRUE(keys.IsDown(kKeyCtrl));
  EXPECT_TRUE(keys.IsDown(kKeyAlt));
  EXPECT_EQ(keys.Modifiers(), (TShiftState{TShift::Ctrl, TShift::Alt, TShift::Meta}));
  // A script may press the common code itself.
  TKeyStateTable common;
  common.Press(kKeyCtrl);
  EXPECT_EQ(common.Modifiers(), TShiftState{TShift::Ctrl});
}

TEST(KeyStateTable, ClearReleasesEverything) {
  TKeyStateTable keys;
  keys.Press(kKeyLeftCtrl);
  keys.Press(kKeyL);
  keys.Clear();
  EXPECT_FALSE(keys.IsDown(kKeyL));
  EXPECT_FALSE(keys.IsDown(kKeyCtrl));
  EXPECT_TRUE(keys.Modifiers().Empty());
}

TEST(KeyStateTable, ShortCutIsDownWhenItsKeyAndItsOwnModifiersAreHeld) {
  // A shortcut needs a key part: scCtrl alone is not down even with Ctrl held, while kKeyCtrl, the
  // same modifier given as the key, is.
  const struct {
    TShortCut shortCut;
    std::initializer_list<TKeyCode> held;
    bool down;
  } cases[] = {
      {kKeyA, {kKeyA}, true},
      {kKeyA, {}, false},
      {kKeyA, {kKeyLeftShift, kKeyA}, true},  // modifiers it lacks are not looked at
      {scCtrl | kKeyL, {kKeyL}, false},
      {scCtrl | kKeyL, {kKeyLeftCtrl}, false},
      {scCtrl | kKeyL, {kKeyRightCtrl, kKeyL}, true},
      {scCtrl | kKeyL, {kKeyLeftCtrl, kKeyLeftShift, kKeyL}, true},
      {scCtrl | scShift | kKeyL, {kKeyLeftCtrl, kKeyL}, false},
      {scAlt | kKeyEnter, {kKeyRightAlt, kKeyEnter}, true},
      {scMeta | kKeyA, {kKeyA}, false},
      {scMeta | kKeyA, {kKeyRightMeta, kKeyA}, true},
      {kKeyCtrl, {kKeyLeftCtrl}, true},
      {0, {}, false},
      {scCtrl, {kKeyLeftCtrl}, false},
  };
  for (const auto& c : cases) {
    // A new table for each row, or keys held by an earlier row could satisfy a later one.
    TKeyStateTable keys;
    for (TKeyCode key : c.held) keys.Press(key);
    EXPECT_EQ(keys.IsShortCutDown(c.shortCut), c.down) << std::hex << c.shortCut;
  }
}

}  // namespace
}  // namespace platform
