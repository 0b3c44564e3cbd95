// A push button drawn from two pictures: one while it has the focus, one
// while it has not.
#pragma once

#include <cstdint>

#include "app/menus/menu_screen.h"

class TBitmapButton : public TMenuWidget {
 public:
  // normalSprite and focusedSprite are sprite-index variables, read at each
  // draw because every display entry loads the pictures again; they must
  // outlive the button. The size is the pictures' design size and serves
  // the hit test and the dirty rectangle.
  TBitmapButton(TMenuScreen& owner, int32_t x, int32_t y, int32_t width, int32_t height,
                const int32_t& normalSprite, const int32_t& focusedSprite, TNotifyEvent onClick);

  const int32_t& NormalSprite() const { return *normalSprite_; }
  const int32_t& FocusedSprite() const { return *focusedSprite_; }

  void Draw(TScreenPainter& painter) override;
  // Space and Enter click the button and are used up.
  void KeyDown(platform::TKeyCode& key, platform::TShiftState shift) override;

 private:
  const int32_t* normalSprite_;
  const int32_t* focusedSprite_;
};
