// A row of a translated caption and a value that the player steps with the
// keys or the mouse. All captions of a screen end in one column, where the
// values begin.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "app/menus/menu_screen.h"

class TOptionRow : public TMenuWidget {
 public:
  // forward is True for the next value, False for the previous one.
  using TOptionChangeEvent = std::function<void(TMenuWidget& sender, bool forward)>;

  using TMenuWidget::TMenuWidget;

  const std::u16string& Caption() const { return caption_; }
  const std::u16string& ValueText() const { return valueText_; }
  // Back-buffer pixels from the row's scaled left edge to where the caption
  // ends and the value begins.
  int32_t ValueColumn() const { return valueColumn_; }

  // Marks the row dirty only when something changed, so screens may call it
  // on every frame.
  void SetTexts(int32_t valueColumn, std::u16string_view caption, std::u16string_view valueText);

  void Draw(TScreenPainter& painter) override;
  // Space and Right step forward, Left backward; the key is not used up.
  void KeyDown(platform::TKeyCode& key, platform::TShiftState shift) override;
  // A click, and each press of a double click, steps forward.
  void Click() override;
  void DoubleClick() override;

  TOptionChangeEvent OnChange;

 private:
  void Change(bool forward);

  std::u16string caption_;
  std::u16string valueText_;
  int32_t valueColumn_ = 0;
};
