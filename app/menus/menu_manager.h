// The menu manager: the screens, which one is current, input routing to it,
// the logical 640 x 480 space, the dirty rectangles of the back buffer and
// the drawing of one frame. TMenuManager is the general part;
// TAppMenuManager adds this program's fourteen screens, the sprite layers
// and the segment rectangles.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "app/menus/menu_screen.h"
#include "app/resources/screen_drawing.h"
#include "app/resources/sprites.h"
#include "core/lists/rect.h"
#include "platform/keys.h"
#include "platform/platform.h"

class TDisplayControl;

class TMenuManager : public TMenuHost {
 public:
  TMenuManager() = default;
  ~TMenuManager() override = default;
  TMenuManager(const TMenuManager&) = delete;
  TMenuManager& operator=(const TMenuManager&) = delete;

  // Not owned; none until the main window sets it.
  TDisplayControl* Display = nullptr;
  // The software cursor: its size (the picture loader sets it to the size
  // it chose) and its top-left corner, in back-buffer pixels.
  int32_t CursorWidth = 32;
  int32_t CursorHeight = 32;
  int32_t CursorX = 0;
  int32_t CursorY = 0;

  // The screens in creation order; each adds and removes itself.
  const std::vector<TMenuScreen*>& Screens() const { return screens_; }
  virtual TMenuScreen* CurrentScreen() const = 0;

  // Calls the hook of the same name on every screen in list order; the
  // display's entry then marks the whole window dirty.
  void NotifyPicturesLoaded();
  void NotifyDisplayLeave();
  void NotifyDisplayEnter();

  // Input for the current screen, positions in back-buffer pixels. The
  // key goes as a copy: what the screen does to it stays there. Every press
  // and release is followed by a move with an empty shift state at the same
  // place, and every move takes the software cursor along.
  void RouteKeyDown(platform::TKeyCode key, platform::TShiftState shift);
  void RouteKeyUp(platform::TKeyCode key, platform::TShiftState shift);
  void RouteMouseDown(platform::TMouseButton button, platform::TShiftState shift, int32_t x,
                      int32_t y);
  void RouteMouseUp(platform::TMouseButton button, platform::TShiftState shift, int32_t x,
                    int32_t y);
  void RouteMouseMove(platform::TShiftState shift, int32_t x, int32_t y);
  void RouteMouseWheel(int32_t wheelDelta);

  // 0 x 0 without a display.
  int32_t BackBufferWidth() const;
  int32_t BackBufferHeight() const;

  // The dirty list of this frame, in back-buffer pixels, clipped to it;
  // rectangles are neither merged nor de-duplicated. A rectangle marked
  // after the frame's clear is cleared as it is added (where the list did
  // not cover it yet), so it is never drawn and copied over old pixels.
  const std::vector<TRect>& DirtyRects() const { return dirtyRects_; }
  void ClearDirty() { dirtyRects_.clear(); }
  // Strict: rectangles that only touch do not overlap.
  static bool RectsOverlap(const TRect& a, const TRect& b);
  bool IntersectsDirty(const TRect& r) const;
  bool SpriteMeetsDirty(int32_t x, int32_t y, const TSprite& sprite) const;
  // Marks the cursor's old and new rectangles dirty when it moves.
  void MoveCursor(int32_t x, int32_t y);

  int32_t UpdateLock() const { return updateLock_; }

  // --- TMenuHost
  void AddScreen(TMenuScreen& screen) override;
  void RemoveScreen(TMenuScreen& screen) override;
  TLogicalScale Scale() const override;
  TFontMetrics Metrics() const override;
  void AddDirtyRect(const TRect& rect) override;
  void InvalidateAll() override;
  void BeginUpdate() override { ++updateLock_; }
  void EndUpdate() override { --updateLock_; }
  // The menu sounds: each only tests that no bracket is open and that the
  // settings want sound in the menus; the program makes no sound.
  void ClickSoundHook() override;
  void FocusSoundHook() override;
  bool HasDisplay() const override { return Display != nullptr; }
  platform::TPoint PointerPosition() const override;

 protected:
  // The painter of the frame being drawn; none between frames.
  const TScreenPainter* framePainter_ = nullptr;

 private:
  // Clears the parts of rect that the dirty list does not cover yet, when
  // the frame's painter has cleared already.
  void ClearLateRect(const TRect& rect);

  std::vector<TMenuScreen*> screens_;
  std::vector<TRect> dirtyRects_;
  int32_t updateLock_ = 0;
};

class TAppMenuManager final : public TMenuManager {
 public:
  // Makes the screen of one id; null leaves the id without a screen (input
  // for it goes nowhere, its frames draw only the cursor).
  using TScreenFactory =
      std::function<std::unique_ptr<TMenuScreen>(TAppMenuManager& manager, TScreenId id)>;

  // Makes the fourteen screens in id order. The title screen is current,
  // but it is not shown: the first display entry marks everything dirty.
  explicit TAppMenuManager(const TScreenFactory& makeScreen);
  // Frees the screens in id order.
  ~TAppMenuManager() override;

  // Not owned; set by the main window. A missing layer counts as empty.
  TSpriteLayer* MenuLayer = nullptr;
  TSpriteLayer* BackgroundLayer = nullptr;
  TSpriteLayer* SegmentLayer = nullptr;
  // One per segment of the selected game, in segment order, in back-buffer
  // pixels: the picture loader fills it, the play screen reads it.
  std::vector<TRect> SegmentRects;
  // Frames counted in the last measuring period.
  int32_t FramesPerSecond = 0;
  // How far the frames' painters write; the whole-buffer form is the plain
  // one that tests and benchmarks hold the program's against.
  TPaintScope PaintScope = TPaintScope::DirtyRectangles;
  // Closes the main window; without one, QuitApplication ends the
  // platform's event loop.
  std::function<void()> OnQuit;

  TMenuScreen* Screen(TScreenId id) const;
  TMenuScreen* CurrentScreen() const override { return Screen(currentScreenId_); }

  // One frame: the cursor follows the pointer, the current screen collects
  // dirty rectangles and repaints, the cursor and the frames-per-second
  // text are drawn, and every dirty rectangle is copied to the window. An
  // exception leaves the dirty list as it was.
  void DrawFrame();
  // The cursor picture at the cursor's place, when it meets a dirty
  // rectangle; never on the loading screen.
  void DrawCursor();

  // A new sprite at the end of the menu layer; the layer must be set.
  TSprite& NewMenuSprite();
  void ClearMenuSprites();

  // --- TMenuHost
  TScreenId CurrentScreenId() const override { return currentScreenId_; }
  void ShowScreen(TScreenId id) override;
  void ShowMenu() override;
  void QuitApplication() override;

 private:
  const TSpriteLayer& Layer(const TSpriteLayer* layer) const {
    return layer != nullptr ? *layer : emptyLayer_;
  }

  TScreenId currentScreenId_ = TScreenId::Title;
  std::array<std::unique_ptr<TMenuScreen>, kScreenCount> screens_;
  TSpriteLayer emptyLayer_;
};

// The one instance, made and freed by the main window.
extern std::unique_ptr<TAppMenuManager> MenuManager;
