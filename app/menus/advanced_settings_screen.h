// Advanced settings: six switches, the last two shown only while cheat mode
// is on. Accept stores them and writes the settings file.
#pragma once

#include <array>
#include <cstdint>

#include "app/menus/option_row.h"
#include "app/menus/settings_screen.h"

class TAdvancedSettingsScreen final : public TSettingsScreen {
 public:
  // The rows in order.
  enum TOption : uint8_t { ShowFps, ScaleQuality, SystemTime, CheatMode, GodMode, Autoplay };
  static constexpr int kOptionCount = 6;

  explicit TAdvancedSettingsScreen(TMenuHost& manager,
                                   TSettingsEnvironment& environment = AppSettingsEnvironment());

  void Show() override;
  void Paint(TScreenPainter& painter) override;
  void KeyDown(platform::TKeyCode& key, platform::TShiftState shift) override;
  void Update() override;
  void Apply() override;

  // Some edited value differs from its setting.
  bool AdvancedChanged() const;

  TOptionRow& Row(TOption option) const { return *rows_[option]; }
  bool Edited(TOption option) const { return edits_[option]; }

 private:
  void Change(TOption option);

  std::array<TOptionRow*, kOptionCount> rows_{};
  std::array<bool, kOptionCount> edits_{};
};
