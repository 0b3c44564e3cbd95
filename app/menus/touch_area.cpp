// The device buttons of the play screen.
#include "app/menus/touch_area.h"

#include "app/menus/play_screen.h"
#include "app/resources/screen_drawing.h"

TTouchArea::TTouchArea(TMenuScreen& owner, TPlayScreen& play, const TRect& rect, int32_t areaId)
    : TMenuWidget(owner, rect.Left, rect.Top,
                  TLogicalScale::Clamp32(int64_t{rect.Right} - rect.Left),
                  TLogicalScale::Clamp32(int64_t{rect.Bottom} - rect.Top)),
      AreaId(areaId),
      KeyBit(static_cast<uint8_t>(areaId - 1)),
      play_(play) {
  SetTabStop(false);
}

int32_t TTouchArea::PressedSprite() const {
  const TGameSession* session = play_.GameSession();
  return session != nullptr ? session->PressedSprite : -1;
}

TGameKeys TTouchArea::KeyMask() const {
  // Ids 0 and above 32 name no bit of the mask. The Id decides, not the
  // byte KeyBit: Id 257 would wrap to bit 0.
  return AreaId >= 1 && AreaId <= 32 ? TGameKeys{1} << KeyBit : 0;
}

bool TTouchArea::HeldByKeys() const {
  return ((play_.KeyboardKeys | play_.AutoplayKeys) & KeyMask()) != 0;
}

void TTouchArea::Draw(TScreenPainter& painter) {
  if (!IsFocused() && !HeldByKeys()) return;
  const TGameSession* session = play_.GameSession();
  if (session == nullptr) return;
  // The pressed-buttons picture has the device picture's size and place,
  // so the part under the area shows this button pressed.
  const TRect dest = ScaledRect();
  const TPictureFit fit = FitPictureToBuffer(FitGamePicture(*session, Manager()),
                                             painter.BackBufferWidth(), painter.BackBufferHeight());
  const TRect source{TLogicalScale::Clamp32(int64_t{dest.Left} - fit.X),
                     TLogicalScale::Clamp32(int64_t{dest.Top} - fit.Y),
                     TLogicalScale::Clamp32(int64_t{dest.Right} - fit.X),
                     TLogicalScale::Clamp32(int64_t{dest.Bottom} - fit.Y)};
  painter.CopyBackgroundSpriteRect(dest, source, PressedSprite());
}

void TTouchArea::MouseDown(platform::TMouseButton button, platform::TShiftState shift, int32_t x,
                           int32_t y) {
  TMenuWidget::MouseDown(button, shift, x, y);
  if (IsFocused()) play_.TouchKeys |= KeyMask();
}

void TTouchArea::MouseUp(platform::TMouseButton /*button*/, platform::TShiftState /*shift*/,
                         int32_t /*x*/, int32_t /*y*/) {
  if (IsFocused()) play_.TouchKeys &= ~KeyMask();
}

void TTouchArea::MouseMove(platform::TShiftState /*shift*/, int32_t x, int32_t y) {
  if (!Visible()) return;
  if (HitTest(x, y)) {
    Owner().SetFocus(this);
  } else if (IsFocused()) {
    Owner().SetFocus(nullptr);
  }
  if (!IsFocused()) play_.TouchKeys &= ~KeyMask();
}

void TTouchArea::FlushDirty() {
  const bool held = HeldByKeys();
  if (held != ShownPressed) {
    ShownPressed = held;
    MarkDirty();
  }
  TMenuWidget::FlushDirty();
}
