// The main window's client area: the back buffer every frame is drawn into,
// the display modes the graphics settings offer, the window mode, and the
// "entered" state: the display is entered once every picture is loaded at
// the current size, left before anything changes the size or the picture
// set, and entered again afterwards, which loads every picture again.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include "app/resources/sprites.h"
#include "core/lists/rect.h"
#include "platform/platform.h"

class TSettings;

struct TDisplayMode {
  int32_t Width = 0;
  int32_t Height = 0;
  int32_t BitsPerPixel = 0;
  // The mode's position in its list.
  int32_t Index = 0;

  bool operator==(const TDisplayMode&) const = default;
};

// The sizes the graphics settings offer: six fixed ones and the desktop's.
class TDisplayModeList {
 public:
  // The fixed sizes from 640 x 480 up, then the desktop size, all at 32 bits.
  TDisplayModeList(int32_t desktopWidth, int32_t desktopHeight);

  // Appends the mode unless the list holds it already.
  void AddDisplayMode(int32_t width, int32_t height, int32_t bitsPerPixel);
  // The index of the first mode equal in all three, else -1.
  int32_t FindDisplayMode(int32_t width, int32_t height, int32_t bitsPerPixel) const;
  int32_t DisplayModeCount() const { return static_cast<int32_t>(modes_.size()); }
  // An all-zero mode for an index out of range.
  TDisplayMode GetMode(int32_t index) const;

  // The mode in use; all zero until an entry finds its size in the list.
  TDisplayMode CurrentMode;

 private:
  std::vector<TDisplayMode> modes_;
};

class TBackBuffer final : public TSpriteBitmap {};

class TDisplayControl {
 public:
  using TDisplayEvent = std::function<void()>;

  // The mode list takes the platform's desktop size now.
  explicit TDisplayControl(platform::TPlatform& platform);
  ~TDisplayControl() = default;
  TDisplayControl(const TDisplayControl&) = delete;
  TDisplayControl& operator=(const TDisplayControl&) = delete;

  platform::TPlatform& Platform() const { return platform_; }

  // Called by Paint, whenever the window system exposes the window.
  TDisplayEvent OnPaint;
  // Each called only when assigned. The picture loader attaches to
  // OnLoadPictures; OnBeforeEnter sets the window up before it runs.
  TDisplayEvent OnLeave;
  TDisplayEvent OnBeforeEnter;
  TDisplayEvent OnLoadPictures;
  TDisplayEvent OnAfterEnter;

  // True between the end of EnterDisplay and the next LeaveDisplay.
  bool Active() const { return active_; }
  // True while EnterDisplay runs: the progress bar lets events and ticks
  // through, and the frame loop must then neither draw nor enter again.
  bool Entering() const { return entering_; }

  // Finds the control's size in the mode list, then runs OnBeforeEnter,
  // OnLoadPictures and OnAfterEnter and becomes active. Key and mouse
  // events are dropped while it runs. A call from inside an entry does
  // nothing.
  void EnterDisplay();
  // OnLeave, then inactive. Nothing is freed: the sprites stay until the
  // next load replaces them.
  void LeaveDisplay();
  void EnsureDisplay();
  // EnsureDisplay; always true.
  bool ActivateDisplay();

  TBackBuffer& BackBuffer() { return backBuffer_; }
  const TBackBuffer& BackBuffer() const { return backBuffer_; }
  TDisplayModeList& Modes() { return modes_; }
  const TDisplayModeList& Modes() const { return modes_; }
  int32_t BackBufferWidth() const { return backBuffer_.Width(); }
  int32_t BackBufferHeight() const { return backBuffer_.Height(); }
  // The control's own size: the client area it covers.
  int32_t Width() const { return width_; }
  int32_t Height() const { return height_; }

  // Fits the settings' screen size (the desktop's in full screen, kept in
  // the allowed range) and sizes the back buffer and the control to it.
  void ApplyScreenSettings(TSettings& settings);
  // Resizes the back buffer and the control in place; the back buffer keeps
  // the pixels that stay inside.
  void SetScreenSize(int32_t width, int32_t height);
  // Full screen: a borderless window over the whole desktop. Window: a
  // bordered window of the back buffer's client size, centred on the work
  // area but never beyond its top-left corner. Either way the system
  // pointer is hidden over the window (the menus draw their own) and the
  // control covers the whole client area.
  void ApplyWindowMode(bool fullScreen);
  // The window manager framed the window anew: a window is centred again
  // with its new frame (its client size stays); full screen stays as is.
  void WindowFrameChanged();
  // What OnBeforeEnter runs: the window takes its mode and bounds before
  // any picture is scaled, the progress bar starts at 0 and the control is
  // repainted at once.
  void PrepareDisplay(const TSettings& settings);
  // Alt+Enter: leaves the display, flips the settings' full-screen flag,
  // applies the screen settings and enters again (which sets the window
  // mode and loads every picture anew). The settings file is not written.
  void ToggleFullScreen(TSettings& settings);

  // Colours are 0x00BBGGRR.
  void FillBackBuffer(uint32_t colour);
  void FillBackBufferRect(const TRect& rect, uint32_t colour);

  // The loading progress: a bar drawn straight on the window, half the
  // client width wide and 1/32 of its height high, centred; then pending
  // events are processed, so the window stays responsive while pictures
  // load. Nothing while ProgressVisible is off or ProgressPercent <= 0; a
  // percent above 100 is stored as 100.
  void DrawProgressBar();
  bool ProgressVisible = false;
  int32_t ProgressPercent = 0;

  // The control's paint method: OnPaint and nothing else.
  void Paint();
  // Copies the rectangles of the back buffer to the same place on the
  // window, in order.
  void CopyToWindow(std::span<const TRect> rects);

 private:
  platform::TPlatform& platform_;
  TBackBuffer backBuffer_;
  TDisplayModeList modes_;
  int32_t width_ = 0;
  int32_t height_ = 0;
  bool active_ = false;
  bool entering_ = false;
  // ApplyWindowMode placed a window (not full screen).
  bool windowed_ = false;

  void PlaceWindow();
};

// ApplyScreenSettings of the settings' display control; nothing while the
// settings object or its display control is not there.
void ApplyScreenSettings();
