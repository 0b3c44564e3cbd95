// The frame the four settings screens share: Back, Accept (the screen's own
// Apply) and five tab buttons that switch between the settings screens and
// the language screen.
#pragma once

#include <cstdint>

#include "app/menus/bitmap_button.h"
#include "app/menus/menu_screen.h"
#include "app/menus/settings_environment.h"

class TSettings;

class TSettingsScreen : public TMenuPage {
 public:
  TSettingsScreen(TMenuHost& manager, TSettingsEnvironment& environment);

  // Esc is Back; every other key goes to the default.
  void KeyDown(platform::TKeyCode& key, platform::TShiftState shift) override;
  // What Accept does.
  virtual void Apply() = 0;

  TBitmapButton& BackButton() const { return backButton_; }
  TBitmapButton& AcceptButton() const { return acceptButton_; }
  TBitmapButton& GraphicsTab() const { return graphicsTab_; }
  TBitmapButton& SoundTab() const { return soundTab_; }
  TBitmapButton& ControlsTab() const { return controlsTab_; }
  TBitmapButton& AdvancedTab() const { return advancedTab_; }
  TBitmapButton& LanguagesTab() const { return languagesTab_; }

 protected:
  TSettingsEnvironment& Environment() const { return environment_; }
  TSettings* AppSettings() const { return environment_.AppSettings(); }
  // Glyph height of the font in logical units.
  int32_t GlyphHeight() const;

  // Back to the game selection; edited values are dropped.
  void BackClick();
  // The common end of every settings screen's Paint.
  void PaintSettingsFrame(TScreenPainter& painter);
  // Down and Up move the focus; true when the key was one of them.
  bool MoveFocusByKey(platform::TKeyCode key);

 private:
  void TabClick(TScreenId id);

  TSettingsEnvironment& environment_;
  TBitmapButton& backButton_;
  TBitmapButton& acceptButton_;
  TBitmapButton& graphicsTab_;
  TBitmapButton& soundTab_;
  TBitmapButton& controlsTab_;
  TBitmapButton& advancedTab_;
  TBitmapButton& languagesTab_;
};
