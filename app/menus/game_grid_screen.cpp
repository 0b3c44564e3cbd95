// The picture grid of the game selection.
#include "app/menus/game_grid_screen.h"

#include <algorithm>
#include <string>

#include "app/resources/base_pictures.h"
#include "app/resources/language_strings.h"
#include "app/resources/screen_drawing.h"
#include "games/game_description.h"
#include "games/game_pack.h"

namespace {

constexpr int32_t kTileWidth = 144;
constexpr int32_t kPreviewHeight = 96;
// How far a name may reach beyond its tile on each side.
constexpr int32_t kNameOverhang = 28;
// 144 + 2 * 28 = 200 logical units, the width to which names are shortened.
constexpr int32_t kNameWidth = kTileWidth + 2 * kNameOverhang;

// Top-left corners at 640 x 480, column by column.
constexpr int32_t kTileX[TGameGridScreen::kTileCount] = {50, 50, 248, 248, 445, 445};
// Even tiles form the upper row and odd ones the lower, so a step of 1 moves within a column and a
// step of 2 to the next column. KeyDown depends on this order.
constexpr int32_t kTileY[TGameGridScreen::kTileCount] = {140, 284, 140, 284, 140, 284};

// The upper bound is applied first, so an empty list gives 0 and not -1.
int32_t ClampIndex(int32_t index, int32_t count) {
  return std::max(0, std::min(index, count - 1));
}

}  // namespace

// ------------------------------------------------------------------- tiles

TGameTile::TGameTile(TMenuScreen& owner, const TGameSelectScreen& screen, int32_t x, int32_t y,
                     int32_t width, int32_t height, int32_t tileIndex, TNotifyEvent onClick,
                     TNotifyEvent onDoubleClick)
    : TMenuWidget(owner, x, y, width, height), screen_(screen), tileIndex_(tileIndex) {
  // Tiles are no tab stops; the arrow keys move the game index instead.
  SetTabStop(false);
  OnClick = std::move(onClick);
  OnDoubleClick = std::move(onDoubleClick);
}

void TGameTile::SetSelected(bool selected) {
  selected_ = selected;
  MarkDirty();
}

void TGameTile::FocusEnter() {
  // The bracket is a local object, so it spans the whole base call and closes on return.
  TUpdateBracket bracket(Manager());
  TMenuWidget::FocusEnter();
}

void TGameTile::Draw(TScreenPainter& painter) {
  if (!Visible()) return;
  // A tile stores its place on the page, not its game. Paging therefore changes what it draws
  // without touching the tile: place 2 on the page starting at 6 shows game 8.
  const TGamePack* pack = screen_.GamePack(screen_.FirstVisible() + tileIndex_);
  if (pack == nullptr) return;
  painter.DrawScreenSprite(Left(), Top(), pack->PreviewSprites[selected_ ? 1 : 0]);
  const TMenuHost& host = Manager();
  const std::u16string name =
      painter.EllipsisText(GetString(pack->Info[kInfoName]), host.ScaleLogicalX(kNameWidth));
  // The name is centred on the picture's width, though it may be wider, so a long one reaches out
  // equally on both sides.
  const int32_t x0 = host.ScaleLogicalX(Left());
  painter.DrawFontTextCentredIn(x0, x0 + host.ScaleLogicalX(kTileWidth),
                                host.ScaleLogicalY(Top() + kPreviewHeight), name, selected_);
}

// The name band is wider than the widget's own rectangle, so it needs a dirty rectangle of its
// own. For a tile at 50, 140 it runs from x 22 to 222, starting at y 236.
void TGameTile::FlushDirty() {
  if (!Dirty()) return;
  TMenuHost& host = Manager();
  // The name band here; the tile itself, and the flag, in the default.
  host.AddDirtyRect(host.ScaleRect(TRect{Left() - kNameOverhang, Top() + kPreviewHeight,
                                         Left() + Width() + kNameOverhang,
                                         Top() + kPreviewHeight + screen_.GlyphHeight()}));
  TMenuWidget::FlushDirty();
}

void TGameTile::Click() {
  TMenuWidget::Click();
  // Selection follows the base call because a click handler that reaches SetGameIndex clears the
  // selection of all tiles.
  SetSelected(true);
}

// ------------------------------------------------------------------ screen

TGameGridScreen::TGameGridScreen(TMenuHost& manager, const TGameShelf* games)
    : TGameSelectScreen(manager, games),
      LeftArrow(CreateItem<TBitmapButton>(0, 176, 16, 128, Left0Sprite, Left1Sprite,
                                          [this](TMenuWidget& sender) { PageLeftClick(sender); })),
      RightArrow(
          CreateItem<TBitmapButton>(624, 176, 16, 128, Right0Sprite, Right1Sprite,
                                    [this](TMenuWidget& sender) { PageRightClick(sender); })) {
  LeftArrow.SetTabStop(false);
  RightArrow.SetTabStop(false);
  const int32_t height = kPreviewHeight + GlyphHeight();
  const int32_t count = GameCount();
  for (int32_t k = 0; k < kTileCount; ++k) {
    TGameTile& tile = CreateItem<TGameTile>(
        *this, kTileX[k], kTileY[k], kTileWidth, height, k,
        [this](TMenuWidget& sender) { TileClick(sender); },
        [this](TMenuWidget& sender) { PlayClick(&sender); });
    // With four games, tiles 0 to 3 are visible and the last two hidden.
    tile.SetVisible(count > k);
    Tiles[static_cast<size_t>(k)] = &tile;
  }
}

