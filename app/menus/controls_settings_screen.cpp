// The controls settings screen and its key-binding rows.
#include "app/menus/controls_settings_screen.h"

#include <algorithm>

#include "app/resources/base_pictures.h"
#include "app/resources/language_strings.h"
#include "app/resources/screen_drawing.h"
#include "app/resources/settings.h"

using platform::TKeyCode;
using platform::TShiftState;

// ------------------------------------------------------------------- row

TKeyBindingRow::TKeyBindingRow(TMenuScreen& owner, int32_t x, int32_t y, int32_t width,
                               int32_t height, std::u16string_view captionKey,
                               TNotifyEvent onStartCapture)
    : TMenuWidget(owner, x, y, width, height),
      OnStartCapture(std::move(onStartCapture)),
      captionKey_(captionKey) {}

// Unchanged values return early, so CancelCapture, which runs over all the rows, marks dirty just
// those that were waiting.
void TKeyBindingRow::SetWaiting(bool waiting) {
  if (waiting == waiting_) return;
  waiting_ = waiting;
  MarkDirty();
}

void TKeyBindingRow::SetShortCut(platform::TShortCut shortCut) {
  if (shortCut == shortCutValue_) return;
  shortCutValue_ = shortCut;
  MarkDirty();
}

// The reference carries a running maximum from row to row. With captions 40, 70 and 50 pixels
// wide, a first pass starting at 0 leaves columns of 40, 70 and 70, and a second pass starting at
// 70 makes them all 70.
void TKeyBindingRow::UpdateValueColumn(int32_t& width) {
  width = std::max(width, Manager().Metrics().GlyphTextWidth(GetString(captionKey_)));
  if (width == valueColumn_) return;
  valueColumn_ = width;
  MarkDirty();
}

void TKeyBindingRow::Draw(TScreenPainter& painter) {
  const TLogicalScale scale = painter.Scale();
  // The sum is taken in 64 bits and clamped afterwards, so a huge scaled position can't overflow.
  // The scaled left edge and the column are both back-buffer pixels.
  const int32_t column =
      TLogicalScale::Clamp32(int64_t{scale.ScaleLogicalX(Left())} + valueColumn_);
  const int32_t y = scale.ScaleLogicalY(Top());
  // A waiting row stays highlighted after the focus has moved on, so the user can still see which
  // row takes the next key.
  const bool highlight = IsFocused() || waiting_;
  const std::u16string value =
      waiting_ ? std::u16string(kWaitingMark) : platform::ShortCutToText(shortCutValue_);
  // Caption and value share one x position: the caption ends there and the value begins there.
  painter.DrawFontTextRight(column, y, GetString(captionKey_), highlight);
  painter.DrawFontText(column, y, value, highlight);
}

// The handler must run before the row starts to wait. The screen's handler is CancelCapture, which
// stops all rows including this one, so the reverse order would end the capture at once.
void TKeyBindingRow::StartCapture() {
  if (OnStartCapture) {
    // Calling a copy keeps the running function alive even if the handler replaces OnStartCapture.
    TNotifyEvent handler = OnStartCapture;
    handler(*this);
  }
  SetWaiting(true);
}

void TKeyBindingRow::KeyDown(TKeyCode& key, TShiftState shift) {
  if (!waiting_) {
    if (key == platform::kKeyEnter) StartCapture();
    return;
  }
  const TKeyCode code = platform::EventKeyCode(key);
  // Esc ends the capture and keeps the old shortcut. Shift, Ctrl or Alt alone changes nothing: for
  // Ctrl+G the Ctrl press leaves the row waiting, and the G press then arrives with Ctrl in the
  // shift state.
  if (code == platform::kKeyEsc) {
    SetWaiting(false);
  } else if (code != platform::kKeyShift && code != platform::kKeyCtrl &&
             code != platform::kKeyAlt) {
    // A key without a name of ours could not be shown, saved or read back:
    // the row goes on waiting for one that can.
    const platform::TShortCut shortCut = platform::ShortCut(code, shift);
    if (shortCut != 0 && !platform::ShortCutToText(shortCut).empty()) {
      SetShortCut(shortCut);
      SetWaiting(false);
    }
  }
  // A waiting row uses up whatever key it gets, rejected ones too, so a key pressed for capture
  // has no second effect in the caller.
  key = 0;
}

void TKeyBindingRow::MouseDown(platform::TMouseButton button, TShiftState shift, int32_t x,
                               int32_t y) {
  TMenuWidget::MouseDown(button, shift, x, y);
  if (Visible() && HitTest(x, y)) StartCapture();
}

