#include "tests/app/menus/menu_test_support.h"

#include <algorithm>

void TFakeHost::RemoveScreen(TMenuScreen& screen) {
  Screens.erase(std::remove(Screens.begin(), Screens.end(), &screen), Screens.end());
}

// Clipped as the manager clips, so the tests see what would be copied.
void TFakeHost::AddDirtyRect(const TRect& rect) {
  if (rect.Left >= width_ || rect.Top >= height_ || rect.Right <= 0 || rect.Bottom <= 0) return;
  TRect r = rect;
  r.Left = std::max(r.Left, 0);
  r.Top = std::max(r.Top, 0);
  r.Right = std::min(r.Right, width_);
  r.Bottom = std::min(r.Bottom, height_);
  if (r.Left >= r.Right || r.Top >= r.Bottom) return;
  DirtyRects.push_back(r);
}

void TFakeHost::InvalidateAll() { DirtyRects = {TRect{0, 0, width_, height_}}; }

void TRecordingItem::Draw(TScreenPainter& /*painter*/) { Log("Draw"); }

void TRecordingItem::KeyDown(platform::TKeyCode& key, platform::TShiftState /*shift*/) {
  Log("KeyDown " + std::to_string(key));
}

void TRecordingItem::MouseDown(platform::TMouseButton button, platform::TShiftState shift,
                               int32_t x, int32_t y) {
  Log("MouseDown");
  TMenuWidget::MouseDown(button, shift, x, y);
}

void TRecordingItem::MouseMove(platform::TShiftState /*shift*/, int32_t /*x*/, int32_t /*y*/) {
  Log("MouseMove");
}

void TRecordingItem::FocusEnter() {
  Log("FocusEnter");
  TMenuWidget::FocusEnter();
}

void TRecordingItem::FocusExit() {
  Log("FocusExit");
  TMenuWidget::FocusExit();
}

void TRecordingItem::Click() {
  Log("Click");
  TMenuWidget::Click();
}

void TRecordingItem::DoubleClick() {
  Log("DoubleClick");
  TMenuWidget::DoubleClick();
}

std::string FocusedName(const TMenuScreen& screen) {
  const auto* item = dynamic_cast<const TRecordingItem*>(screen.Focused());
  return item != nullptr ? item->Name() : "none";
}
