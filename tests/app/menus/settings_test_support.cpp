/*
 * Lets settings screens run against plain values and a text log instead of a real display or
 * settings file. The fixture ties host, environment and painter together and feeds the screen
 * keys, clicks and frames, after which a test reads Values and Calls.
 */
#include "tests/app/menus/settings_test_support.h"

TLanguageChoice TFakeSettingsEnvironment::Language(int32_t index) const {
  if (index < 0 || index >= LanguageCount()) return {};
  return Languages[static_cast<size_t>(index)];
}

void TFakeSettingsEnvironment::SetLanguage(int32_t index) {
  Values.LanguageIndex = index;
  Calls.push_back("SetLanguage " + std::to_string(index));
}

void TFakeSettingsEnvironment::ApplyScreenSettings() {
  // The fixed desktop size keeps the result independent of the machine that runs the test.
  Values.FitScreenSize(kDesktopWidth, kDesktopHeight);
  Calls.push_back("ApplyScreenSettings");
}

void TFakeSettingsEnvironment::MenuSpriteSize(int32_t spriteIndex, int32_t& width,
                                              int32_t& height) const {
  const auto it = SpriteSizes.find(spriteIndex);
  // A sprite without an entry reports 0 x 0, which tests use to stand for a picture that is not
  // loaded.
  width = it != SpriteSizes.end() ? it->second.first : 0;
  height = it != SpriteSizes.end() ? it->second.second : 0;
}

TScreenFixture::TScreenFixture(int32_t width, int32_t height) : Host(width, height) {
  Host.Font.Header = TFontInfoHeader{100, 40, 24};
  SetBitmapFormat(BackBuffer, width, height, 32);
  Dirty = {TRect{0, 0, width, height}};
  Painter = std::make_unique<TScreenPainter>(BackBuffer, Dirty, MenuLayer, OtherLayer, OtherLayer,
                                             Host.Font);
}

void TScreenFixture::Frame(TMenuScreen& screen) {
  screen.Update();
  screen.Paint(*Painter);
}

void TScreenFixture::Key(TMenuScreen& screen, platform::TKeyCode key,
                         platform::TShiftState shift) {
  screen.KeyDown(key, shift);
}

void TScreenFixture::Click(TMenuScreen& screen, int32_t x, int32_t y, bool doubleClick) {
  using platform::TShift;
  const platform::TShiftState shift =
      doubleClick ? platform::TShiftState{TShift::Left, TShift::Double}
                  : platform::TShiftState{TShift::Left};
  // The Double flag goes with the press alone. The closing move carries no button, so the screen
  // sees the pointer resting where it clicked.
  screen.MouseDown(platform::TMouseButton::Left, shift, x, y);
  screen.MouseUp(platform::TMouseButton::Left, platform::TShiftState{}, x, y);
  screen.MouseMove(platform::TShiftState{}, x, y);
}
