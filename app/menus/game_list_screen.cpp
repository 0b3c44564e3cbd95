// The text list of the game selection.
#include "app/menus/game_list_screen.h"

#include <algorithm>
#include <string>

#include "app/resources/language_strings.h"
#include "app/resources/screen_drawing.h"
#include "games/game_description.h"
#include "games/game_pack.h"

namespace {

// Shows the games through a fixed set of row widgets: row i draws the game at FirstVisible + i, so
// scrolling changes the first index, the visibility and the marks but moves no widget. The
// navigation keys and row clicks go through SetGameIndex, which stores the index in the base
// class, marks the row and calls SetFirstVisible when the game is out of view. Paint places the
// rows for the current logical size before the shared paint step draws them.
constexpr int32_t kBandTop = 128;
constexpr int32_t kBandHeight = 288;

}  // namespace

// -------------------------------------------------------------------- rows

TGameListRow::TGameListRow(TMenuScreen& owner, const TGameSelectScreen& screen, int32_t x,
                           int32_t y, int32_t width, int32_t height, int32_t rowIndex,
                           TNotifyEvent onClick, TNotifyEvent onDoubleClick)
    : TMenuWidget(owner, x, y, width, height), screen_(screen), rowIndex_(rowIndex) {
  // Tab passes over the rows; the selection moves by the navigation keys and the mouse.
  SetTabStop(false);
  OnClick = std::move(onClick);
  OnDoubleClick = std::move(onDoubleClick);
}

void TGameListRow::SetSelected(bool selected) {
  selected_ = selected;
  MarkDirty();
}

void TGameListRow::FocusEnter() {
  TUpdateBracket bracket(Manager());
  TMenuWidget::FocusEnter();
}

void TGameListRow::Draw(TScreenPainter& painter) {
  if (!Visible()) return;
  const TGamePack* pack = screen_.GamePack(screen_.FirstVisible() + rowIndex_);
  // A row whose index names no game draws nothing.
  if (pack == nullptr) return;
  const TMenuHost& host = Manager();
  const int32_t lw = host.LogicalWidth();
  const int32_t y = host.ScaleLogicalY(Top());
  const int32_t x1 = host.ScaleLogicalX(10);
  // At a logical width of 640 the name has 10 to 330, the model 330 to 580, and the year ends at
  // 630. Each text is cut to its own column, so a long name cannot run into the model.
  const int32_t x2 = host.ScaleLogicalX(lw - 310);
  const int32_t x3 = host.ScaleLogicalX(lw - 10);
  const int32_t yearLeft = host.ScaleLogicalX(lw - 60);
  painter.DrawFontText(x1, y, painter.EllipsisText(GetString(pack->Info[kInfoName]), x2 - x1),
                       selected_);
  painter.DrawFontText(x2, y, painter.EllipsisText(GetString(GetModelText(*pack)), yearLeft - x2),
                       selected_);
  painter.DrawFontTextRight(
      x3, y, painter.EllipsisText(GetString(GetYearText(*pack)), x3 - yearLeft), selected_);
}

void TGameListRow::Click() {
  TMenuWidget::Click();
  // The mark is set last, because SetGameIndex, which RowClick calls, first clears the mark of
  // each row.
  SetSelected(true);
}

// ------------------------------------------------------------------ screen

TGameListScreen::TGameListScreen(TMenuHost& manager, const TGameShelf* games)
    : TGameSelectScreen(manager, games) {
  const int32_t gh = GlyphHeight();
  // Glyphs of 30 give 288 / 30 = 9 rows; glyphs taller than the band would give 0, which is raised
  // to 1.
  const int32_t count = std::max(kBandHeight / gh, 1);
  const int32_t gameCount = GameCount();
  Rows.reserve(static_cast<size_t>(count));
  for (int32_t i = 0; i < count; ++i) {
    TGameListRow& row = CreateItem<TGameListRow>(
        *this, 0, kBandTop + BandOffset() + i * gh, 640, gh, i,
        [this](TMenuWidget& sender) { RowClick(sender); },
        [this](TMenuWidget& sender) { PlayClick(&sender); });
    // With fewer games than rows, the surplus rows start hidden.
    row.SetVisible(gameCount > i);
    Rows.push_back(&row);
  }
}

