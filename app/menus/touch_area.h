// A device button on the play screen's device picture: while the mouse
// holds it, its game key is pressed; while it is hovered, or its key is held
// on the keyboard or by the automatic player, the pressed-buttons picture
// shows through it.
#pragma once

#include <cstdint>

#include "app/menus/menu_screen.h"
#include "games/game_types.h"

class TPlayScreen;

class TTouchArea : public TMenuWidget {
 public:
  // An item of owner, which is play; the rectangle is in logical units;
  // areaId is the Id of its touch-area record, the game key's bit number
  // + 1. Never a tab stop.
  TTouchArea(TMenuScreen& owner, TPlayScreen& play, const TRect& rect, int32_t areaId);

  TPlayScreen& Play() const { return play_; }
  // The sprite of the session's pressed-buttons picture, read afresh each
  // time: every display entry loads the pictures again. -1 without one.
  int32_t PressedSprite() const;
  // The game key this area presses; 0 when its bit lies outside the mask.
  TGameKeys KeyMask() const;

  void Draw(TScreenPainter& painter) override;
  void MouseDown(platform::TMouseButton button, platform::TShiftState shift, int32_t x,
                 int32_t y) override;
  void MouseUp(platform::TMouseButton button, platform::TShiftState shift, int32_t x,
               int32_t y) override;
  void MouseMove(platform::TShiftState shift, int32_t x, int32_t y) override;
  void FlushDirty() override;

  const int32_t AreaId;
  // AreaId - 1, as a byte; it presses a key only for Ids 1 to 32.
  const uint8_t KeyBit;
  // The keyboard-or-autoplay hold that was last drawn.
  bool ShownPressed = false;

 private:
  // Held on the keyboard or by the automatic player.
  bool HeldByKeys() const;

  TPlayScreen& play_;
};
