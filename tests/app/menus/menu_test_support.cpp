/*
 * Implements the test doubles so that their results can be worked out by hand. The host keeps a
 * clipped list of dirty rectangles, and the recording item logs a call before passing it on to the
 * base widget, where it passes it on at all. The paint fixture fills its pictures with pixels that
 * encode their own position, so a test can tell from the back buffer where each pixel came from.
 */
#include "tests/app/menus/menu_test_support.h"

#include <algorithm>

void TFakeHost::RemoveScreen(TMenuScreen& screen) {
  Screens.erase(std::remove(Screens.begin(), Screens.end(), &screen), Screens.end());
}

// Clipped as the manager clips, so the tests see what would be copied.
void TFakeHost::AddDirtyRect(const TRect& rect) {
  // Right and bottom are exclusive, so a rectangle that merely touches the buffer's edge is
  // outside. In a 640 x 480 buffer {600, 400, 700, 500} is kept as {600, 400, 640, 480}.
  if (rect.Left >= width_ || rect.Top >= height_ || rect.Right <= 0 || rect.Bottom <= 0) return;
  TRect r = rect;
  r.Left = std::max(r.Left, 0);
  r.Top = std::max(r.Top, 0);
  r.Right = std::min(r.Right, width_);
  r.Bottom = std::min(r.Bottom, height_);
  // Catches rectangles that are empty or reversed although they lie within the buffer.
  if (r.Left >= r.Right || r.Top >= r.Bottom) return;
  DirtyRects.push_back(r);
}

void TFakeHost::InvalidateAll() {
  // Replaces the list, since the full rectangle covers whatever was in it.
  DirtyRects = {TRect{0, 0, width_, height_}};
}

void TRecordingItem::Draw(TScreenPainter& /*painter*/) {
  Log("Draw");
}

void TRecordingItem::KeyDown(platform::TKeyCode& key, platform::TShiftState /*shift*/) {
  Log("KeyDown " + std::to_string(key));
}

void TRecordingItem::MouseDown(platform::TMouseButton button, platform::TShiftState shift,
                               int32_t x, int32_t y) {
  Log("MouseDown");
  // The base decides whether the press hits and then calls Click or DoubleClick, so those entries
  // follow MouseDown in the log.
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
  // Logged first, so the entry is there even if the handler run by the base throws.
  TMenuWidget::Click();
}

void TRecordingItem::DoubleClick() {
  Log("DoubleClick");
  TMenuWidget::DoubleClick();
}

std::string FocusedName(const TMenuScreen& screen) {
  // The cast gives null both for no focus and for a widget of another type, so either one reads as
  // "none".
  const auto* item = dynamic_cast<const TRecordingItem*>(screen.Focused());
  return item != nullptr ? item->Name() : "none";
}

namespace {

void PaintFontPicture(TSprite& sprite, uint32_t base) {
  SetBitmapFormat(*sprite.Bitmap, 10, 4, 32);
  for (int32_t y = 0; y < 4; ++y) {
    for (int32_t x = 0; x < 10; ++x) {
      // Column 3 of row 2 in the first font picture holds 0x100203.
      sprite.Bitmap->Row(y)[x] = base | static_cast<uint32_t>(y) << 8 | static_cast<uint32_t>(x);
    }
  }
}

}  // namespace

TPaintFixture::TPaintFixture() {
  // Logical cells: A at 0-19, B 20-49, C 50-69, blank 70-79, ellipsis 80-99
  // of a 100 x 40 picture.
  Host.Font.Header = TFontInfoHeader{100, 40, 40};
  Host.Font.FontGlyphs = {{u' ', 70, 0, 10},
                          {u'A', 0, 0, 20},
                          {u'B', 20, 0, 30},
                          {u'C', 50, 0, 20},
                          {kEllipsis, 80, 0, 20}};
  SetBitmapFormat(BackBuffer, 64, 48, 32);
  for (int32_t y = 0; y < 48; ++y) {
    for (int32_t x = 0; x < 64; ++x) BackBuffer.Row(y)[x] = kBackground;
  }
  Dirty = {TRect{0, 0, 64, 48}};
  // The order matters: these two sprites must get indexes 0 and 1, which the font slots name, and
  // AddSolid continues from 2.
  PaintFontPicture(MenuLayer.Sprites.AddSprite(), kFont0Base);
  PaintFontPicture(MenuLayer.Sprites.AddSprite(), kFont1Base);
  Painter = std::make_unique<TScreenPainter>(BackBuffer, Dirty, MenuLayer, OtherLayer, OtherLayer,
                                             Host.Font, Font0Slot, Font1Slot);
}

int32_t TPaintFixture::AddSolid(int32_t width, int32_t height, uint32_t pixel) {
  TSprite& sprite = MenuLayer.Sprites.AddSprite();
  SetBitmapFormat(*sprite.Bitmap, width, height, 32);
  for (int32_t y = 0; y < height; ++y) {
    for (int32_t x = 0; x < width; ++x) sprite.Bitmap->Row(y)[x] = pixel;
  }
  return sprite.Index;
}

std::vector<uint32_t> TPaintFixture::Run(int32_t x, int32_t y, int32_t count) const {
  std::vector<uint32_t> run;
  // Nothing is checked against the buffer, so x + count must not exceed its width of 64.
  for (int32_t i = 0; i < count; ++i) run.push_back(At(x + i, y));
  return run;
}
