// What the two game selection screens, the picture grid and the text list,
// have in common: the seven buttons, the selected game (Settings->GameIndex,
// an index into the resource manager's sorted game packs), the first game
// shown and the caption with the page counter.
#pragma once

#include <cstdint>

#include "app/menus/bitmap_button.h"
#include "app/menus/menu_screen.h"

class TGamePack;

// The games to choose from.
class TGameShelf {
 public:
  virtual ~TGameShelf() = default;
  virtual int32_t GameCount() const = 0;
  // nullptr outside 0 .. GameCount() - 1.
  virtual const TGamePack* GamePack(int32_t index) const = 0;
};

class TGameSelectScreen : public TMenuPage {
 public:
  // Without a shelf the games are the resource manager's sorted game packs;
  // a shelf must outlive the screen.
  explicit TGameSelectScreen(TMenuHost& manager, const TGameShelf* games = nullptr);

  // The default Show; then the selected game, put back to 0 when it is out
  // of range, is selected again, which clears the focus.
  void Show() override;
  // Esc leaves through the exit screen, Enter plays the selected game
  // whatever is focused; other keys as on every screen.
  void KeyDown(platform::TKeyCode& key, platform::TShiftState shift) override;
  // A turn away from the user is Up, towards the user Down.
  void MouseWheel(int32_t wheelDelta) override;

  virtual void SetGameIndex(int32_t index);
  virtual void SetFirstVisible(int32_t index);

  int32_t GameIndex() const;
  int32_t FirstVisible() const { return firstVisible_; }
  int32_t GameCount() const;
  // nullptr outside 0 .. GameCount() - 1.
  const TGamePack* GamePack(int32_t index) const;
  // The glyph height of the bitmap font in logical units, at least 1 and at
  // most kMaxLayoutGlyphHeight.
  int32_t GlyphHeight() const;

  void ExitClick(TMenuWidget* sender);
  void SettingsClick(TMenuWidget* sender);
  void RandomClick(TMenuWidget* sender);
  void PlayClick(TMenuWidget* sender);
  void InformationClick(TMenuWidget* sender);
  void InstructionsClick(TMenuWidget* sender);
  void ViewClick(TMenuWidget* sender);

  TBitmapButton& ExitButton;
  TBitmapButton& SettingsButton;
  TBitmapButton& RandomButton;
  TBitmapButton& PlayButton;
  TBitmapButton& InformationButton;
  TBitmapButton& InstructionsButton;
  TBitmapButton& ViewButton;

 protected:
  // Lays the buttons out on the logical space, clears the back buffer and
  // draws the caption, the items and the page counter: the end of each
  // selection screen's Paint.
  void PaintSelectScreen(TScreenPainter& painter);

 private:
  using TClickHandler = void (TGameSelectScreen::*)(TMenuWidget* sender);
  TBitmapButton& MakeButton(int32_t x, int32_t y, const int32_t& normalSprite,
                            const int32_t& focusedSprite, TClickHandler handler);

  const TGameShelf* games_;
  int32_t firstVisible_ = 0;
};
