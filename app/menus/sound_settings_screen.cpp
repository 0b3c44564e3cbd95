// The sound settings screen and its volume slider.
#include "app/menus/sound_settings_screen.h"

#include <algorithm>

#include "app/resources/base_pictures.h"
#include "app/resources/language_strings.h"
#include "app/resources/screen_drawing.h"
#include "app/resources/settings.h"

// ---------------------------------------------------------------- slider

TVolumeSlider::TVolumeSlider(TMenuScreen& owner, int32_t x, int32_t y, int32_t width,
                             int32_t height, const TSettingsEnvironment& environment)
    : TMenuWidget(owner, x, y, width, height), environment_(environment) {}

// Callers may pass values past either end: Page Down at 95 asks for 105 and gets 100. A value
// equal to the present one returns early, without a repaint or a notification.
void TVolumeSlider::SetValue(int32_t value) {
  value = std::clamp(value, 0, 100);
  if (value == value_) return;
  MarkDirty();
  // Stored before the handler runs, because the handler reads it back through Value().
  value_ = value;
  if (OnValueChange) {
    // The handler runs from a copy, so it may replace OnValueChange without destroying the
    // function being executed.
    TNotifyEvent handler = OnValueChange;
    handler(*this);
  }
}

// The one source of positions for drawing, hit values and dirty rectangles, in back-buffer pixels.
// With a buffer 640 wide, a picture of 400, a thumb of 20 and margins that scale to 16 and 8, the
// picture starts at 640 - 400 - 16 = 224 and Travel is 400 - 16 - 20 = 364.
TVolumeSlider::TGeometry TVolumeSlider::SliderGeometry() const {
  TGeometry g;
  int32_t sw = 0;
  int32_t sh = 0;
  environment_.MenuSpriteSize(SliderSprite, sw, sh);
  environment_.MenuSpriteSize(SliderThumb0Sprite, g.ThumbWidth, g.ThumbHeight);
  const TMenuHost& host = Manager();
  const int32_t left = TLogicalScale::Clamp32(int64_t{host.Scale().BackBufferWidth()} - sw -
                                              host.ScaleLogicalX(16));
  const int32_t top = host.ScaleLogicalY(Top());
  g.Picture = TRect{left, top, TLogicalScale::Clamp32(int64_t{left} + sw),
                    TLogicalScale::Clamp32(int64_t{top} + sh)};
  g.Margin = host.ScaleLogicalX(8);
  g.Travel = int64_t{sw} - 2 * int64_t{g.Margin} - g.ThumbWidth;
  return g;
}

// The inverse of the thumb position in Draw. With picture left 224, margin 8, thumb 20 and Travel
// 364, column 424 gives offset 182 and so value 50.
int32_t TVolumeSlider::ValueAt(int32_t x) const {
  const TGeometry g = SliderGeometry();
  // A back buffer too small for the thumb to travel has only the value 0.
  if (g.Travel <= 0) return 0;
  const int64_t offset = int64_t{x} - g.ThumbWidth / 2 - g.Picture.Left - g.Margin;
  // Columns beyond the track give at least -1 and at most 101, which SetValue then clamps; the
  // limit is applied before the narrowing to 32 bits.
  return static_cast<int32_t>(std::clamp<int64_t>(offset * 100 / g.Travel, -1, 101));
}

void TVolumeSlider::Draw(TScreenPainter& painter) {
  const TGeometry g = SliderGeometry();
  painter.DrawMenuSpriteAt(g.Picture.Left, g.Picture.Top, SliderSprite);
  // A negative travel counts as 0, so the thumb rests at the margin instead of moving left as the
  // value grows.
  const int64_t travel = std::max<int64_t>(g.Travel, 0);
  const int64_t x = int64_t{g.Picture.Left} + g.Margin + travel * value_ / 100;
  const int64_t y =
      int64_t{g.Picture.Top} + (int64_t{g.Picture.Bottom} - g.Picture.Top - g.ThumbHeight) / 2;
  painter.DrawMenuSpriteAt(TLogicalScale::Clamp32(x), TLogicalScale::Clamp32(y),
                           IsFocused() ? SliderThumb1Sprite : SliderThumb0Sprite);
}

