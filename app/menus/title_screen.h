// The title screen: the title picture until a key or a click leads on to
// the game selection.
#pragma once

#include <cstdint>

#include "app/menus/menu_screen.h"

class TTitleScreen : public TMenuPage {
 public:
  using TMenuPage::TMenuPage;

  void Paint(TScreenPainter& painter) override;
  // Space, Enter and Esc go on to the game selection; other keys do
  // nothing. The key is left for the caller.
  void KeyDown(platform::TKeyCode& key, platform::TShiftState shift) override;
  // Any button goes on to the game selection.
  void MouseDown(platform::TMouseButton button, platform::TShiftState shift, int32_t x,
                 int32_t y) override;
};
