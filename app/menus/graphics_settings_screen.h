// Graphics settings: preset, video mode, colour depth and full screen,
// edited as copies and applied (display left, resized, entered again and
// the settings file saved) only by Accept.
#pragma once

#include <cstdint>

#include "app/display_control.h"
#include "app/menus/option_row.h"
#include "app/menus/settings_screen.h"

// 0 Fastest, 1 Fast, 2 Normal, 3 High quality, 4 Custom.
inline constexpr uint8_t kPresetCustom = 4;

class TGraphicsSettingsScreen final : public TSettingsScreen {
 public:
  explicit TGraphicsSettingsScreen(TMenuHost& manager,
                                   TSettingsEnvironment& environment = AppSettingsEnvironment());

  void Show() override;
  void Paint(TScreenPainter& painter) override;
  void KeyDown(platform::TKeyCode& key, platform::TShiftState shift) override;
  void Update() override;
  void Apply() override;

  // The mode of the settings in the mode list.
  int32_t CurrentModeIndex() const;
  // The preset of a mode and depth, else Custom.
  uint8_t PresetOf(int32_t modeIndex, int32_t depth) const;
  bool IsChanged() const;

  TOptionRow& PresetRow() const { return presetRow_; }
  TOptionRow& VideoModeRow() const { return videoModeRow_; }
  TOptionRow& ColorDepthRow() const { return colorDepthRow_; }
  TOptionRow& FullscreenRow() const { return fullscreenRow_; }
  uint8_t EditPreset() const { return editPreset_; }
  int32_t EditModeIndex() const { return editModeIndex_; }
  int32_t EditDepth() const { return editDepth_; }
  bool EditFullscreen() const { return editFullscreen_; }

 private:
  int32_t ModeCount() const;
  TDisplayMode Mode(int32_t index) const;
  void PresetChange(bool forward);
  void SetPreset(uint8_t preset);
  void VideoModeChange(bool forward);
  void ColorDepthChange(bool forward);
  void SetModeIndex(int32_t index);
  void SetDepth(int32_t depth);

  TOptionRow& presetRow_;
  TOptionRow& videoModeRow_;
  TOptionRow& colorDepthRow_;
  TOptionRow& fullscreenRow_;
  uint8_t editPreset_ = kPresetCustom;
  int32_t editModeIndex_ = 0;
  int32_t editDepth_ = 32;
  bool editFullscreen_ = false;
};
