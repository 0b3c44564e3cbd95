// The settings frame: buttons, tabs and the common part of painting.
#include "app/menus/settings_screen.h"

#include "app/resources/base_pictures.h"
#include "app/resources/screen_drawing.h"

// The start positions suit a 640 x 480 logical screen; PaintSettingsFrame moves Back and Accept
// for other sizes. Accept calls Apply through a lambda at click time, when the derived screen is
// complete and its override is reached. The handlers capture this, so the buttons must not be
// clicked after the screen is gone.
TSettingsScreen::TSettingsScreen(TMenuHost& manager, TSettingsEnvironment& environment)
    : TMenuPage(manager),
      environment_(environment),
      backButton_(CreateItem<TBitmapButton>(16, 416, 128, 64, ButtonBack0Sprite, ButtonBack1Sprite,
                                            [this](TMenuWidget&) { BackClick(); })),
      acceptButton_(CreateItem<TBitmapButton>(496, 416, 128, 64, ButtonAccept0Sprite,
                                              ButtonAccept1Sprite,
                                              [this](TMenuWidget&) { Apply(); })),
      graphicsTab_(CreateItem<TBitmapButton>(
          16, 64, 128, 64, ButtonGraphics0Sprite, ButtonGraphics1Sprite,
          [this](TMenuWidget&) { TabClick(TScreenId::GraphicsSettings); })),
      soundTab_(
          CreateItem<TBitmapButton>(16, 128, 128, 64, ButtonSound0Sprite, ButtonSound1Sprite,
                                    [this](TMenuWidget&) { TabClick(TScreenId::SoundSettings); })),
      controlsTab_(CreateItem<TBitmapButton>(
          16, 192, 128, 64, ButtonControls0Sprite, ButtonControls1Sprite,
          [this](TMenuWidget&) { TabClick(TScreenId::ControlsSettings); })),
      advancedTab_(CreateItem<TBitmapButton>(
          16, 256, 128, 64, ButtonAdvanced0Sprite, ButtonAdvanced1Sprite,
          [this](TMenuWidget&) { TabClick(TScreenId::AdvancedSettings); })),
      languagesTab_(CreateItem<TBitmapButton>(
          16, 320, 128, 64, ButtonLanguages0Sprite, ButtonLanguages1Sprite,
          [this](TMenuWidget&) { TabClick(TScreenId::Language); })) {}

int32_t TSettingsScreen::GlyphHeight() const {
  return LayoutGlyphHeight(Manager());
}

// Esc is zeroed in the caller's variable before the page changes, which marks it as used.
void TSettingsScreen::KeyDown(platform::TKeyCode& key, platform::TShiftState shift) {
  if (key == platform::kKeyEsc) {
    key = 0;
    BackClick();
    return;
  }
  TMenuPage::KeyDown(key, shift);
}

// KeyDown here does not call this; a derived screen does so first, as the sound screen does.
bool TSettingsScreen::MoveFocusByKey(platform::TKeyCode key) {
  if (key == platform::kKeyDown) {
    MoveFocus(true);
    return true;
  }
  if (key == platform::kKeyUp) {
    MoveFocus(false);
    return true;
  }
  return false;
}

// Neither calls Apply nor restores anything: what a screen has already written to the settings,
// such as the volume, stays.
void TSettingsScreen::BackClick() {
  Manager().ClickSoundHook();
  Manager().ShowMenu();
}

void TSettingsScreen::TabClick(TScreenId id) {
  Manager().ClickSoundHook();
  Manager().ShowScreen(id);
}

// Clears the back buffer, so a screen draws its own parts after this call and sets its items'
// sizes and visibility before it.
void TSettingsScreen::PaintSettingsFrame(TScreenPainter& painter) {
  const int32_t lw = Manager().LogicalWidth();
  const int32_t lh = Manager().LogicalHeight();
  // Set on each paint, as the logical size can change: 640 x 480 gives top 416 and Accept's left
  // 496.
  backButton_.SetTop(lh - 64);
  acceptButton_.SetTop(lh - 64);
  acceptButton_.SetLeft(lw - 144);
  painter.ClearBackBuffer(0);
  painter.DrawScreenSprite(-1, 0, CaptionSettingsSprite);
  PaintItems(painter);
}
