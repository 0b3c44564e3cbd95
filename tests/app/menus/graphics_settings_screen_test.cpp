/*
 * Drives the graphics settings screen through a fake host and a fake environment and checks what
 * it edits, shows and stores. A test sets the stored values and the mode list first, then shows
 * the screen, which takes its edit state from them. Keys and clicks change only that state until
 * the edits are applied. The environment records its calls in order, so a test can also tell that
 * nothing was applied.
 */
#include "app/menus/graphics_settings_screen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "tests/app/menus/settings_test_support.h"

namespace {

// Modes of the fake list: 0 640x480, 1 800x600, 2 1024x768, 3 1152x864,
// 4 1280x960, 5 1920x1440, 6 1280x1024 (the desktop), all 32 bits.
class GraphicsSettingsTest : public testing::Test {
 protected:
  // Runs after the screen member is built, which is early enough, since the screen reads the
  // values when shown. 1024 x 768 at 32 bits is mode 2 of the list.
  GraphicsSettingsTest() {
    fx.Env.Values.Fullscreen = false;
    fx.Env.Values.ScreenWidth = 1024;
    fx.Env.Values.ScreenHeight = 768;
    fx.Env.Values.ScreenDepth = 32;
  }

  void ShowScreen() {
    screen.Show();
    fx.Frame(screen);
  }

  // A step of a row as a key on the focused row.
  void Step(TOptionRow& row, bool forward) {
    screen.SetFocus(&row);
    fx.Key(screen, forward ? platform::kKeyRight : platform::kKeyLeft);
    fx.Frame(screen);
  }

