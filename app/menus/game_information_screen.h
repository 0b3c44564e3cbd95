// The game information screen: a table of eight rows from the selected
// game's description (name, model, series, manufacturer, year, similar
// game, photographer, programmer).
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "app/menus/bitmap_button.h"
#include "app/menus/game_page_screen.h"

class TGameInfoScreen : public TGamePageScreen {
 public:
  static constexpr int32_t kRowCount = 8;

  explicit TGameInfoScreen(TMenuHost& manager, const TGameShelf* games = nullptr);

  // Builds the rows and measures them for the window size of the moment.
  void Show() override;
  void Paint(TScreenPainter& painter) override;
  // Left and Right step to the previous and next game whether or not their
  // arrows are shown; Enter plays, Esc goes back to the game selection.
  void KeyDown(platform::TKeyCode& key, platform::TShiftState shift) override;
  // A new window size measures the rows again.
  void DisplayEnter() override;

  // Caption and value column widths in pixels for a separator of sep and
  // avail pixels in all.
  struct TColumns {
    int32_t Caption = 0;
    int32_t Value = 0;
  };
  static TColumns ColumnWidths(int32_t sep, int32_t avail, int32_t labelWidth, int32_t valueWidth);

  const std::array<std::u16string, kRowCount>& InfoLabels() const { return infoLabels_; }
  const std::array<std::u16string, kRowCount>& InfoValues() const { return infoValues_; }
  // The widest caption and the widest value, in back-buffer pixels.
  int32_t LabelWidth() const { return labelWidth_; }
  int32_t ValueWidth() const { return valueWidth_; }

  TBitmapButton& InstructionsButton;

 private:
  void BuildRows();

  std::array<std::u16string, kRowCount> infoLabels_;
  std::array<std::u16string, kRowCount> infoValues_;
  int32_t labelWidth_ = 0;
  int32_t valueWidth_ = 0;
};
