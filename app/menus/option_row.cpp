// Option rows: caption right-aligned to the value column, value after it.
#include "app/menus/option_row.h"

#include "app/resources/screen_drawing.h"

void TOptionRow::SetTexts(int32_t valueColumn, std::u16string_view caption,
                          std::u16string_view valueText) {
  // All three values are compared before any is stored, so an unchanged call leaves the dirty flag
  // alone and copies no text.
  if (valueColumn == valueColumn_ && caption == caption_ && valueText == valueText_) return;
  valueColumn_ = valueColumn;
  caption_ = caption;
  valueText_ = valueText;
  MarkDirty();
}

void TOptionRow::Draw(TScreenPainter& painter) {
  const TLogicalScale scale = painter.Scale();
  const int32_t x = scale.ScaleLogicalX(Left());
  const int32_t y = scale.ScaleLogicalY(Top());
  // The sum is made in 64 bits and clamped, so a large column cannot overflow the coordinate.
  const int32_t column = TLogicalScale::Clamp32(int64_t{x} + valueColumn_);
  const bool focused = IsFocused();
  painter.DrawFontTextRight(column, y, painter.EllipsisText(caption_, valueColumn_), focused);
  painter.DrawFontText(column, y, valueText_, focused);
}

void TOptionRow::KeyDown(platform::TKeyCode& key, platform::TShiftState /*shift*/) {
  if (key != platform::kKeySpace && key != platform::kKeyLeft && key != platform::kKeyRight) return;
  Manager().ClickSoundHook();
  // Only Space, Left and Right get here, so anything but Left means forward.
  Change(key != platform::kKeyLeft);
}

void TOptionRow::Click() {
  // The base class plays the click sound and runs OnClick; its update bracket has closed again
  // before Change runs.
  TMenuWidget::Click();
  Change(true);
}

void TOptionRow::DoubleClick() {
  TMenuWidget::DoubleClick();
  Change(true);
}

void TOptionRow::Change(bool forward) {
  if (!OnChange) return;
  // Running a local copy lets the handler replace OnChange without destroying the function object
  // that is executing.
  TOptionChangeEvent handler = OnChange;
  handler(*this, forward);
}
