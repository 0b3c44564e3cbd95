// The common part of the game information and instructions screens.
#include "app/menus/game_page_screen.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "app/menus/menu_manager.h"
#include "app/resources/base_pictures.h"
#include "app/resources/resource_manager.h"
#include "app/resources/screen_drawing.h"
#include "app/resources/settings.h"
#include "core/lists/integer_text.h"

// Keeps a page tied to the selected game while the player steps through the games, starts one or
// changes pages. The selected index lives in the settings, so these pages and the selection
// screens share it. StepGame changes it, through the grid if there is one, and then calls the
// virtual Show, which lets the derived page refresh its content. Games come from the shelf if one
// was given and otherwise from the resource manager. LayOutPage has to run before PaintPageFrame,
// which draws the items where they stand.
TGamePageScreen::TGamePageScreen(TMenuHost& manager, const int32_t& otherPage0Sprite,
                                 const int32_t& otherPage1Sprite, TScreenId otherPage,
                                 const TGameShelf* games)
    : TMenuPage(manager),
      BackButton(CreateItem<TBitmapButton>(16, 416, 128, 64, ButtonBack0Sprite, ButtonBack1Sprite,
                                           [this](TMenuWidget&) {
                                             Manager().ClickSoundHook();
                                             Manager().ShowMenu();
                                           })),
      OtherPageButton(CreateItem<TBitmapButton>(256, 416, 128, 64, otherPage0Sprite,
                                                otherPage1Sprite,
                                                [this, otherPage](TMenuWidget&) {
                                                  Manager().ClickSoundHook();
                                                  // The lambda holds its own copy of otherPage, as the
                                                  // constructor's parameter is gone by the time of a
                                                  // click.
                                                  Manager().ShowScreen(otherPage);
                                                })),
      PlayButton(CreateItem<TBitmapButton>(496, 416, 128, 64, ButtonPlay0Sprite, ButtonPlay1Sprite,
                                           [this](TMenuWidget&) {
                                             Manager().ClickSoundHook();
                                             PlayGame();
                                           })),
      PrevGameArrow(CreateItem<TBitmapButton>(16, 176, 16, 128, Left0Sprite, Left1Sprite,
                                              [this](TMenuWidget&) {
                                                Manager().ClickSoundHook();
                                                StepGame(-1);
                                              })),
      NextGameArrow(CreateItem<TBitmapButton>(608, 176, 16, 128, Right0Sprite, Right1Sprite,
                                              [this](TMenuWidget&) {
                                                Manager().ClickSoundHook();
                                                StepGame(1);
                                              })),
      games_(games) {
  // Among the shared items, Tab reaches just the three buttons.
  PrevGameArrow.SetTabStop(false);
  NextGameArrow.SetTabStop(false);
}

int32_t TGamePageScreen::GameIndex() const {
  // The stored value is returned as it is and may lie outside the games, so code that needs a game
  // has to check SelectedPack for nullptr.
  return Settings ? Settings->GameIndex : 0;
}

int32_t TGamePageScreen::GameCount() const {
  // A shelf takes precedence even when it is empty.
  if (games_ != nullptr) return games_->GameCount();
  return Resources ? Resources->GameCount() : 0;
}

const TGamePack* TGamePageScreen::GamePack(int32_t index) const {
  if (games_ != nullptr) return games_->GamePack(index);
  return Resources ? Resources->GetGamePack(index) : nullptr;
}

int32_t TGamePageScreen::GlyphHeight() const {
  return LayoutGlyphHeight(Manager());
}

void TGamePageScreen::StepGame(int32_t delta) {
  // The sum is formed in 64 bits, because a stored index of INT32_MAX plus 1 would overflow in 32;
  // the clamp then brings it back into range.
  const int64_t wanted = static_cast<int64_t>(GameIndex()) + delta;
  const auto index = static_cast<int32_t>(std::clamp<int64_t>(wanted, INT32_MIN, INT32_MAX));
  // The grid keeps its page and selection in step with the settings; the
  // list and these pages read the settings when they are shown.
  auto* app = dynamic_cast<TAppMenuManager*>(&Manager());
  auto* grid =
      app != nullptr ? dynamic_cast<TGameSelectScreen*>(app->Screen(TScreenId::GameGrid)) : nullptr;
  if (grid != nullptr) {
    grid->SetGameIndex(index);
  } else if (Settings) {
    // With 10 games, a step from 9 to 10 is brought back to 9. The outer max matters without
    // games, where the upper bound is -1 and the result must be 0.
    Settings->GameIndex = std::max(0, std::min(index, GameCount() - 1));
  }
  // Runs the derived page's Show, even when clamping left the index unchanged.
  Show();
}

void TGamePageScreen::PlayGame() {
  // Without a game there is nothing to load.
  if (SelectedPack() == nullptr) return;
  Manager().ShowScreen(TScreenId::Play);
}

void TGamePageScreen::KeyDown(platform::TKeyCode& key, platform::TShiftState shift) {
  switch (key) {
    case platform::kKeyEnter:
      PlayGame();
      return;
    case platform::kKeyEsc:
      Manager().ShowMenu();
      return;
    default:
      TMenuPage::KeyDown(key, shift);
  }
}

// At 640 by 480 these formulas give the positions used in the constructor. At a width of 800 the
// middle button moves to 336, Play to 656 and the right arrow to 768. BackButton and PrevGameArrow
// keep their left edge at 16, so just their tops are set.
void TGamePageScreen::LayOutPage() {
  const TMenuHost& host = Manager();
  const int32_t lw = host.LogicalWidth();
  const int32_t lh = host.LogicalHeight();
  BackButton.SetTop(lh - 64);
  OtherPageButton.SetLeft((lw - 128) / 2);
  OtherPageButton.SetTop(lh - 64);
  PlayButton.SetLeft(lw - 144);
  PlayButton.SetTop(lh - 64);
  PrevGameArrow.SetTop((lh - 128) / 2);
  NextGameArrow.SetLeft(lw - 32);
  NextGameArrow.SetTop((lh - 128) / 2);
  const int32_t index = GameIndex();
  PrevGameArrow.SetVisible(index > 0);
  // Without games the bound is -1, so an index of 0 hides both arrows.
  NextGameArrow.SetVisible(index < GameCount() - 1);
}

void TGamePageScreen::PaintPageFrame(TScreenPainter& painter, int32_t captionSprite) {
  const TMenuHost& host = Manager();
  // Clearing has to come first, since everything after it is drawn over the cleared buffer.
  painter.ClearBackBuffer(0);
  PaintItems(painter);
  painter.DrawScreenSprite(-1, 0, captionSprite);
  // An index from a damaged settings file must not overflow the counter.
  const int32_t shown = std::min(GameIndex(), INT32_MAX - 1) + 1;
  // The counter starts at one: index 0 of 12 games reads 1/12.
  const std::u16string counter = IntToUtf16Str(shown) + u"/" + IntToUtf16Str(GameCount());
  // Centres the text in the top 64 units: glyphs of 30 start at 17.
  painter.DrawFontText(host.ScaleLogicalX(10), host.ScaleLogicalY((64 - GlyphHeight()) / 2),
                       counter, false);
}