int32_t TGameListScreen::BandOffset() const {
  // Evaluated from left to right: for glyphs of 30 the remainder is 18, and half of it, 9, goes
  // above the rows.
  return kBandHeight % GlyphHeight() / 2;
}

void TGameListScreen::Paint(TScreenPainter& painter) {
  const int32_t lw = Manager().LogicalWidth();
  const int32_t lh = Manager().LogicalHeight();
  const int32_t gh = GlyphHeight();
  // The band keeps its place within a 480-unit page that is centred vertically. At a height of 600
  // and glyphs of 30 the first row is at 60 + 128 + 9 = 197.
  const int32_t top = (lh - 480) / 2 + kBandTop + BandOffset();
  for (int32_t i = 0; i < RowCount(); ++i) {
    Rows[static_cast<size_t>(i)]->SetTop(top + i * gh);
    Rows[static_cast<size_t>(i)]->SetWidth(lw);
  }
  PaintSelectScreen(painter);
}

void TGameListScreen::KeyDown(platform::TKeyCode& key, platform::TShiftState shift) {
  const int32_t index = GameIndex();
  const int32_t last = GameCount() - 1;
  // One less than the rows on show, so nine rows page by 8 games. SetGameIndex uses the same
  // number as the distance from the first row to the last.
  const int32_t page = RowCount() - 1;
  switch (key) {
    case platform::kKeyUp:
      Manager().ClickSoundHook();
      if (index > 0) SetGameIndex(index - 1);
      break;
    case platform::kKeyDown:
      Manager().ClickSoundHook();
      if (index < last) SetGameIndex(index + 1);
      break;
    case platform::kKeyPageUp:
      Manager().ClickSoundHook();
      SetGameIndex(index - page > 0 ? index - page : 0);
      break;
    case platform::kKeyPageDown:
      Manager().ClickSoundHook();
      SetGameIndex(index + page < last ? index + page : last);
      break;
    case platform::kKeyHome:
      Manager().ClickSoundHook();
      SetGameIndex(0);
      break;
    case platform::kKeyEnd:
      Manager().ClickSoundHook();
      // Without games last is -1, which SetGameIndex raises to 0.
      SetGameIndex(last);
      break;
    default:
      TGameSelectScreen::KeyDown(key, shift);
      break;
  }
}

void TGameListScreen::SetGameIndex(int32_t index) {
  // Callers pass a valid index; an empty list still must not go negative.
  index = std::max(0, std::min(index, GameCount() - 1));
  for (TGameListRow* row : Rows) row->SetSelected(false);
  // The index is stored first, since the marking and scrolling below read it back through
  // GameIndex.
  TGameSelectScreen::SetGameIndex(index);
  SelectShownRow();
  const int32_t page = RowCount() - 1;
  if (GameIndex() < FirstVisible()) {
    SetFirstVisible(GameIndex());
  } else if (GameIndex() > FirstVisible() + page) {
    // Puts the game on the last row: with nine rows from game 0, choosing 12 makes 4 the first
    // visible game.
    SetFirstVisible(GameIndex() - page);
  }
  SetFocus(nullptr);
}

void TGameListScreen::SetFirstVisible(int32_t index) {
  TGameSelectScreen::SetFirstVisible(index);
  // Twelve games from game 4 on leave 8, so rows 0 to 7 are visible and a ninth is hidden.
  const int32_t shown = GameCount() - FirstVisible();
  for (int32_t i = 0; i < RowCount(); ++i) {
    Rows[static_cast<size_t>(i)]->SetVisible(shown > i);
    Rows[static_cast<size_t>(i)]->SetSelected(false);
  }
  SelectShownRow();
}

void TGameListScreen::SelectShownRow() {
  const int32_t i = GameIndex() - FirstVisible();
  // The selected game may lie outside the rows, as it does in SetGameIndex before the list
  // scrolls; then no row is marked.
  if (i >= 0 && i < RowCount()) Rows[static_cast<size_t>(i)]->SetSelected(true);
}

void TGameListScreen::RowClick(TMenuWidget& sender) {
  // The cast is unchecked, so sender must be a TGameListRow; the constructor attaches this handler
  // to the rows alone.
  const auto& row = static_cast<const TGameListRow&>(sender);
  SetGameIndex(FirstVisible() + row.RowIndex());
}
