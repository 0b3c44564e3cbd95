// What the game information and instructions screens share: the selected
// game, stepping to the previous or the next one without leaving the page,
// the Back, other-page and Play buttons, the two game arrows and the frame
// of caption and page counter.
#pragma once

#include <cstdint>

#include "app/menus/bitmap_button.h"
#include "app/menus/game_select_screen.h"
#include "app/menus/menu_screen.h"

class TGamePack;

class TGamePageScreen : public TMenuPage {
 public:
  // The middle button shows otherPage. Without a shelf the games are the
  // resource manager's sorted game packs; a shelf must outlive the screen.
  TGamePageScreen(TMenuHost& manager, const int32_t& otherPage0Sprite,
                  const int32_t& otherPage1Sprite, TScreenId otherPage, const TGameShelf* games);

  int32_t GameIndex() const;
  int32_t GameCount() const;
  // nullptr outside 0 .. GameCount() - 1.
  const TGamePack* GamePack(int32_t index) const;
  // The pack at GameIndex, or nullptr when it names none.
  const TGamePack* SelectedPack() const { return GamePack(GameIndex()); }
  // The glyph height of the bitmap font in logical units, at least 1 and at
  // most kMaxLayoutGlyphHeight.
  int32_t GlyphHeight() const;

  // The game grid's SetGameIndex(GameIndex + delta), which clamps and
  // stores it, then this page's Show for the new game.
  void StepGame(int32_t delta);
  // Starts the selected game; nothing without one.
  void PlayGame();

  // Enter plays and Esc goes back to the game selection, wherever the
  // focus is; the other keys go to the page's items.
  void KeyDown(platform::TKeyCode& key, platform::TShiftState shift) override;

  // In creation order, which is the tab order.
  TBitmapButton& BackButton;
  TBitmapButton& OtherPageButton;
  TBitmapButton& PlayButton;
  TBitmapButton& PrevGameArrow;
  TBitmapButton& NextGameArrow;

 protected:
  // Moves the shared items to the logical size and shows the game arrows
  // while there is a game on their side.
  void LayOutPage();
  // Clears the back buffer and draws the items, the caption and the page
  // counter.
  void PaintPageFrame(TScreenPainter& painter, int32_t captionSprite);

 private:
  const TGameShelf* games_;
};
