// The platform the application runs on: one application with one main
// window, an event loop with a 10 ms deadline tick, input in our own key
// codes, the screen, the pointer and a modal message box. Two backends
// implement it: the SDL one the program uses and a scripted one for tests.
// Everything runs on the one GUI thread.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "core/lists/rect.h"
#include "platform/deadline_timer.h"
#include "platform/key_state.h"
#include "platform/keys.h"
#include "platform/surface.h"

namespace platform {

enum class TMouseButton : uint8_t { Left, Right, Middle, Extra1, Extra2 };
enum class TBorderStyle : uint8_t { None, Single, Sizeable };

struct TPoint {
  int32_t X = 0;
  int32_t Y = 0;
  bool operator==(const TPoint&) const = default;
};

struct TSize {
  int32_t Width = 0;
  int32_t Height = 0;
  bool operator==(const TSize&) const = default;
};

// One thing the window system reported, already in our vocabulary. Mouse
// positions are client pixels of the main window.
struct TPlatformEvent {
  enum class TKind : uint8_t {
    KeyDown,
    KeyUp,
    MouseDown,
    MouseUp,
    MouseMove,
    MouseWheel,
    FocusGained,
    FocusLost,
    Expose,
    Close,
    FrameChanged,
  };
  TKind Kind = TKind::Expose;
  // The key-state table's code: the left and right keys of a modifier have
  // codes of their own (kKeyLeftShift ...); listeners see the common one.
  TKeyCode Key = 0;
  TMouseButton Button = TMouseButton::Left;
  int32_t X = 0;
  int32_t Y = 0;
  // 120 per notch, positive when the wheel turns away from the user.
  int32_t WheelDelta = 0;
  // The second press of a double click.
  bool DoubleClick = false;
};

// What the main window hears. Shift states hold the modifiers and mouse
// buttons held as the event happens (for a press, the key or button
// pressed included).
class TPlatformListener {
 public:
  virtual ~TPlatformListener() = default;
  // Every 10 ms, on deadline; also from inside ProcessPendingEvents, so a
  // tick can arrive while the previous one runs.
  virtual void Tick() {}
  virtual void KeyDown(TKeyCode /*key*/, TShiftState /*shift*/) {}
  virtual void KeyUp(TKeyCode /*key*/, TShiftState /*shift*/) {}
  virtual void MouseDown(TMouseButton /*button*/, TShiftState /*shift*/, int32_t /*x*/, int32_t /*y*/) {}
  virtual void MouseUp(TMouseButton /*button*/, TShiftState /*shift*/, int32_t /*x*/, int32_t /*y*/) {}
  virtual void MouseMove(TShiftState /*shift*/, int32_t /*x*/, int32_t /*y*/) {}
  virtual void MouseWheel(TShiftState /*shift*/, int32_t /*wheelDelta*/, int32_t /*x*/, int32_t /*y*/) {}
  // The window system needs the client area drawn again.
  virtual void Expose() {}
  // The program became, or stopped being, the active application.
  virtual void Activate() {}
  virtual void Deactivate() {}
  // The user closed the main window; the listener decides (normally Quit).
  virtual void CloseRequested() {}
  // A window manager framed the window anew (FrameExtents changed): a
  // window placed with the old frame may be placed again.
  virtual void FrameChanged() {}
};

class TPlatform {
 public:
  static constexpr uint32_t kTickIntervalMs = 10;
  static constexpr uint64_t kNanosecondsPerMs = 1'000'000;

  TPlatform() = default;
  virtual ~TPlatform() = default;
  TPlatform(const TPlatform&) = delete;
  TPlatform& operator=(const TPlatform&) = delete;

  // Not owned; nullptr detaches. Without a listener, closing quits.
  void SetListener(TPlatformListener* listener) { listener_ = listener; }