// ---------------------------------------------------------------- screen

namespace {

struct TKeyRowSpec {
  std::u16string_view CaptionKey;
  // A pointer to member, which lets Show, ShortCutsChanged and Apply run the same loop over the
  // table.
  platform::TShortCut TSettings::*Setting;
};

// The position here is the row index and the place on the screen. A missing entry would still
// compile but leave a null member pointer, which the loops would then dereference.
constexpr TKeyRowSpec kKeyRows[kKeyRowCount] = {
    {u"SGameA", &TSettings::GameAShortCut},
    {u"SGameB", &TSettings::GameBShortCut},
    {u"STime", &TSettings::TimeShortCut},
    {u"SAlarm", &TSettings::AlarmShortCut},
    {u"SReset", &TSettings::ResetShortCut},
    {u"SLeft", &TSettings::LeftShortCut},
    {u"SRight", &TSettings::RightShortCut},
    {u"SUpLeft", &TSettings::UpLeftShortCut},
    {u"SUpRight", &TSettings::UpRightShortCut},
    {u"SDownLeft", &TSettings::DownLeftShortCut},
    {u"SDownRight", &TSettings::DownRightShortCut},
};

}  // namespace

TControlsSettingsScreen::TControlsSettingsScreen(TMenuHost& manager,
                                                 TSettingsEnvironment& environment)
    : TSettingsScreen(manager, environment) {
  ControlsTab().SetVisible(false);
  const int32_t gh = GlyphHeight();
  // Rows stack downwards from y 88: with a glyph height of 24 the last one, index 10, starts at
  // 328.
  for (int i = 0; i < kKeyRowCount; ++i) {
    keyRows_[static_cast<size_t>(i)] = &CreateItem<TKeyBindingRow>(
        192, 88 + i * gh, 448, gh, kKeyRows[i].CaptionKey, [this](TMenuWidget&) { CancelCapture(); });
  }
}

// Reloading from the settings drops edits that were not accepted. Without settings the rows keep
// the shortcuts they had.
void TControlsSettingsScreen::Show() {
  TSettingsScreen::Show();
  CancelCapture();
  const TSettings* settings = AppSettings();
  if (settings == nullptr) return;
  for (int i = 0; i < kKeyRowCount; ++i) KeyRow(i).SetShortCut(settings->*kKeyRows[i].Setting);
}

void TControlsSettingsScreen::CancelCapture() {
  for (TKeyBindingRow* row : keyRows_) row->SetWaiting(false);
}

bool TControlsSettingsScreen::ShortCutsChanged() const {
  const TSettings* settings = AppSettings();
  if (settings == nullptr) return false;
  for (int i = 0; i < kKeyRowCount; ++i) {
    if (KeyRow(i).ShortCutValue() != settings->*kKeyRows[i].Setting) return true;
  }
  return false;
}

// Esc is handed to the waiting row directly because the focus may by now be on another widget.
void TControlsSettingsScreen::KeyDown(TKeyCode& key, TShiftState shift) {
  // Esc while a row waits ends that capture only; leaving the screen would
  // drop every key captured so far.
  if (key == platform::kKeyEsc) {
    for (TKeyBindingRow* row : keyRows_) {
      if (row->Waiting()) {
        row->KeyDown(key, shift);
        return;
      }
    }
  }
  // Keys taken as focus moves stop here, before the base class sees them, so a waiting row doesn't
  // capture them.
  if (MoveFocusByKey(key)) return;
  TSettingsScreen::KeyDown(key, shift);
}

void TControlsSettingsScreen::Paint(TScreenPainter& painter) {
  // Visibility is worked out anew at each paint and has to be set before the frame is painted.
  // After Apply the rows equal the settings, so the next paint hides the button.
  AcceptButton().SetVisible(ShortCutsChanged());
  // Twice, so that every row ends with the widest caption of all.
  int32_t w = 0;
  for (TKeyBindingRow* row : keyRows_) row->UpdateValueColumn(w);
  for (TKeyBindingRow* row : keyRows_) row->UpdateValueColumn(w);
  PaintSettingsFrame(painter);
  painter.DrawScreenSprite(16, 192, ButtonControls1Sprite);
}

void TControlsSettingsScreen::Apply() {
  TSettings* settings = AppSettings();
  if (settings == nullptr) return;
  for (int i = 0; i < kKeyRowCount; ++i) settings->*kKeyRows[i].Setting = KeyRow(i).ShortCutValue();
}
