// The display control: back buffer, mode list, window mode, entering and
// leaving, and the progress bar.
#include "app/display_control.h"

#include <algorithm>

#include "app/resources/screen_drawing.h"
#include "app/resources/settings.h"

namespace {

// Restores a flag and the platform's input on every way out of an entry,
// so that a throwing handler cannot leave input switched off for good.
class TEnteringScope {
 public:
  // The input state is read in the initialiser list, before the body switches input off; read
  // later, it would always be false.
  TEnteringScope(bool& entering, platform::TPlatform& platform)
      : entering_(entering), platform_(platform), inputWasEnabled_(platform.InputEnabled()) {
    entering_ = true;
    platform_.SetInputEnabled(false);
  }
  ~TEnteringScope() {
    // Puts back the earlier state instead of plain true, so input that was already off before the
    // entry stays off.
    platform_.SetInputEnabled(inputWasEnabled_);
    entering_ = false;
  }
  TEnteringScope(const TEnteringScope&) = delete;
  TEnteringScope& operator=(const TEnteringScope&) = delete;

 private:
  bool& entering_;
  platform::TPlatform& platform_;
  const bool inputWasEnabled_;
};

void Call(const TDisplayControl::TDisplayEvent& event) {
  if (event) event();
}

}  // namespace

// ------------------------------------------------------------- mode list

TDisplayModeList::TDisplayModeList(int32_t desktopWidth, int32_t desktopHeight) {
  static constexpr struct {
    int32_t Width;
    int32_t Height;
  } kFixedModes[] = {{640, 480}, {800, 600}, {1024, 768}, {1152, 864}, {1280, 960}, {1920, 1440}};
  // The order fixes the indexes: 640 x 480 is 0 and 1920 x 1440 is 5. A desktop of 1920 x 1080
  // then becomes index 6, while one of 1024 x 768 is already there as index 2 and adds nothing.
  for (const auto& mode : kFixedModes) AddDisplayMode(mode.Width, mode.Height, 32);
  AddDisplayMode(desktopWidth, desktopHeight, 32);
}

void TDisplayModeList::AddDisplayMode(int32_t width, int32_t height, int32_t bitsPerPixel) {
  if (FindDisplayMode(width, height, bitsPerPixel) >= 0) return;
  // The count is taken before the element is added, so it equals the new position. Modes are not
  // removed or reordered, which keeps Index valid for GetMode.
  modes_.push_back(TDisplayMode{width, height, bitsPerPixel, DisplayModeCount()});
}

int32_t TDisplayModeList::FindDisplayMode(int32_t width, int32_t height,
                                          int32_t bitsPerPixel) const {
  for (const TDisplayMode& mode : modes_) {
    if (mode.Width == width && mode.Height == height && mode.BitsPerPixel == bitsPerPixel)
      return mode.Index;
  }
  return -1;
}

TDisplayMode TDisplayModeList::GetMode(int32_t index) const {
  if (index < 0 || index >= DisplayModeCount()) return TDisplayMode{};
  return modes_[static_cast<size_t>(index)];
}

// --------------------------------------------------------------- control

TDisplayControl::TDisplayControl(platform::TPlatform& platform)
    : platform_(platform), modes_(platform.ScreenSize().Width, platform.ScreenSize().Height) {}

void TDisplayControl::EnterDisplay() {
  // Loading pictures can process events through the progress bar, and one of those could ask for
  // the display again. This test stops a second load from starting inside the first.
  if (entering_) return;
  TEnteringScope scope(entering_, platform_);
  const int32_t i = modes_.FindDisplayMode(width_, height_, 32);
  // A size that is not in the list leaves CurrentMode at its last value. The lookup uses the size
  // from before OnBeforeEnter, which may still change the control's size to the window's client
  // area.
  if (i >= 0) modes_.CurrentMode = modes_.GetMode(i);
  Call(OnBeforeEnter);
  Call(OnLoadPictures);
  Call(OnAfterEnter);
  // Reached only when no handler threw. After a failed entry a display that had been left stays
  // inactive, so the next EnsureDisplay tries again, while the scope object still restores input
  // and the entering flag.
  active_ = true;
}

void TDisplayControl::LeaveDisplay() {
  // The handler runs while Active still returns true; the flag drops only after it returns.
  Call(OnLeave);
  active_ = false;
}

void TDisplayControl::EnsureDisplay() {
  if (!active_) EnterDisplay();
}

bool TDisplayControl::ActivateDisplay() {
  EnsureDisplay();
  return true;
}

void TDisplayControl::ApplyScreenSettings(TSettings& settings) {
  const platform::TSize desktop = platform_.ScreenSize();
  // This may change the settings object itself, and the fitted values are what the next line
  // reads.
  settings.FitScreenSize(desktop.Width, desktop.Height);
  SetScreenSize(settings.ScreenWidth, settings.ScreenHeight);
}

void TDisplayControl::SetScreenSize(int32_t width, int32_t height) {
  backBuffer_.SetWidth(width);
  backBuffer_.SetHeight(height);
  // The control takes the size the bitmap reports after the change, not the arguments, so the two
  // agree here.
  width_ = backBuffer_.Width();
  height_ = backBuffer_.Height();
}