  // Must stay above the screen, which is built from its Host and Env and destroyed before it.
  TScreenFixture fx;
  TGraphicsSettingsScreen screen{fx.Host, fx.Env};
};

TEST_F(GraphicsSettingsTest, FrameHasFiveTabsOfWhichItsOwnIsHidden) {
  ShowScreen();
  EXPECT_FALSE(screen.GraphicsTab().Visible());
  EXPECT_FALSE(screen.AcceptButton().Visible());
  struct {
    TBitmapButton* tab;
    int32_t top;
    TScreenId target;
  } const tabs[] = {
      {&screen.SoundTab(), 128, TScreenId::SoundSettings},
      {&screen.ControlsTab(), 192, TScreenId::ControlsSettings},
      {&screen.AdvancedTab(), 256, TScreenId::AdvancedSettings},
      {&screen.LanguagesTab(), 320, TScreenId::Language},
  };
  for (const auto& t : tabs) {
    EXPECT_TRUE(t.tab->Visible());
    EXPECT_EQ(t.tab->Left(), 16);
    EXPECT_EQ(t.tab->Top(), t.top);
    fx.Host.Current = TScreenId::GraphicsSettings;
    fx.Click(screen, 30, t.top + 10);
    EXPECT_EQ(fx.Host.Current, t.target);
  }
  // The click below the tabs and the Esc key each bring up the menu once, and neither applies
  // anything.
  fx.Click(screen, 30, 420);
  EXPECT_EQ(fx.Host.MenuShown, 1);
  fx.Key(screen, platform::kKeyEsc);
  EXPECT_EQ(fx.Host.MenuShown, 2);
  EXPECT_TRUE(fx.Env.Calls.empty());
}

TEST_F(GraphicsSettingsTest, RowsShowTheEditedValues) {
  ShowScreen();
  fx.Frame(screen);
  EXPECT_EQ(screen.PresetRow().Top(), 152);
  EXPECT_EQ(screen.VideoModeRow().Top(), 152 + 48);
  EXPECT_EQ(screen.FullscreenRow().Top(), 152 + 96);
  EXPECT_EQ(screen.PresetRow().ValueText(), u"SHighQuality");
  EXPECT_EQ(screen.VideoModeRow().ValueText(), u"1024\u00D7768");
  EXPECT_EQ(screen.ColorDepthRow().ValueText(), u"32SBit");
  EXPECT_EQ(screen.FullscreenRow().ValueText(), u"SOff");
}

TEST_F(GraphicsSettingsTest, PresetWalkPassesOverPresetsTheListLacks) {
  ShowScreen();
  // 1024 x 768 at 32 bits matches preset 3. One step forward goes on to Custom, which keeps mode
  // 2, so there is nothing to accept yet.
  EXPECT_EQ(screen.EditPreset(), 3);
  Step(screen.PresetRow(), true);
  EXPECT_EQ(screen.EditPreset(), kPresetCustom);
  EXPECT_EQ(screen.EditModeIndex(), 2);
  EXPECT_FALSE(screen.AcceptButton().Visible());
  // Fastest and Fast have no 8- or 16-bit mode here.
  Step(screen.PresetRow(), true);
  // From Custom the walk passes 0 and 1 and stops at 2, whose 800 x 600 is mode 1; that differs
  // from the stored size, so Accept appears.
  EXPECT_EQ(screen.EditPreset(), 2);
  EXPECT_EQ(screen.EditModeIndex(), 1);
  EXPECT_TRUE(screen.AcceptButton().Visible());
  // Backward from Normal tries Fast, then goes forward again.
  Step(screen.PresetRow(), false);
  EXPECT_EQ(screen.EditPreset(), 2);
  EXPECT_EQ(screen.EditModeIndex(), 1);
}

TEST_F(GraphicsSettingsTest, PresetWithItsModeInTheListTakesModeAndDepth) {
  // Appended after the seven fake modes, so preset 0 finds its mode and is no longer passed over.
  fx.Env.Modes.AddDisplayMode(640, 480, 8);  // index 7
  ShowScreen();
  Step(screen.PresetRow(), true);  // Custom
  Step(screen.PresetRow(), true);  // Fastest
  EXPECT_EQ(screen.EditPreset(), 0);
  EXPECT_EQ(screen.EditModeIndex(), 7);
  EXPECT_EQ(screen.EditDepth(), 8);
  EXPECT_EQ(screen.ColorDepthRow().ValueText(), u"8SBit");
}

TEST_F(GraphicsSettingsTest, VideoModeStepsSkipOtherDepthsAndWrap) {
  fx.Env.Modes.AddDisplayMode(1600, 1200, 16);  // index 7
  fx.Env.Values.ScreenWidth = 1280;
  fx.Env.Values.ScreenHeight = 1024;
  ShowScreen();
  // The stored 1280 x 1024 is mode 6. Forward skips mode 7, whose depth is 16, and wraps to 0;
  // backward from 0 skips it again and lands on 6.
  EXPECT_EQ(screen.EditModeIndex(), 6);
  Step(screen.VideoModeRow(), true);
  EXPECT_EQ(screen.EditModeIndex(), 0);
  EXPECT_EQ(screen.EditPreset(), kPresetCustom);
  Step(screen.VideoModeRow(), false);
  EXPECT_EQ(screen.EditModeIndex(), 6);
  Step(screen.VideoModeRow(), false);
  EXPECT_EQ(screen.EditModeIndex(), 5);
  // Colour depth: no other depth at 1920 x 1440, so the 16-bit mode.
  Step(screen.ColorDepthRow(), true);
  EXPECT_EQ(screen.EditModeIndex(), 7);
  EXPECT_EQ(screen.EditDepth(), 16);
  EXPECT_EQ(screen.VideoModeRow().ValueText(), u"1600\u00D71200");
}

TEST_F(GraphicsSettingsTest, ColourDepthPrefersTheSameSizeAndNeedsAnotherDepth) {
  ShowScreen();
  Step(screen.ColorDepthRow(), true);
  EXPECT_EQ(screen.EditDepth(), 32) << "a list of 32-bit modes only changes nothing";
  EXPECT_EQ(screen.EditModeIndex(), 2);

  fx.Env.Modes.AddDisplayMode(640, 480, 16);   // 7
  fx.Env.Modes.AddDisplayMode(1024, 768, 16);  // 8
  ShowScreen();
  Step(screen.ColorDepthRow(), false);
  // Mode 7 comes first and has 16 bits too, but mode 8 keeps the 1024 x 768 size and wins.
  EXPECT_EQ(screen.EditModeIndex(), 8);
  EXPECT_EQ(screen.EditDepth(), 16);
  // Video mode steps now keep to 16 bits: 8 -> 7 wrapping forward.
  Step(screen.VideoModeRow(), true);
  // Modes 0 to 6 are passed over for their 32 bits; 640 x 480 at 16 bits is the mode of preset 1.
  EXPECT_EQ(screen.EditModeIndex(), 7);
  EXPECT_EQ(screen.EditPreset(), 1);
}

TEST_F(GraphicsSettingsTest, ApplyInFullScreenStoresTheDesktopSizeAndSaves) {
  ShowScreen();
  Step(screen.VideoModeRow(), false);  // 800 x 600
  Step(screen.FullscreenRow(), false);
  EXPECT_TRUE(screen.EditFullscreen());
  ASSERT_TRUE(screen.AcceptButton().Visible());
  fx.Click(screen, 500, 420);
  EXPECT_EQ(fx.Env.Calls,
            (std::vector<std::string>{"Leave", "ApplyScreenSettings", "Enter", "Save"}));
  EXPECT_TRUE(fx.Env.Values.Fullscreen);
  // The edit was 800 x 600, yet with full screen on the stored size is that of the desktop, mode
  // 6.
  EXPECT_EQ(fx.Env.Values.ScreenWidth, 1280);
  EXPECT_EQ(fx.Env.Values.ScreenHeight, 1024);

  // In full screen the shown mode is the list's current one.
  fx.Env.Modes.CurrentMode = fx.Env.Modes.GetMode(6);
  ShowScreen();
  EXPECT_EQ(screen.EditModeIndex(), 6);
  EXPECT_FALSE(screen.IsChanged());
  screen.Apply();
  EXPECT_EQ(fx.Env.Calls.size(), 4u) << "nothing to apply";
}

TEST_F(GraphicsSettingsTest, BackDropsTheEdits) {
  ShowScreen();
  Step(screen.VideoModeRow(), true);
  Step(screen.FullscreenRow(), true);
  fx.Key(screen, platform::kKeyEsc);
  EXPECT_EQ(fx.Host.MenuShown, 1);
  EXPECT_FALSE(fx.Env.Values.Fullscreen);
  EXPECT_EQ(fx.Env.Values.ScreenWidth, 1024);
  // Showing again loads the stored values afresh, so the edits dropped by Esc leave no trace: mode
  // 2, windowed, nothing to accept.
  ShowScreen();
  EXPECT_EQ(screen.EditModeIndex(), 2);
  EXPECT_FALSE(screen.EditFullscreen());
  EXPECT_FALSE(screen.AcceptButton().Visible());
  EXPECT_TRUE(fx.Env.Calls.empty());
}

TEST_F(GraphicsSettingsTest, UpAndDownMoveTheFocus) {
  ShowScreen();
  screen.SetFocus(&screen.PresetRow());
  fx.Key(screen, platform::kKeyDown);
  EXPECT_EQ(screen.Focused(), &screen.VideoModeRow());
  fx.Key(screen, platform::kKeyUp);
  fx.Key(screen, platform::kKeyUp);
  EXPECT_EQ(screen.Focused(), &screen.LanguagesTab());
}

}  // namespace

TEST(GraphicsSettingsGlyphHeightTest, ADamagedFontHeightKeepsTheRowsInRange) {
  // The height comes from the font file: a short file leaves 0, a damaged
  // one any value. The rows are laid out from it without overflow.
  for (const int32_t height : {0, -24, INT32_MIN, 1000, INT32_MAX}) {
    SCOPED_TRACE(height);
    TScreenFixture fx;
    // Set before the screen is built, because the rows already have their places before Show.
    fx.Host.Font.Header.GlyphHeight = height;
    TGraphicsSettingsScreen screen{fx.Host, fx.Env};
    // The expected height is at least 1: 0, -24 and INT32_MIN all give 1, so the full screen row
    // sits at 152 + 4 = 156. INT32_MAX gives the upper limit.
    const int32_t gh = std::clamp(height, 1, kMaxLayoutGlyphHeight);
    EXPECT_EQ(screen.PresetRow().Height(), gh);
    EXPECT_EQ(screen.FullscreenRow().Top(), 152 + 4 * gh);
    screen.Show();
    fx.Frame(screen);
  }
}
