// Push buttons of two pictures.
#include "app/menus/bitmap_button.h"

#include <utility>

#include "app/resources/screen_drawing.h"

TBitmapButton::TBitmapButton(TMenuScreen& owner, int32_t x, int32_t y, int32_t width,
                             int32_t height, const int32_t& normalSprite,
                             const int32_t& focusedSprite, TNotifyEvent onClick)
    : TMenuWidget(owner, x, y, width, height),
      normalSprite_(&normalSprite),
      focusedSprite_(&focusedSprite) {
  OnClick = std::move(onClick);
}

void TBitmapButton::Draw(TScreenPainter& painter) {
  painter.DrawScreenSprite(Left(), Top(), IsFocused() ? *focusedSprite_ : *normalSprite_);
}

void TBitmapButton::KeyDown(platform::TKeyCode& key, platform::TShiftState shift) {
  TMenuWidget::KeyDown(key, shift);
  if (key == platform::kKeySpace || key == platform::kKeyEnter) {
    Click();
    // The key is the caller's, so clearing it is safe even when the click
    // freed this button.
    key = 0;
  }
}
