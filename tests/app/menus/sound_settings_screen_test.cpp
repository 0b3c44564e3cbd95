/*
 * Drives the sound settings screen through keys, mouse events and frames, and checks the volume
 * slider and the two sound switches. The fixture gives the slider known sprite sizes and wraps its
 * change handler, so a test sees both the reported values and the stored setting. The slider
 * sprite indexes are globals, set before the screen is first shown and put back afterwards.
 */
#include "app/menus/sound_settings_screen.h"

#include <gtest/gtest.h>

#include <map>
#include <utility>
#include <vector>

#include "app/resources/base_pictures.h"
#include "tests/app/menus/settings_test_support.h"

using platform::TMouseButton;
using platform::TShift;
using platform::TShiftState;

namespace {

// At 640 x 480 the slider picture (232 x 24) lies at x 392..624 and its
// thumb (16 x 32) travels 200 pixels from x 400: value = (x - 408) / 2.
class SoundSettingsTest : public testing::Test {
 protected:
  SoundSettingsTest() {
    SliderSprite = 3;
    SliderThumb0Sprite = 4;
    fx.Env.SpriteSizes = {{3, {232, 24}}, {4, {16, 32}}};
    fx.Env.Values.SoundVolume = 40;
    screen.Show();
    fx.Frame(screen);
    // The wrapper records the value and then calls the handler the screen had installed. Without
    // that inner call, SoundVolume would no longer follow the slider.
    screen.VolumeSlider().OnValueChange =
        [this, inner = screen.VolumeSlider().OnValueChange](TMenuWidget& sender) {
          changes.push_back(screen.VolumeSlider().Value());
          inner(sender);
        };
  }
  ~SoundSettingsTest() override {
    // The indexes outlive the fixture, so they go back to -1 to keep later tests from seeing these
    // sprites.
    SliderSprite = -1;
    SliderThumb0Sprite = -1;
  }

  void Press(int32_t x, int32_t y) {
    screen.MouseDown(TMouseButton::Left, TShiftState{TShift::Left}, x, y);
  }

