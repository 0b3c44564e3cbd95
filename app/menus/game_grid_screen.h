// The game selection as a grid of picture tiles: pages of six games, three
// columns of two, filled column by column, with arrows to page through.
#pragma once

#include <array>
#include <cstdint>

#include "app/menus/bitmap_button.h"
#include "app/menus/game_select_screen.h"

class TGameGridScreen;

// One place of the page: the preview and the name of the game at
// FirstVisible + TileIndex.
class TGameTile : public TMenuWidget {
 public:
  TGameTile(TMenuScreen& owner, const TGameSelectScreen& screen, int32_t x, int32_t y,
            int32_t width, int32_t height, int32_t tileIndex, TNotifyEvent onClick,
            TNotifyEvent onDoubleClick);

  int32_t TileIndex() const { return tileIndex_; }
  bool Selected() const { return selected_; }
  void SetSelected(bool selected);

  // Silent: a tile has no focus look.
  void FocusEnter() override;
  void Draw(TScreenPainter& painter) override;
  // The tile and the band of its name, which may be wider than the tile.
  void FlushDirty() override;
  void Click() override;

 private:
  const TGameSelectScreen& screen_;
  int32_t tileIndex_;
  bool selected_ = false;
};

class TGameGridScreen : public TGameSelectScreen {
 public:
  static constexpr int32_t kTileCount = 6;

  explicit TGameGridScreen(TMenuHost& manager, const TGameShelf* games = nullptr);

  // Shows the page that holds the selected game.
  void Show() override;
  void Paint(TScreenPainter& painter) override;
  // The arrows, Page Up, Page Down, Home and End move the selection.
  void KeyDown(platform::TKeyCode& key, platform::TShiftState shift) override;
  // Clamped to the games; shows the game's page and clears the focus.
  void SetGameIndex(int32_t index) override;
  // Clamped to the games; shows the tiles and arrows of that page.
  void SetFirstVisible(int32_t index) override;

  void TileClick(TMenuWidget& sender);
  // Paging leaves the selection as it is.
  void PageLeftClick(TMenuWidget& sender);
  void PageRightClick(TMenuWidget& sender);

  TBitmapButton& LeftArrow;
  TBitmapButton& RightArrow;
  std::array<TGameTile*, kTileCount> Tiles{};

 private:
  void SelectShownTile();
};