// Page Up lowers and Page Down raises the value, in line with Left and Right. Up and Down do not
// get here through the sound screen, which uses them to move the focus.
void TVolumeSlider::KeyDown(platform::TKeyCode& key, platform::TShiftState shift) {
  switch (key) {
    case platform::kKeyLeft:
      SetValue(value_ - 1);
      break;
    case platform::kKeyRight:
      SetValue(value_ + 1);
      break;
    case platform::kKeyPageUp:
      SetValue(value_ - 10);
      break;
    case platform::kKeyPageDown:
      SetValue(value_ + 10);
      break;
    case platform::kKeyHome:
      SetValue(0);
      break;
    case platform::kKeyEnd:
      SetValue(100);
      break;
    default:
      TMenuWidget::KeyDown(key, shift);
      break;
  }
}

void TVolumeSlider::MouseDown(platform::TMouseButton button, platform::TShiftState shift,
                              int32_t x, int32_t y) {
  TMenuWidget::MouseDown(button, shift, x, y);
  // A drag can start only inside the item; once started, moves are followed without a hit test.
  if (!Visible() || !HitTest(x, y)) return;
  SetValue(ValueAt(x));
  dragging_ = true;
}

// Any button released at any place ends the drag.
void TVolumeSlider::MouseUp(platform::TMouseButton /*button*/, platform::TShiftState /*shift*/,
                            int32_t /*x*/, int32_t /*y*/) {
  dragging_ = false;
}

void TVolumeSlider::MouseMove(platform::TShiftState /*shift*/, int32_t x, int32_t /*y*/) {
  if (dragging_) SetValue(ValueAt(x));
}

// The picture and the thumb's whole track are added to the item's own
// rectangle: either may reach past it when the glyph height is small.
void TVolumeSlider::FlushDirty() {
  if (!Dirty()) return;
  // Taken from the current geometry with the same thumb formula as Draw; the two must stay in
  // step. A thumb of 30 on a picture of 20 starts 5 pixels above the picture, which is why its top
  // and bottom are joined in as well.
  const TGeometry g = SliderGeometry();
  TRect r = ScaledRect();
  const int32_t thumbTop = TLogicalScale::Clamp32(
      int64_t{g.Picture.Top} + (int64_t{g.Picture.Bottom} - g.Picture.Top - g.ThumbHeight) / 2);
  const int32_t thumbBottom = TLogicalScale::Clamp32(int64_t{thumbTop} + g.ThumbHeight);
  r.Left = std::min(r.Left, g.Picture.Left);
  r.Right = std::max(r.Right, g.Picture.Right);
  r.Top = std::min({r.Top, g.Picture.Top, thumbTop});
  r.Bottom = std::max({r.Bottom, g.Picture.Bottom, thumbBottom});
  const TRect own = ScaledRect();
  TMenuWidget::FlushDirty();
  // The larger rectangle is added only if it differs from the item's own.
  if (r.Left != own.Left || r.Top != own.Top || r.Right != own.Right || r.Bottom != own.Bottom) {
    Manager().AddDirtyRect(r);
  }
}

// ---------------------------------------------------------------- screen

