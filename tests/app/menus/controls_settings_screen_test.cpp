/*
 * Checks the key binding rows of the controls settings screen, from the shown defaults to storing
 * the new shortcuts. Clicking a row or pressing Enter on it starts a capture, and the next key
 * that can be bound ends it. The screen handles the focus keys before a waiting row sees them, but
 * lets that row have Esc first. Captured shortcuts stay in the rows until Apply writes them to the
 * settings, and a new Show reads the settings again.
 */
#include "app/menus/controls_settings_screen.h"

#include <gtest/gtest.h>

#include "tests/app/menus/settings_test_support.h"

using platform::TShift;
using platform::TShiftState;

namespace {

constexpr int kTime = 2;
constexpr int kReset = 4;

// Row i lies at y 88 + 24 i.
int32_t RowY(int i) {
  // The 5 moves the point inside the row, off its top edge. Row 2, for example, gives 88 + 48 + 5
  // = 141.
  return 88 + 24 * i + 5;
}

class ControlsSettingsTest : public testing::Test {
 protected:
  // Show runs here, so a test starts with the rows already filled from the default settings.
  ControlsSettingsTest() {
    screen.Show();
    fx.Frame(screen);
  }

  // Runs a frame before reading the button, because its visibility follows the edits only when the
  // screen is updated.
  bool Accept() {
    fx.Frame(screen);
    return screen.AcceptButton().Visible();
  }