  // --- the event loop
  // Dispatches events as they come and ticks the listener on a 10 ms
  // deadline grid, kept in nanoseconds, until Quit.
  void Run();
  // Ends Run after the current event or tick.
  void Quit() { quitRequested_ = true; }
  bool QuitRequested() const { return quitRequested_; }
  // Dispatches every pending event, then the tick when one is due. Meant
  // for handlers that work for long (loading with a progress bar).
  void ProcessPendingEvents();
  // While off, key and mouse events reach no listener (the key-state table
  // still follows the keyboard); exposure, focus and close still do.
  void SetInputEnabled(bool enabled) { inputEnabled_ = enabled; }
  bool InputEnabled() const { return inputEnabled_; }

  // --- input state
  const TKeyStateTable& KeyState() const { return keys_; }
  // Modifiers and mouse buttons held now.
  TShiftState ShiftState() const;
  // True while the main window has the keyboard focus.
  bool IsActive() const { return active_; }
  // Monotonic milliseconds.
  virtual uint64_t TickCount() = 0;
  // The same clock in nanoseconds; the tick's deadline grid runs on it.
  virtual uint64_t TickCountNs() = 0;
  // The time of the latest tick on the grid, in milliseconds: the tick
  // being run or the last one run; the clock itself outside Run. Timers that
  // fire on the ticks measure by it, so that they keep the grid's cadence
  // however late a tick wakes up.
  uint64_t TickTime();

  // --- application
  virtual void SetApplicationTitle(std::u16string_view title) = 0;
  // Modal: nothing of ours runs (no tick, no event) until the user closes it.
  virtual void ShowErrorMessage(std::u16string_view caption, std::u16string_view text) = 0;

  // --- the main window (created hidden, 640 x 480, bordered)
  virtual void SetCaption(std::u16string_view caption) = 0;
  virtual void SetBorderStyle(TBorderStyle style) = 0;
  // Outer bounds, the window manager's frame included.
  virtual void SetBounds(int32_t x, int32_t y, int32_t width, int32_t height) = 0;
  virtual TRect Bounds() = 0;
  virtual TSize ClientSize() = 0;
  // The frame's thickness on each side: all 0 without a frame, and until a
  // window manager has framed the shown window.
  virtual TRect FrameExtents() = 0;
  virtual void ShowWindow() = 0;
  // Full screen as the program understands it: a borderless window at
  // (0, 0) with the desktop's size; where a window manager offers one, its
  // full-screen state. The next SetBounds leaves it.
  virtual void SetFullScreenBounds();
  // Copies `rects` of `pixels` (client coordinates) to the window and shows
  // them; parts outside either side are left out.
  virtual void Present(const TPixelView& pixels, std::span<const TRect> rects) = 0;
  // Fills a rectangle straight on the window and shows it. `colour` is a
  // pixel as the surfaces hold it (0x00RRGGBB), not a 0x00BBGGRR colour.
  virtual void FillWindowRect(const TRect& rect, uint32_t colour) = 0;

  // --- pointer and screen
  // The system pointer over the main window.
  virtual void SetCursorVisible(bool visible) = 0;
  // The pointer in client coordinates, where the window last saw it: the
  // place of the last mouse event, so that what is drawn at the pointer and
  // what the events hovered agree.
  virtual TPoint PointerPos() = 0;
  virtual TPoint ScreenToClient(TPoint point) = 0;
  // The desktop's size and the part of it free of panels.
  virtual TSize ScreenSize() = 0;
  virtual TRect WorkArea() = 0;

 protected:
  // The backend's event source. WaitEvent blocks until an event comes or
  // TickCountNs reaches deadlineNs, never spinning, and is false when
  // nothing came; PollEvent never blocks.
  virtual bool WaitEvent(uint64_t deadlineNs, TPlatformEvent& event) = 0;
  virtual bool PollEvent(TPlatformEvent& event) = 0;

 private:
  void Dispatch(const TPlatformEvent& event);
  void TickWhenDue();

  TPlatformListener* listener_ = nullptr;
  TKeyStateTable keys_;
  TShiftState buttons_;
  std::optional<TDeadlineTimer> tickTimer_;
  uint64_t lastTickNs_ = 0;
  bool quitRequested_ = false;
  bool inputEnabled_ = true;
  bool active_ = false;
};

}  // namespace platform