TSoundSettingsScreen::TSoundSettingsScreen(TMenuHost& manager, TSettingsEnvironment& environment)
    : TSettingsScreen(manager, environment),
      volumeSlider_(CreateItem<TVolumeSlider>(192, 152, 448, GlyphHeight(), environment)),
      soundInGameRow_(CreateItem<TOptionRow>(192, 152 + 2 * GlyphHeight(), 448, GlyphHeight())),
      soundInMenuRow_(CreateItem<TOptionRow>(192, 152 + 3 * GlyphHeight(), 448, GlyphHeight())),
      volumeRowRect_{192, 152, 640, 152 + GlyphHeight()} {
  // The tab of the open screen is hidden; Paint draws its second picture in the same place.
  SoundTab().SetVisible(false);
  volumeSlider_.OnValueChange = [this](TMenuWidget&) {
    if (TSettings* settings = AppSettings()) settings->SoundVolume = volumeSlider_.Value();
  };
  // The bool is ignored and the stored switch is flipped; Update then takes the row's text from
  // the settings.
  soundInGameRow_.OnChange = [this](TMenuWidget&, bool) {
    Manager().ClickSoundHook();
    if (TSettings* settings = AppSettings()) settings->SoundInGame = !settings->SoundInGame;
  };
  soundInMenuRow_.OnChange = [this](TMenuWidget&, bool) {
    Manager().ClickSoundHook();
    if (TSettings* settings = AppSettings()) settings->SoundInMenu = !settings->SoundInMenu;
  };
}

void TSoundSettingsScreen::Show() {
  TSettingsScreen::Show();
  // Goes through SetValue, so a stored 150 is shown as 100 and, if that changes the slider,
  // written back as 100.
  if (const TSettings* settings = AppSettings()) volumeSlider_.SetValue(settings->SoundVolume);
}

void TSoundSettingsScreen::KeyDown(platform::TKeyCode& key, platform::TShiftState shift) {
  if (MoveFocusByKey(key)) return;
  TSettingsScreen::KeyDown(key, shift);
}

// The slider hears every move, so that a drag goes on wherever the pointer
// goes.
void TSoundSettingsScreen::MouseMove(platform::TShiftState shift, int32_t x, int32_t y) {
  TSettingsScreen::MouseMove(shift, x, y);
  // Pointing at the volume row focuses the slider; this comes after the base call, so that the row
  // has the last word on the focus.
  if (PointInRect(Manager().ScaleRect(volumeRowRect_), x, y)) SetFocus(&volumeSlider_);
  volumeSlider_.MouseMove(shift, x, y);
}

void TSoundSettingsScreen::Paint(TScreenPainter& painter) {
  const int32_t lw = Manager().LogicalWidth();
  // Row, slider width and Accept's visibility are set before PaintSettingsFrame, which paints the
  // items. Accept is hidden because Apply does nothing here.
  volumeRowRect_.Right = lw;
  volumeSlider_.SetWidth(lw - volumeSlider_.Left());
  AcceptButton().SetVisible(false);
  PaintSettingsFrame(painter);
  // Drawn after the frame, whose clearing of the back buffer would wipe it out.
  painter.DrawScreenSprite(16, 128, ButtonSound1Sprite);
  // The volume caption ends at the same column as the captions of the two switch rows.
  const int32_t right = TLogicalScale::Clamp32(
      int64_t{Manager().ScaleLogicalX(volumeRowRect_.Left)} + soundInGameRow_.ValueColumn());
  painter.DrawFontTextRight(right, Manager().ScaleLogicalY(volumeRowRect_.Top),
                            GetString(u"SVolume"), volumeSlider_.IsFocused());
}

void TSoundSettingsScreen::Update() {
  TSettingsScreen::Update();
  const TSettings* settings = AppSettings();
  if (settings == nullptr) return;
  const TFontMetrics metrics = Manager().Metrics();
  // WidestCaption carries the maximum on in w. The volume caption is measured too, although it has
  // no option row, because Paint aligns it by the rows' value column.
  int32_t w = 0;
  for (std::u16string_view key : {u"SSoundInGame", u"SSoundInMenu", u"SVolume"}) {
    metrics.WidestCaption(w, key);
  }
  soundInGameRow_.SetTexts(w, GetString(u"SSoundInGame"), OnOffText(settings->SoundInGame));
  soundInMenuRow_.SetTexts(w, GetString(u"SSoundInMenu"), OnOffText(settings->SoundInMenu));
}
