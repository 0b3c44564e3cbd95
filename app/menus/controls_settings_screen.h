// Controls settings: one key-binding row per device button. The edited
// shortcuts go into the settings by Accept, which does not write the file:
// they reach it when the program ends.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "app/menus/settings_screen.h"

// A translated caption and a shortcut; Enter or a press makes it wait for
// the next key combination, which it then takes.
class TKeyBindingRow final : public TMenuWidget {
 public:
  TKeyBindingRow(TMenuScreen& owner, int32_t x, int32_t y, int32_t width, int32_t height,
                 std::u16string_view captionKey, TNotifyEvent onStartCapture);

  const std::u16string& CaptionKey() const { return captionKey_; }
  bool Waiting() const { return waiting_; }
  platform::TShortCut ShortCutValue() const { return shortCutValue_; }
  int32_t ValueColumn() const { return valueColumn_; }
  // Each marks the row dirty when the value changes.
  void SetWaiting(bool waiting);
  void SetShortCut(platform::TShortCut shortCut);
  // width := the larger of width and the caption's pixel width; the row's
  // value column := width.
  void UpdateValueColumn(int32_t& width);

  void Draw(TScreenPainter& painter) override;
  void KeyDown(platform::TKeyCode& key, platform::TShiftState shift) override;
  void MouseDown(platform::TMouseButton button, platform::TShiftState shift, int32_t x,
                 int32_t y) override;

  // Called before the row starts waiting.
  TNotifyEvent OnStartCapture;

 private:
  void StartCapture();

  std::u16string captionKey_;
  bool waiting_ = false;
  platform::TShortCut shortCutValue_ = 0;
  int32_t valueColumn_ = 0;
};

// Shown in place of the shortcut while a row waits.
inline constexpr std::u16string_view kWaitingMark = u"\u2022?\u2022";

inline constexpr int kKeyRowCount = 11;

class TControlsSettingsScreen final : public TSettingsScreen {
 public:
  explicit TControlsSettingsScreen(TMenuHost& manager,
                                   TSettingsEnvironment& environment = AppSettingsEnvironment());

  void Show() override;
  void Paint(TScreenPainter& painter) override;
  // Down and Up move the focus, as Tab and Shift+Tab do, also while a row
  // waits. Esc goes to a waiting row first, which then stops waiting; with
  // none waiting it leaves the screen.
  void KeyDown(platform::TKeyCode& key, platform::TShiftState shift) override;
  // Copies the rows' shortcuts into the settings; no sound, no file.
  void Apply() override;

  // Stops every row from waiting.
  void CancelCapture();
  // Some row's shortcut differs from its setting.
  bool ShortCutsChanged() const;

  TKeyBindingRow& KeyRow(int index) const { return *keyRows_.at(static_cast<size_t>(index)); }

 private:
  std::array<TKeyBindingRow*, kKeyRowCount> keyRows_{};
};
