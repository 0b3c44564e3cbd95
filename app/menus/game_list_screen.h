// The game selection as a text list: one row per game with its name, model
// and year, scrolled by whole rows.
#pragma once

#include <cstdint>
#include <vector>

#include "app/menus/game_select_screen.h"

// One row of the list: the game at FirstVisible + RowIndex.
class TGameListRow : public TMenuWidget {
 public:
  TGameListRow(TMenuScreen& owner, const TGameSelectScreen& screen, int32_t x, int32_t y,
               int32_t width, int32_t height, int32_t rowIndex, TNotifyEvent onClick,
               TNotifyEvent onDoubleClick);

  int32_t RowIndex() const { return rowIndex_; }
  bool Selected() const { return selected_; }
  void SetSelected(bool selected);

  // Silent: a row has no focus look.
  void FocusEnter() override;
  void Draw(TScreenPainter& painter) override;
  void Click() override;

 private:
  const TGameSelectScreen& screen_;
  int32_t rowIndex_;
  bool selected_ = false;
};

class TGameListScreen : public TGameSelectScreen {
 public:
  // As many rows as the band of 288 units holds for the font's glyph
  // height, at least one.
  explicit TGameListScreen(TMenuHost& manager, const TGameShelf* games = nullptr);

  void Paint(TScreenPainter& painter) override;
  // Up, Down, Page Up, Page Down, Home and End move the selection.
  void KeyDown(platform::TKeyCode& key, platform::TShiftState shift) override;
  // Scrolls as little as keeps the game in view; clears the focus.
  void SetGameIndex(int32_t index) override;
  void SetFirstVisible(int32_t index) override;

  void RowClick(TMenuWidget& sender);

  int32_t RowCount() const { return static_cast<int32_t>(Rows.size()); }

  std::vector<TGameListRow*> Rows;

 private:
  // The rows' offset below y 128 that splits the band's remainder.
  int32_t BandOffset() const;
  void SelectShownRow();
};
