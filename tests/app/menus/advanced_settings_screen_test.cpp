/*
 * Drives an advanced settings screen with keys, clicks and frames, and compares its rows and
 * Accept button with the values in the fixture's environment. Show loads those values as edits,
 * input changes the edits, and a frame then brings the Accept button up to date. Accept writes the
 * edits back, while Esc leaves the stored values alone. So stored values must be set before Show,
 * and Accept must be read after a frame.
 */
#include "app/menus/advanced_settings_screen.h"

#include <gtest/gtest.h>

#include "tests/app/menus/settings_test_support.h"

namespace {

using TOption = TAdvancedSettingsScreen::TOption;

class AdvancedSettingsTest : public testing::Test {
 protected:
  void ShowScreen() {
    screen.Show();
    fx.Frame(screen);
    fx.Frame(screen);
  }

  void Toggle(TOption option) {
    screen.SetFocus(&screen.Row(option));
    fx.Key(screen, platform::kKeySpace);
    fx.Frame(screen);
  }

  bool Shown(TOption option) const { return screen.Row(option).Visible(); }

  // Must stay declared before the screen, whose initialiser uses its Host and Env.
  TScreenFixture fx;
  TAdvancedSettingsScreen screen{fx.Host, fx.Env};
};

TEST_F(AdvancedSettingsTest, CheatModeShowsGodModeAndAutomaticAndClearsThemWhenOff) {
  ShowScreen();
  EXPECT_FALSE(screen.AdvancedTab().Visible());
  EXPECT_TRUE(Shown(TOption::CheatMode));
  EXPECT_FALSE(Shown(TOption::GodMode));
  EXPECT_FALSE(Shown(TOption::Autoplay));

  Toggle(TOption::CheatMode);
  EXPECT_TRUE(Shown(TOption::GodMode));
  EXPECT_TRUE(Shown(TOption::Autoplay));
  EXPECT_EQ(screen.Row(TOption::GodMode).ValueText(), u"SOff");
  // The row has index 5 and rows are 24 apart, so its top is 152 + 120 = 272.
  EXPECT_EQ(screen.Row(TOption::Autoplay).Top(), 152 + 5 * 24);
  EXPECT_TRUE(screen.AcceptButton().Visible());

  Toggle(TOption::GodMode);
  EXPECT_EQ(screen.Row(TOption::GodMode).ValueText(), u"SOn");
  // Switching cheat mode off also resets the god mode edit. Both edits then equal the stored
  // values again, so Accept disappears.
  Toggle(TOption::CheatMode);
  EXPECT_FALSE(Shown(TOption::GodMode));
  EXPECT_FALSE(screen.Edited(TOption::GodMode));
  EXPECT_FALSE(screen.AcceptButton().Visible());
}

TEST_F(AdvancedSettingsTest, TogglingTwiceLeavesAcceptHidden) {
  ShowScreen();
  for (TOption option : {TOption::ShowFps, TOption::ScaleQuality, TOption::SystemTime}) {
    Toggle(option);
    EXPECT_TRUE(screen.AcceptButton().Visible()) << int{option};
    // The way back uses Click instead of Space, so both kinds of input are covered.
    screen.Row(option).Click();
    fx.Frame(screen);
    EXPECT_FALSE(screen.AcceptButton().Visible()) << int{option};
  }
}

TEST_F(AdvancedSettingsTest, GodModeWithoutCheatModeStaysInTheSettingsButHidden) {
  // Toggling cannot produce this pair, because switching cheat mode off clears god mode. Loading
  // must keep it as stored, or Accept would show before the user had changed anything.
  fx.Env.Values.CheatMode = false;
  fx.Env.Values.GodMode = true;
  ShowScreen();
  EXPECT_FALSE(Shown(TOption::GodMode));
  EXPECT_TRUE(screen.Edited(TOption::GodMode));
  EXPECT_FALSE(screen.AcceptButton().Visible());
}

TEST_F(AdvancedSettingsTest, AcceptStoresAllSixAndSaves) {
  ShowScreen();
  Toggle(TOption::ShowFps);
  Toggle(TOption::CheatMode);
  Toggle(TOption::Autoplay);
  ASSERT_TRUE(screen.AcceptButton().Visible());
  fx.Click(screen, 500, 420);
  // The comparison is ordered: the screen settings are applied first, then saved.
  EXPECT_EQ(fx.Env.Calls, (std::vector<std::string>{"ApplyScreenSettings", "Save"}));
  EXPECT_TRUE(fx.Env.Values.ShowFramePerSecond);
  EXPECT_TRUE(fx.Env.Values.CheatMode);
  EXPECT_TRUE(fx.Env.Values.AutoplayMode);
  EXPECT_FALSE(fx.Env.Values.GodMode);
  EXPECT_TRUE(fx.Env.Values.HighQualityScaling);
  fx.Frame(screen);
  EXPECT_FALSE(screen.AcceptButton().Visible());
}

TEST_F(AdvancedSettingsTest, BackDropsTheEdits) {
  ShowScreen();
  Toggle(TOption::SystemTime);
  fx.Key(screen, platform::kKeyEsc);
  EXPECT_EQ(fx.Host.MenuShown, 1);
  EXPECT_FALSE(fx.Env.Values.SystemTime);
  ShowScreen();
  EXPECT_FALSE(screen.Edited(TOption::SystemTime));
  EXPECT_TRUE(fx.Env.Calls.empty());
}

}  // namespace