  TScreenFixture fx;
  TSoundSettingsScreen screen{fx.Host, fx.Env};
  std::vector<int32_t> changes;
};

TEST_F(SoundSettingsTest, SliderKeysStepAndClampAndReportOnlyChanges) {
  EXPECT_EQ(screen.VolumeSlider().Value(), 40);
  screen.SetFocus(&screen.VolumeSlider());
  struct {
    platform::TKeyCode key;
    int32_t value;
  } const steps[] = {
      {platform::kKeyEnd, 100},      {platform::kKeyRight, 100}, {platform::kKeyPageUp, 90},
      {platform::kKeyPageDown, 100}, {platform::kKeyLeft, 99},   {platform::kKeyHome, 0},
      {platform::kKeyLeft, 0},       {platform::kKeyPageUp, 0},  {platform::kKeySpace, 0},
  };
  for (const auto& s : steps) {
    fx.Key(screen, s.key);
    EXPECT_EQ(screen.VolumeSlider().Value(), s.value) << "key " << s.key;
    EXPECT_EQ(fx.Env.Values.SoundVolume, s.value);
  }
  // Nine keys give five reports: Right at 100, then Left and Page Up at 0 change nothing, and
  // neither does Space.
  EXPECT_EQ(changes, (std::vector<int32_t>{100, 90, 100, 99, 0}));
  EXPECT_TRUE(fx.Env.Calls.empty()) << "the file is written only at exit";
}

TEST_F(SoundSettingsTest, PressingAndDraggingFollowTheThumbCentre) {
  // The thumb's centre is at x 408 for value 0, so x 508 gives (508 - 408) / 2 = 50.
  EXPECT_EQ(screen.VolumeSlider().ValueAt(508), 50);
  // Far left of the picture, but inside the row.
  Press(200, 160);
  EXPECT_EQ(screen.VolumeSlider().Value(), 0);
  EXPECT_TRUE(screen.VolumeSlider().Dragging());
  // While dragging, y no longer matters: 400 is far below the row, yet the value still follows x.
  screen.MouseMove(TShiftState{TShift::Left}, 508, 400);
  EXPECT_EQ(screen.VolumeSlider().Value(), 50);
  // (639 - 408) / 2 would be 115, so this checks the upper clamp.
  screen.MouseMove(TShiftState{TShift::Left}, 639, 10);
  EXPECT_EQ(screen.VolumeSlider().Value(), 100);
  EXPECT_EQ(fx.Env.Values.SoundVolume, 100);
  screen.MouseUp(TMouseButton::Left, TShiftState{}, 5, 5);
  EXPECT_FALSE(screen.VolumeSlider().Dragging());
  // After the release the same kind of move leaves the value alone, although x 408 would mean 0 in
  // a drag.
  screen.MouseMove(TShiftState{}, 408, 160);
  EXPECT_EQ(screen.VolumeSlider().Value(), 100);
  // A move over the volume row focuses the slider.
  EXPECT_EQ(screen.Focused(), &screen.VolumeSlider());
  // A press outside the row does not start a drag.
  Press(300, 300);
  EXPECT_FALSE(screen.VolumeSlider().Dragging());
}

// The thumb's travel is the picture's width less the margins and the
// thumb: a picture that leaves it no room, or none loaded, must not divide
// by zero.
TEST_F(SoundSettingsTest, ASliderWithoutTravelTakesOnlyTheValue0) {
  const std::map<int32_t, std::pair<int32_t, int32_t>> cases[] = {
      {{3, {32, 24}}, {4, {16, 32}}},  // 32 - 2 x 8 - 16 = 0
      {{3, {20, 24}}, {4, {16, 32}}},
      {},
  };
  for (const auto& sizes : cases) {
    SCOPED_TRACE(sizes.size());
    fx.Env.SpriteSizes = sizes;
    // Starting from 40 makes the later 0 the result of the press and not a leftover of the
    // previous case.
    screen.VolumeSlider().SetValue(40);
    EXPECT_EQ(screen.VolumeSlider().ValueAt(600), 0);
    Press(600, 160);
    EXPECT_EQ(screen.VolumeSlider().Value(), 0);
    screen.MouseMove(TShiftState{TShift::Left}, 639, 160);
    EXPECT_EQ(screen.VolumeSlider().Value(), 0);
    screen.MouseUp(TMouseButton::Left, TShiftState{}, 639, 160);
    fx.Frame(screen);
  }
}

TEST_F(SoundSettingsTest, DirtyRectangleCoversTheTallerThumb) {
  // Rectangles from the fixture's first frame are dropped, so that only the change to 70 can
  // satisfy the check.
  fx.Host.DirtyRects.clear();
  screen.VolumeSlider().SetValue(70);
  screen.Update();
  // The union of the row (192..640 x 152..176), the picture and the
  // thumb's track (148..180).
  bool covered = false;
  for (const TRect& r : fx.Host.DirtyRects) {
    covered = covered || (r.Left <= 192 && r.Right >= 640 && r.Top <= 148 && r.Bottom >= 180);
  }
  EXPECT_TRUE(covered);
}

TEST_F(SoundSettingsTest, SoundSwitchesToggleAtOnceAndShowTheirState) {
  fx.Env.Values.SoundInGame = true;
  fx.Env.Values.SoundInMenu = true;
  TOptionRow& game = screen.SoundInGameRow();
  EXPECT_EQ(game.Top(), 152 + 48);
  screen.SetFocus(&game);
  const bool expected[] = {false, true, false};
  // Each of the three keys flips the switch, whatever its direction: Left and Right do not stand
  // for off and on.
  const platform::TKeyCode keys[] = {platform::kKeySpace, platform::kKeyLeft, platform::kKeyRight};
  for (size_t i = 0; i < 3; ++i) {
    fx.Key(screen, keys[i]);
    EXPECT_EQ(fx.Env.Values.SoundInGame, expected[i]);
    screen.Update();
    EXPECT_EQ(game.ValueText(), expected[i] ? u"SOn" : u"SOff");
  }
  // The second switch row begins 24 below the first, at 152 + 72 = 224, and the click lands 5
  // inside it.
  fx.Click(screen, 200, 152 + 72 + 5);
  EXPECT_FALSE(fx.Env.Values.SoundInMenu);
  fx.Frame(screen);
  EXPECT_EQ(screen.SoundInMenuRow().ValueText(), u"SOff");
  EXPECT_FALSE(screen.AcceptButton().Visible());
  EXPECT_FALSE(screen.SoundTab().Visible());
  EXPECT_TRUE(fx.Env.Calls.empty());
}

}  // namespace
