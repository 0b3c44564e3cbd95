// The credits screen: the credit lines rise without end under the caption,
// with a Pause button that stops and restarts them and a Back button.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "app/menus/bitmap_button.h"
#include "app/menus/menu_screen.h"

class TCreditsScreen : public TMenuPage {
 public:
  explicit TCreditsScreen(TMenuHost& manager);

  // Starts the ring again from its start position, unpaused.
  void Show() override;
  void Paint(TScreenPainter& painter) override;
  void KeyDown(platform::TKeyCode& key, platform::TShiftState shift) override;
  // One scroll step when more than 20 ms have passed since the last one.
  void Update() override;

  bool Paused() const { return paused_; }
  int32_t ScrollPosition() const { return scrollPosition_; }
  int32_t CreditCount() const { return creditCount_; }
  int32_t RowCount() const { return rowCount_; }
  const std::vector<std::u16string>& CreditKeys() const { return creditKeys_; }

  TBitmapButton& BackButton() const { return *backButton_; }
  TBitmapButton& PauseButton() const { return *pauseButton_; }

 private:
  TBitmapButton* backButton_ = nullptr;
  TBitmapButton* pauseButton_ = nullptr;
  bool paused_ = false;
  uint32_t lastStepTick_ = 0;
  std::vector<std::u16string> creditKeys_;
  // Rows with 8 fractional bits.
  int32_t scrollPosition_ = 0;
  int32_t creditCount_ = 0;
  int32_t rowCount_ = 0;
};
