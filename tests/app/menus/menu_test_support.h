// A stand-in menu manager, a recording item and a walk through a scrolled
// text for the menu tests.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "app/menus/menu_screen.h"
#include "app/resources/bitmap_font.h"
#include "app/resources/screen_drawing.h"
#include "app/resources/sprites.h"

// Implements the manager's side with a back buffer of a chosen size, a
// dirty list, the update bracket and sound hooks that count what would be
// heard (a hook is silent while a bracket is open, as the manager's are).
class TFakeHost : public TMenuHost {
 public:
  TFakeHost(int32_t width = 640, int32_t height = 480) : width_(width), height_(height) {}

  void SetBackBufferSize(int32_t width, int32_t height) {
    width_ = width;
    height_ = height;
  }

  void AddScreen(TMenuScreen& screen) override { Screens.push_back(&screen); }
  void RemoveScreen(TMenuScreen& screen) override;
  TLogicalScale Scale() const override { return TLogicalScale(width_, height_); }
  TFontMetrics Metrics() const override { return TFontMetrics(Font, Scale()); }
  void AddDirtyRect(const TRect& rect) override;
  void InvalidateAll() override;
  void BeginUpdate() override { ++UpdateLock; }
  void EndUpdate() override { --UpdateLock; }
  void ClickSoundHook() override {
    if (UpdateLock == 0) ++ClickSounds;
  }
  void FocusSoundHook() override {
    if (UpdateLock == 0) ++FocusSounds;
  }
  bool HasDisplay() const override { return Display; }
  platform::TPoint PointerPosition() const override { return Pointer; }
  TScreenId CurrentScreenId() const override { return Current; }
  void ShowScreen(TScreenId id) override { Current = id; }
  void ShowMenu() override {}
  void QuitApplication() override {}

  std::vector<TMenuScreen*> Screens;
  std::vector<TRect> DirtyRects;
  int32_t UpdateLock = 0;
  int32_t ClickSounds = 0;
  int32_t FocusSounds = 0;
  bool Display = true;
  platform::TPoint Pointer{-100, -100};
  TScreenId Current = TScreenId::Title;
  TFontInfo Font;

 private:
  int32_t width_;
  int32_t height_;
};

// A screen with nothing of its own.
class TTestScreen : public TMenuPage {
 public:
  using TMenuPage::TMenuPage;
};

// An item that writes every call it gets into a shared log, as
// "name:Call".
class TRecordingItem : public TMenuWidget {
 public:
  TRecordingItem(TMenuScreen& owner, int32_t x, int32_t y, int32_t width, int32_t height,
                 std::string name, std::vector<std::string>& log)
      : TMenuWidget(owner, x, y, width, height), name_(std::move(name)), log_(log) {}

  const std::string& Name() const { return name_; }

  void Draw(TScreenPainter& painter) override;
  void KeyDown(platform::TKeyCode& key, platform::TShiftState shift) override;
  void MouseDown(platform::TMouseButton button, platform::TShiftState shift, int32_t x,
                 int32_t y) override;
  void MouseMove(platform::TShiftState shift, int32_t x, int32_t y) override;
  void FocusEnter() override;
  void FocusExit() override;
  void Click() override;
  void DoubleClick() override;

 private:
  void Log(const std::string& call) { log_.push_back(name_ + ":" + call); }

  std::string name_;
  std::vector<std::string>& log_;
};

// The name of the focused recording item, or "none".
std::string FocusedName(const TMenuScreen& screen);

// A small back buffer with a painter over it, everything dirty, and a menu
// layer whose sprites tell by their pixels where each pixel came from.
struct TPaintFixture {
  static constexpr uint32_t kBackground = 0xEEEEEE;
  // Font pictures: base | y << 8 | x of the font picture.
  static constexpr uint32_t kFont0Base = 0x100000;
  static constexpr uint32_t kFont1Base = 0x200000;
  // Sprite indexes in the menu layer.
  static constexpr int32_t kFont0 = 0;
  static constexpr int32_t kFont1 = 1;
  static constexpr int32_t kFirstSolid = 2;

  // A back buffer of 64 x 48, a tenth of the design size, and a font whose
  // glyphs have whole pixels there: A 2 wide, B 3, C 2, blank 1, ellipsis 2,
  // all 4 high.
  TPaintFixture();
  // Appends a solid sprite; returns its index.
  int32_t AddSolid(int32_t width, int32_t height, uint32_t pixel);
  uint32_t At(int32_t x, int32_t y) const { return BackBuffer.Row(y)[x]; }
  // The pixels of row y from x to x + count - 1.
  std::vector<uint32_t> Run(int32_t x, int32_t y, int32_t count) const;
  // What a glyph column of a font picture holds at glyph row 0.
  static uint32_t Glyph(uint32_t base, int32_t column) {
    return base | static_cast<uint32_t>(column);
  }

  TFakeHost Host{64, 48};
  TSpriteBitmap BackBuffer;
  std::vector<TRect> Dirty;
  TSpriteLayer MenuLayer;
  TSpriteLayer OtherLayer;
  int32_t Font0Slot = kFont0;
  int32_t Font1Slot = kFont1;
  std::unique_ptr<TScreenPainter> Painter;
};

// One step of a walk through a scrolled text: a key, or the wheel when the
// key is 0, and the first line shown after it.
struct TScrollStep {
  const char* What;
  platform::TKeyCode Key;
  platform::TShiftState Shift;
  int32_t Wheel;
  int32_t FirstLine;
};

// Takes the steps in order on a screen that tells its FirstLine.
template <typename TScreen>
void WalkScrollSteps(TScreen& screen, std::span<const TScrollStep> steps) {
  for (const TScrollStep& s : steps) {
    SCOPED_TRACE(s.What);
    if (s.Key != 0) {
      platform::TKeyCode key = s.Key;
      screen.KeyDown(key, s.Shift);
    } else {
      screen.MouseWheel(s.Wheel);
    }
    EXPECT_EQ(screen.FirstLine(), s.FirstLine);
  }
}
