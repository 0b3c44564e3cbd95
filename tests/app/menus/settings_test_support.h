// A stand-in for the settings screens' environment, and a screen fixture
// with a host and a painter of one size.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/display_control.h"
#include "app/menus/settings_environment.h"
#include "app/resources/screen_drawing.h"
#include "app/resources/settings.h"
#include "tests/app/menus/menu_test_support.h"

// Settings of its own, a mode list for a 1280 x 1024 desktop, the languages
// the test gives, and a log of every call with an outside effect.
class TFakeSettingsEnvironment final : public TSettingsEnvironment {
 public:
  static constexpr int32_t kDesktopWidth = 1280;
  static constexpr int32_t kDesktopHeight = 1024;

  TSettings* AppSettings() const override { return &Values; }
  void SaveSettings() override { Calls.push_back("Save"); }
  int32_t LanguageCount() const override { return static_cast<int32_t>(Languages.size()); }
  TLanguageChoice Language(int32_t index) const override;
  void SetLanguage(int32_t index) override;
  const TDisplayModeList* DisplayModes() const override { return &Modes; }
  void LeaveDisplay() override { Calls.push_back("Leave"); }
  // As the display control does: the desktop size in full screen.
  void ApplyScreenSettings() override;
  void EnterDisplay() override { Calls.push_back("Enter"); }
  void MenuSpriteSize(int32_t spriteIndex, int32_t& width, int32_t& height) const override;

  mutable TSettings Values;
  TDisplayModeList Modes{kDesktopWidth, kDesktopHeight};
  std::vector<TLanguageChoice> Languages;
  // Sprite index -> size in pixels.
  std::map<int32_t, std::pair<int32_t, int32_t>> SpriteSizes;
  std::vector<std::string> Calls;
};

// A host that counts returns to the game selection.
class TSettingsHost final : public TFakeHost {
 public:
  using TFakeHost::TFakeHost;
  void ShowMenu() override { ++MenuShown; }
  int32_t MenuShown = 0;
};

// Host, environment and a painter over a back buffer of the same size, all
// dirty. The font has glyph height 24 and no glyphs.
struct TScreenFixture {
  explicit TScreenFixture(int32_t width = 640, int32_t height = 480);

  // One frame as the manager draws it: Update, then Paint.
  void Frame(TMenuScreen& screen);
  void Key(TMenuScreen& screen, platform::TKeyCode key, platform::TShiftState shift = {});
  // A left press and release at a logical point (pixels at scale 1).
  void Click(TMenuScreen& screen, int32_t x, int32_t y, bool doubleClick = false);

  TSettingsHost Host;
  TFakeSettingsEnvironment Env;
  TSpriteBitmap BackBuffer;
  std::vector<TRect> Dirty;
  TSpriteLayer MenuLayer;
  TSpriteLayer OtherLayer;
  std::unique_ptr<TScreenPainter> Painter;
};
