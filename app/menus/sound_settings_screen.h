// Sound settings: the volume slider and the two sound switches. Every change
// goes into the settings at once and reaches the file when the program
// ends; nothing plays sound.
#pragma once

#include <cstdint>
#include <functional>

#include "app/menus/option_row.h"
#include "app/menus/settings_screen.h"
#include "core/lists/rect.h"

// A value of 0 to 100 on a right-aligned slider picture, set by the keys,
// by a press and by dragging.
class TVolumeSlider final : public TMenuWidget {
 public:
  TVolumeSlider(TMenuScreen& owner, int32_t x, int32_t y, int32_t width, int32_t height,
                const TSettingsEnvironment& environment);

  int32_t Value() const { return value_; }
  bool Dragging() const { return dragging_; }
  // Clamped to 0..100; OnValueChange only when the value changes.
  void SetValue(int32_t value);
  // The value whose thumb centre lies at back-buffer column x.
  int32_t ValueAt(int32_t x) const;

  void Draw(TScreenPainter& painter) override;
  void KeyDown(platform::TKeyCode& key, platform::TShiftState shift) override;
  void MouseDown(platform::TMouseButton button, platform::TShiftState shift, int32_t x,
                 int32_t y) override;
  void MouseUp(platform::TMouseButton button, platform::TShiftState shift, int32_t x,
               int32_t y) override;
  void MouseMove(platform::TShiftState shift, int32_t x, int32_t y) override;
  void FlushDirty() override;

  TNotifyEvent OnValueChange;

 private:
  struct TGeometry {
    TRect Picture;
    int32_t Margin = 0;
    int32_t ThumbWidth = 0;
    int32_t ThumbHeight = 0;
    // Thumb positions span 0..Travel pixels.
    int64_t Travel = 0;
  };
  TGeometry SliderGeometry() const;

  const TSettingsEnvironment& environment_;
  int32_t value_ = 0;
  bool dragging_ = false;
};

class TSoundSettingsScreen final : public TSettingsScreen {
 public:
  explicit TSoundSettingsScreen(TMenuHost& manager,
                                TSettingsEnvironment& environment = AppSettingsEnvironment());

  void Show() override;
  void Paint(TScreenPainter& painter) override;
  void KeyDown(platform::TKeyCode& key, platform::TShiftState shift) override;
  void MouseMove(platform::TShiftState shift, int32_t x, int32_t y) override;
  void Update() override;
  // Nothing: every change is already in the settings.
  void Apply() override {}

  TVolumeSlider& VolumeSlider() const { return volumeSlider_; }
  TOptionRow& SoundInGameRow() const { return soundInGameRow_; }
  TOptionRow& SoundInMenuRow() const { return soundInMenuRow_; }
  const TRect& VolumeRowRect() const { return volumeRowRect_; }

 private:
  TVolumeSlider& volumeSlider_;
  TOptionRow& soundInGameRow_;
  TOptionRow& soundInMenuRow_;
  TRect volumeRowRect_;
};
