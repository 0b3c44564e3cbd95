// A stand-in menu manager and a recording item for the menu tests.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "app/menus/menu_screen.h"
#include "app/resources/bitmap_font.h"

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
