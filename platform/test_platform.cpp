// The scripted backend.
#include "platform/test_platform.h"

#include <algorithm>

namespace platform {

// Replays a time-ordered script to the event loop under a virtual clock. script_ is split at next_
// into delivered and pending events, and WaitEvent and PollEvent both take from the pending part.
// Drawing lands in window_, whose size SetBounds derives from the outer bounds less the frame.
TTestPlatform::TTestPlatform() : timeSource_(now_) {}

void TTestPlatform::RunUntil(uint64_t endMs) {
  endMs_ = endMs;
  Run();
  // Lifts the limit again, so that a later Run is not ended by the clock.
  endMs_ = UINT64_MAX;
}

void TTestPlatform::Schedule(uint64_t atMs, const TPlatformEvent& event) {
  // Stable insertion among the events not yet delivered.
  const auto position = std::upper_bound(script_.begin() + static_cast<std::ptrdiff_t>(next_), script_.end(), atMs,
                                         [](uint64_t at, const TScripted& s) { return at < s.At; });
  // With 10, 20, 20 pending, a new 20 goes last; delivered entries before next_ are never
  // disturbed.
  script_.insert(position, TScripted{atMs, event});
}

void TTestPlatform::ScheduleKey(uint64_t atMs, TKeyCode key, bool down) {
  TPlatformEvent event;
  event.Kind = down ? TPlatformEvent::TKind::KeyDown : TPlatformEvent::TKind::KeyUp;
  event.Key = key;
  Schedule(atMs, event);
}

void TTestPlatform::ScheduleMouse(uint64_t atMs, TPlatformEvent::TKind kind, int32_t x, int32_t y,
                                  TMouseButton button) {
  TPlatformEvent event;
  event.Kind = kind;
  event.X = x;
  event.Y = y;
  event.Button = button;
  Schedule(atMs, event);
}

bool TTestPlatform::WaitEvent(uint64_t deadlineNs, TPlatformEvent& event) {
  // The loop has looked for a tick at the end time already: the run is over
  // once the events due by then have run too.
  if (now_ >= endMs_) {
    // Compared with the end, not the clock: if Advance overshot an end of 100 to 110, an event at
    // 105 stays pending.
    if (next_ < script_.size() && script_[next_].At <= endMs_) {
      event = script_[next_++].Event;
      return true;
    }
    Quit();
    return false;
  }
  // The grid lies on whole virtual milliseconds; a deadline between two
  // is waited out to the later one.
  const uint64_t deadlineMs =
      deadlineNs / kNanosecondsPerMs + (deadlineNs % kNanosecondsPerMs != 0 ? 1 : 0);
  // A deadline of 16.5 ms gives 17; at 16 the clock would stop short of it, and waiting again
  // would not move it.
  const uint64_t until = std::max(now_, std::min(endMs_, deadlineMs));
  if (next_ < script_.size() && script_[next_].At <= until) {
    // An overdue event must not turn the clock back.
    now_ = std::max(now_, script_[next_].At);
    event = script_[next_++].Event;
    return true;
  }
  now_ = std::max(now_, until);
  return false;
}

bool TTestPlatform::PollEvent(TPlatformEvent& event) {
  if (next_ < script_.size() && script_[next_].At <= now_) {
    event = script_[next_++].Event;
    return true;
  }
  return false;
}

void TTestPlatform::ShowErrorMessage(std::u16string_view caption, std::u16string_view text) {
  messages_.push_back(TMessage{std::u16string(caption), std::u16string(text)});
}

TRect TTestPlatform::FrameExtents() {
  return borderStyle_ == TBorderStyle::None ? TRect{} : frame_;
}

void TTestPlatform::SetBounds(int32_t x, int32_t y, int32_t width, int32_t height) {
  bounds_ = MakeRect(x, y, x + width, y + height);
  // A frame or border style set later changes the client size only at the next SetBounds.
  const TRect f = FrameExtents();
  const int32_t clientWidth = std::max(width - f.Left - f.Right, 0);
  const int32_t clientHeight = std::max(height - f.Top - f.Bottom, 0);
  // SetSize blackens every pixel, so a mere move must skip it to keep the picture.
  if (clientWidth != window_.Width() || clientHeight != window_.Height()) window_.SetSize(clientWidth, clientHeight);
}

TPoint TTestPlatform::ScreenToClient(TPoint point) {
  const TRect f = FrameExtents();
  return TPoint{point.X - bounds_.Left - f.Left, point.Y - bounds_.Top - f.Top};
}

void TTestPlatform::Present(const TPixelView& pixels, std::span<const TRect> rects) {
  // Each rectangle has the same position in the source and the window.
  for (const TRect& r : rects) CopyRect(window_, r.Left, r.Top, pixels, r);
  ++presentCount_;
  if (OnPresent) OnPresent();
}

void TTestPlatform::FillWindowRect(const TRect& rect, uint32_t colour) { FillRect(window_, rect, colour); }

}  // namespace platform