void TDisplayControl::ApplyWindowMode(bool fullScreen) {
  // Sizeable first, so that the window manager takes the next size.
  platform_.SetBorderStyle(platform::TBorderStyle::Sizeable);
  // WindowFrameChanged reads this flag to decide whether a new frame calls for placing the window
  // again.
  windowed_ = !fullScreen;
  if (fullScreen) {
    platform_.SetFullScreenBounds();
  } else {
    PlaceWindow();
    platform_.SetBorderStyle(platform::TBorderStyle::Single);
  }
  // The menus draw their own pointer.
  platform_.SetCursorVisible(false);
  // The size is read back from the platform, because the client area need not match the back
  // buffer, for example when the whole desktop is covered.
  const platform::TSize client = platform_.ClientSize();
  width_ = client.Width;
  height_ = client.Height;
}

void TDisplayControl::WindowFrameChanged() {
  if (windowed_) PlaceWindow();
}

void TDisplayControl::PlaceWindow() {
  const TRect area = platform_.WorkArea();
  const TRect frame = platform_.FrameExtents();
  // 64 bits: a work area and a buffer near the limits must not overflow.
  const int64_t w = int64_t{BackBufferWidth()} + frame.Left + frame.Right;
  const int64_t h = int64_t{BackBufferHeight()} + frame.Top + frame.Bottom;
  // Half of the free space goes on each side. With a work area 1920 wide starting at 0, a 1024
  // wide buffer and frame edges of 4 and 4, w is 1032 and x is (1920 - 1032) / 2 = 444.
  const int64_t x = std::max<int64_t>(area.Left + (int64_t{area.Right} - area.Left - w) / 2, 0);
  const int64_t y = std::max<int64_t>(area.Top + (int64_t{area.Bottom} - area.Top - h) / 2, 0);
  platform_.SetBounds(static_cast<int32_t>(std::min<int64_t>(x, INT32_MAX)),
                      static_cast<int32_t>(std::min<int64_t>(y, INT32_MAX)),
                      static_cast<int32_t>(std::min<int64_t>(w, INT32_MAX)),
                      static_cast<int32_t>(std::min<int64_t>(h, INT32_MAX)));
}

void TDisplayControl::PrepareDisplay(const TSettings& settings) {
  // The window mode comes first because it sets width_ and height_, from which the progress bar
  // works out its place.
  ApplyWindowMode(settings.Fullscreen);
  ProgressVisible = true;
  ProgressPercent = 0;
  Paint();
}

void TDisplayControl::ToggleFullScreen(TSettings& settings) {
  LeaveDisplay();
  // The flag must flip before the screen settings are applied, since the fitted size depends on
  // it. EnterDisplay comes last, so its handlers load the pictures for the new size.
  settings.Fullscreen = !settings.Fullscreen;
  ApplyScreenSettings(settings);
  EnterDisplay();
}

void TDisplayControl::FillBackBuffer(uint32_t colour) {
  FillBitmapRect(backBuffer_, MakeRect(0, 0, backBuffer_.Width(), backBuffer_.Height()), colour);
}

void TDisplayControl::FillBackBufferRect(const TRect& rect, uint32_t colour) {
  FillBitmapRect(backBuffer_, rect, colour);
}

void TDisplayControl::DrawProgressBar() {
  if (!ProgressVisible || ProgressPercent <= 0) return;
  // Clamping the percentage keeps the white part from running past the bar's right end.
  ProgressPercent = std::min(ProgressPercent, 100);
  const int32_t half = width_ / 2;
  const int32_t barHeight = height_ / 32;
  const int32_t left = (width_ - half) / 2;
  const int32_t top = (height_ - barHeight) / 2;
  // For a client area of 1024 x 768 at 25 percent, half is 512, barHeight 24, left 256 and top
  // 372. done is 25 * 512 / 100 = 128, so white covers x 256 to 384 and grey 384 to 768.
  const int32_t done = ProgressPercent * half / 100;
  platform_.FillWindowRect(MakeRect(left, top, left + done, top + barHeight), 0xFFFFFF);
  platform_.FillWindowRect(MakeRect(left + done, top, left + half, top + barHeight), 0x808080);
  // Ticks can arrive in here. During an entry the frame timer sees Entering and returns, so no
  // frame is drawn over half-loaded pictures.
  platform_.ProcessPendingEvents();
}

void TDisplayControl::Paint() {
  Call(OnPaint);
}

void TDisplayControl::CopyToWindow(std::span<const TRect> rects) {
  if (rects.empty()) return;
  // A buffer without rows has no row 0 to point at, so the view then carries a null pointer.
  const platform::TPixelView view{backBuffer_.Height() > 0 ? backBuffer_.Row(0) : nullptr,
                                  backBuffer_.Width(), backBuffer_.Height(), backBuffer_.Width()};
  platform_.Present(view, rects);
}

void ApplyScreenSettings() {
  // The window's create handler must therefore set DisplayControl before it calls this, or the
  // back buffer would keep its old size.
  if (Settings == nullptr || Settings->DisplayControl == nullptr) return;
  Settings->DisplayControl->ApplyScreenSettings(*Settings);
}