  TScreenFixture fx;
  TControlsSettingsScreen screen{fx.Host, fx.Env};
};

TEST_F(ControlsSettingsTest, RowsStartFromTheSettings) {
  const char16_t* const expected[] = {u"A",    u"B",     u"T",    u"Ctrl+L", u"Ctrl+R", u"Left",
                                      u"Right", u"Home", u"PgUp", u"End",    u"PgDn"};
  for (int i = 0; i < kKeyRowCount; ++i) {
    EXPECT_EQ(platform::ShortCutToText(screen.KeyRow(i).ShortCutValue()), expected[i]);
    EXPECT_EQ(screen.KeyRow(i).Top(), 88 + 24 * i);
    EXPECT_FALSE(screen.KeyRow(i).Waiting());
  }
  EXPECT_FALSE(screen.ControlsTab().Visible());
  EXPECT_FALSE(Accept());
}

TEST_F(ControlsSettingsTest, CaptureWaitsThroughModifiersAndUnknownKeysThenBinds) {
  TKeyBindingRow& time = screen.KeyRow(kTime);
  fx.Click(screen, 300, RowY(kTime));
  EXPECT_TRUE(time.Waiting());
  // Modifiers alone and codes that cannot be bound must neither end the capture nor change the old
  // value, even with Ctrl held.
  for (platform::TKeyCode key : {platform::kKeyCtrl, platform::kKeyShift, platform::kKeyAlt,
                                 platform::TKeyCode{0xFF}, platform::TKeyCode{0x1234}}) {
    fx.Key(screen, key, TShiftState{TShift::Ctrl});
    EXPECT_TRUE(time.Waiting()) << "key " << key;
    EXPECT_EQ(time.ShortCutValue(), platform::kKeyA + ('T' - 'A'));
  }
  // F-key codes are consecutive, so the code after F1 is F2.
  fx.Key(screen, platform::kKeyF1 + 1, TShiftState{TShift::Shift});
  EXPECT_FALSE(time.Waiting());
  EXPECT_EQ(platform::ShortCutToText(time.ShortCutValue()), u"Shift+F2");
  EXPECT_TRUE(Accept());
}

TEST_F(ControlsSettingsTest, BindingTheSameShortcutKeepsAcceptHidden) {
  fx.Click(screen, 300, RowY(kReset));
  // Ctrl+R is what this row already holds. Accept depends on a difference from the settings, not
  // on a capture having taken place.
  fx.Key(screen, 'R', TShiftState{TShift::Ctrl});
  EXPECT_FALSE(screen.KeyRow(kReset).Waiting());
  EXPECT_FALSE(Accept());
}

TEST_F(ControlsSettingsTest, StartingASecondRowCancelsTheFirst) {
  fx.Click(screen, 300, RowY(0));
  // At most one row may wait, otherwise the next key could go to two rows. The row that loses the
  // capture keeps its old shortcut.
  fx.Click(screen, 300, RowY(1));
  EXPECT_FALSE(screen.KeyRow(0).Waiting());
  EXPECT_TRUE(screen.KeyRow(1).Waiting());
  EXPECT_EQ(screen.KeyRow(0).ShortCutValue(), platform::kKeyA);
}

TEST_F(ControlsSettingsTest, EnterStartsAndASecondEnterBindsEnter) {
  TKeyBindingRow& row = screen.KeyRow(5);
  screen.SetFocus(&row);
  fx.Key(screen, platform::kKeyEnter);
  EXPECT_TRUE(row.Waiting());
  fx.Key(screen, platform::kKeyEnter);
  EXPECT_FALSE(row.Waiting());
  EXPECT_EQ(row.ShortCutValue(), platform::kKeyEnter);
}

TEST_F(ControlsSettingsTest, ArrowsLeftAndRightBindUpAndDownMoveTheFocus) {
  TKeyBindingRow& row = screen.KeyRow(kTime);
  screen.SetFocus(&row);
  fx.Key(screen, platform::kKeyEnter);
  fx.Key(screen, platform::kKeyDown);
  EXPECT_EQ(screen.Focused(), &screen.KeyRow(kTime + 1));
  EXPECT_TRUE(row.Waiting()) << "the screen takes Down before the row";
  // Up takes the focus back to the waiting row. Right is not a focus key on this screen, so it
  // reaches the row and is bound.
  fx.Key(screen, platform::kKeyUp);
  fx.Key(screen, platform::kKeyRight);
  EXPECT_EQ(row.ShortCutValue(), platform::kKeyRight);
}

// While a row waits, the focus keys still move the focus and bind nothing.
TEST_F(ControlsSettingsTest, FocusKeysMoveTheFocusWhileARowWaits) {
  TKeyBindingRow& row = screen.KeyRow(kTime);
  screen.SetFocus(&row);
  fx.Key(screen, platform::kKeyEnter);
  // The cases form one walk, each starting where the one before left the focus: row 2 to 3, 4, 3
  // and back to 2. Reordering them changes the expected rows.
  const struct {
    platform::TKeyCode key;
    TShiftState shift;
    int focused;
  } cases[] = {
      {platform::kKeyDown, {}, kTime + 1},
      {platform::kKeyTab, {}, kTime + 2},
      {platform::kKeyTab, TShiftState{TShift::Shift}, kTime + 1},
      {platform::kKeyUp, {}, kTime},
  };
  for (const auto& c : cases) {
    fx.Key(screen, c.key, c.shift);
    EXPECT_EQ(screen.Focused(), &screen.KeyRow(c.focused)) << "key " << c.key;
    EXPECT_TRUE(row.Waiting()) << "key " << c.key;
    EXPECT_EQ(row.ShortCutValue(), platform::kKeyA + ('T' - 'A'));
  }
  EXPECT_FALSE(Accept());
}

// Esc reaches a waiting row before the screen: it ends the capture, the row
// keeps its old key and the keys captured before stay; the next Esc leaves.
TEST_F(ControlsSettingsTest, EscEndsACaptureFirstAndThenLeavesTheScreen) {
  fx.Click(screen, 300, RowY(0));
  fx.Key(screen, 'Q');
  fx.Click(screen, 300, RowY(1));
  // The waiting row need not be the focused one.
  screen.SetFocus(&screen.KeyRow(5));
  fx.Key(screen, platform::kKeyEsc);
  EXPECT_EQ(fx.Host.MenuShown, 0);
  EXPECT_FALSE(screen.KeyRow(1).Waiting());
  EXPECT_EQ(screen.KeyRow(1).ShortCutValue(), platform::kKeyA + 1);
  // Esc cancels the capture in row 1 but not the finished one in row 0, which is why Accept is
  // still visible below.
  EXPECT_EQ(screen.KeyRow(0).ShortCutValue(), platform::TShortCut{'Q'});
  EXPECT_TRUE(Accept());

  fx.Key(screen, platform::kKeyEsc);
  EXPECT_EQ(fx.Host.MenuShown, 1);
  // Leaving the screen stores nothing. The setting still holds A, so the next Show replaces the
  // captured Q with it.
  EXPECT_EQ(fx.Env.Values.GameAShortCut, platform::kKeyA);
  screen.Show();
  EXPECT_EQ(screen.KeyRow(0).ShortCutValue(), platform::kKeyA);
}

TEST_F(ControlsSettingsTest, AcceptStoresTheShortcutsWithoutSavingOrSound) {
  fx.Click(screen, 300, RowY(0));
  fx.Key(screen, 'Q', TShiftState{TShift::Alt});
  ASSERT_TRUE(Accept());
  const int32_t sounds = fx.Host.ClickSounds;
  // Apply is called directly, so a click sound could come only from Apply itself.
  screen.Apply();
  EXPECT_EQ(fx.Host.ClickSounds, sounds);
  // A shortcut is one number that joins the modifier bit with the key code.
  EXPECT_EQ(fx.Env.Values.GameAShortCut, platform::scAlt | 'Q');
  EXPECT_TRUE(fx.Env.Calls.empty());
  EXPECT_FALSE(Accept());
}

}  // namespace