void TGameGridScreen::Show() {
  TGameSelectScreen::Show();
  // Integer division finds the start of the page that holds the current game: game 8 gives 8 / 6 *
  // 6 = 6.
  SetFirstVisible(GameIndex() / kTileCount * kTileCount);
}

void TGameGridScreen::Paint(TScreenPainter& painter) {
  const int32_t lw = Manager().LogicalWidth();
  const int32_t lh = Manager().LogicalHeight();
  LeftArrow.SetTop((lh - 128) / 2);
  RightArrow.SetTop((lh - 128) / 2);
  RightArrow.SetLeft(lw - 16);
  // The block of tiles stays centred on a logical space beyond 640 x 480.
  const int32_t dx = (lw - 640) / 2;
  const int32_t dy = (lh - 480) / 2;
  for (int32_t k = 0; k < kTileCount; ++k) {
    Tiles[static_cast<size_t>(k)]->SetLeft(kTileX[k] + dx);
    Tiles[static_cast<size_t>(k)]->SetTop(kTileY[k] + dy);
  }
  PaintSelectScreen(painter);
}

void TGameGridScreen::KeyDown(platform::TKeyCode& key, platform::TShiftState shift) {
  const int32_t index = GameIndex();
  // The target may lie outside the list, since SetGameIndex clamps it: Left from game 0 gives -2
  // and ends at 0.
  int32_t target = 0;
  switch (key) {
    case platform::kKeyLeft:
      target = index - 2;
      break;
    case platform::kKeyRight:
      target = index + 2;
      break;
    case platform::kKeyUp:
      target = index - 1;
      break;
    case platform::kKeyDown:
      target = index + 1;
      break;
    case platform::kKeyPageUp:
      target = index - kTileCount;
      break;
    case platform::kKeyPageDown:
      target = index + kTileCount;
      break;
    case platform::kKeyHome:
      target = 0;
      break;
    case platform::kKeyEnd:
      target = GameCount() - 1;
      break;
    default:
      TGameSelectScreen::KeyDown(key, shift);
      return;
  }
  Manager().ClickSoundHook();
  SetGameIndex(target);
}

// The old selection is cleared before the index changes, then the page follows the new game: index
// 13 brings up the page starting at 12. Dropping the focus at the end leaves no widget focused.
void TGameGridScreen::SetGameIndex(int32_t index) {
  index = ClampIndex(index, GameCount());
  for (TGameTile* tile : Tiles) tile->SetSelected(false);
  TGameSelectScreen::SetGameIndex(index);
  SelectShownTile();
  SetFirstVisible(GameIndex() / kTileCount * kTileCount);
  Manager().InvalidateAll();
  SetFocus(nullptr);
}

void TGameGridScreen::SetFirstVisible(int32_t index) {
  const int32_t count = GameCount();
  // Clamping comes first because the tiles' and arrows' visibility below is derived from the value
  // stored.
  TGameSelectScreen::SetFirstVisible(ClampIndex(index, count));
  const int32_t first = FirstVisible();
  for (int32_t k = 0; k < kTileCount; ++k)
    Tiles[static_cast<size_t>(k)]->SetVisible(count - first > k);
  for (TGameTile* tile : Tiles) tile->SetSelected(false);
  SelectShownTile();
  LeftArrow.SetVisible(first > 0);
  // The left side is the start of the last page. Taking count - 1 matters for full pages: 12 games
  // give 6, not an empty page at 12, while 13 give 12.
  RightArrow.SetVisible((count - 1) / kTileCount * kTileCount > first);
  Manager().InvalidateAll();
}

void TGameGridScreen::SelectShownTile() {
  // After paging, the current game may be on another page; k is then out of range and no tile is
  // selected.
  const int32_t k = GameIndex() - FirstVisible();
  if (k >= 0 && k < kTileCount) Tiles[static_cast<size_t>(k)]->SetSelected(true);
}

void TGameGridScreen::TileClick(TMenuWidget& sender) {
  // The cast holds because the constructor connects this handler to tiles alone.
  const auto& tile = static_cast<const TGameTile&>(sender);
  SetGameIndex(FirstVisible() + tile.TileIndex());
}

void TGameGridScreen::PageLeftClick(TMenuWidget& /*sender*/) {
  Manager().ClickSoundHook();
  // Paging moves the view and leaves the game index as it was, so paging back shows the selected
  // tile again.
  SetFirstVisible(FirstVisible() - kTileCount);
}

void TGameGridScreen::PageRightClick(TMenuWidget& /*sender*/) {
  Manager().ClickSoundHook();
  SetFirstVisible(FirstVisible() + kTileCount);
}
