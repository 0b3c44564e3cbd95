// The title screen.
#include "app/menus/title_screen.h"

#include "app/resources/base_pictures.h"
#include "app/resources/screen_drawing.h"

// Clearing first keeps the previous page from showing wherever the picture does not reach.
void TTitleScreen::Paint(TScreenPainter& painter) {
  painter.ClearBackBuffer(0);
  painter.DrawScreenSprite(-1, -1, IntroSprite);
}

void TTitleScreen::KeyDown(platform::TKeyCode& key, platform::TShiftState /*shift*/) {
  if (key == platform::kKeySpace || key == platform::kKeyEnter || key == platform::kKeyEsc) {
    Manager().ShowMenu();
  }
}

// Acts on the press, wherever the pointer is, and does not pass the press on to the base class.
void TTitleScreen::MouseDown(platform::TMouseButton /*button*/, platform::TShiftState /*shift*/,
                             int32_t /*x*/, int32_t /*y*/) {
  Manager().ShowMenu();
}
