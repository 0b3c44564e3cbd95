// The scripted backend: a virtual clock, input events scheduled at chosen
// times, and a window that is only memory, so the whole application runs
// without a display and its pixels can be checked.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/system/time_source.h"
#include "platform/platform.h"

namespace platform {

class TTestPlatform final : public TPlatform {
 public:
  TTestPlatform();

  // --- the script
  // Runs until Quit or until the virtual clock reaches `endMs` (events and
  // the tick due at `endMs` itself still run). Between events the clock
  // jumps straight to the next event or deadline.
  void RunUntil(uint64_t endMs);
  // Events are delivered in time order (in scheduling order at one time).
  void Schedule(uint64_t atMs, const TPlatformEvent& event);
  void ScheduleKey(uint64_t atMs, TKeyCode key, bool down);
  void ScheduleMouse(uint64_t atMs, TPlatformEvent::TKind kind, int32_t x, int32_t y,
                     TMouseButton button = TMouseButton::Left);
  bool ScriptDone() const { return next_ == script_.size(); }

  // --- the virtual clock
  // Time spent by the program itself (a slow frame); the loop sees it on its
  // next look at the clock.
  void Advance(uint64_t milliseconds) { now_ += milliseconds; }
  // The clock as the program's time source, for SetTimeSource.
  TTimeSource& TimeSource() { return timeSource_; }

  // --- what a test sets up
  void SetScreen(TSize screen, TRect workArea) {
    screen_ = screen;
    workArea_ = workArea;
  }
  // A window manager's frame around bordered windows.
  void SetFrame(TRect extents) { frame_ = extents; }
  // The pointer in screen coordinates, as PointerPos reports it.
  void SetPointer(TPoint screenPoint) { pointer_ = screenPoint; }

  // --- what a test checks
  const TSurface& WindowPixels() const { return window_; }
  const std::u16string& ApplicationTitle() const { return title_; }
  const std::u16string& Caption() const { return caption_; }
  TBorderStyle BorderStyle() const { return borderStyle_; }
  bool WindowShown() const { return shown_; }
  bool CursorVisible() const { return cursorVisible_; }
  int32_t PresentCount() const { return presentCount_; }
  // Called after every Present, once the window holds what it copied.
  std::function<void()> OnPresent;
  struct TMessage {
    std::u16string Caption;
    std::u16string Text;
  };
  const std::vector<TMessage>& Messages() const { return messages_; }

  // --- TPlatform
  uint64_t TickCount() override { return now_; }
  uint64_t TickCountNs() override { return now_ * kNanosecondsPerMs; }
  void SetApplicationTitle(std::u16string_view title) override { title_ = title; }
  void ShowErrorMessage(std::u16string_view caption, std::u16string_view text) override;
  void SetCaption(std::u16string_view caption) override { caption_ = caption; }
  void SetBorderStyle(TBorderStyle style) override { borderStyle_ = style; }
  void SetBounds(int32_t x, int32_t y, int32_t width, int32_t height) override;
  TRect Bounds() override { return bounds_; }
  TSize ClientSize() override { return TSize{window_.Width(), window_.Height()}; }
  TRect FrameExtents() override;
  void ShowWindow() override { shown_ = true; }
  void Present(const TPixelView& pixels, std::span<const TRect> rects) override;
  void FillWindowRect(const TRect& rect, uint32_t colour) override;
  void SetCursorVisible(bool visible) override { cursorVisible_ = visible; }
  TPoint PointerPos() override { return ScreenToClient(pointer_); }
  TPoint ScreenToClient(TPoint point) override;
  TSize ScreenSize() override { return screen_; }
  TRect WorkArea() override { return workArea_; }

 protected:
  bool WaitEvent(uint64_t deadlineNs, TPlatformEvent& event) override;
  bool PollEvent(TPlatformEvent& event) override;

 private:
  class TClock final : public TTimeSource {
   public:
    explicit TClock(const uint64_t& now) : now_(now) {}
    uint64_t TickCount() override { return now_; }
    TLocalTime LocalTime() override { return TLocalTime{}; }

   private:
    const uint64_t& now_;
  };
  struct TScripted {
    uint64_t At;
    TPlatformEvent Event;
  };

  uint64_t now_ = 0;
  uint64_t endMs_ = UINT64_MAX;
  TClock timeSource_;
  std::vector<TScripted> script_;
  size_t next_ = 0;

  TSize screen_{1366, 768};
  TRect workArea_{0, 0, 1366, 768};
  TRect frame_{};
  TPoint pointer_{};
  std::u16string title_;
  std::u16string caption_;
  TBorderStyle borderStyle_ = TBorderStyle::Single;
  TRect bounds_{0, 0, 640, 480};
  TSurface window_{640, 480};
  bool shown_ = false;
  bool cursorVisible_ = true;
  int32_t presentCount_ = 0;
  std::vector<TMessage> messages_;
};

}  // namespace platform
