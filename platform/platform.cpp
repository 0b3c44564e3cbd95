// The event loop and event dispatch shared by every backend.
#include "platform/platform.h"

namespace platform {

namespace {

// Runs the main loop and turns backend events into listener calls. Run alternates between a due
// tick and at most one event, waiting no later than the next deadline. Dispatch first updates the
// held keys and buttons, then reports to the listener with a shift state built from them. Ticks
// come from a timer that exists only while Run is active.
TShift ButtonShift(TMouseButton button) {
  switch (button) {
    case TMouseButton::Right:
      return TShift::Right;
    case TMouseButton::Middle:
      return TShift::Middle;
    default:
      return TShift::Left;
  }
}

// ButtonShift maps any other button to Left, so callers check here first to keep an extra button
// from being recorded as the left one.
bool CountsAsButton(TMouseButton button) {
  return button == TMouseButton::Left || button == TMouseButton::Right || button == TMouseButton::Middle;
}

}  // namespace

void TPlatform::Run() {
  quitRequested_ = false;
  lastTickNs_ = TickCountNs();
  // The interval is cast to 32 bits of nanoseconds, which holds a little over 4.29 seconds.
  tickTimer_.emplace(static_cast<uint32_t>(kTickIntervalMs * kNanosecondsPerMs), lastTickNs_);
  TPlatformEvent event;
  while (!quitRequested_) {
    TickWhenDue();
    // The tick itself may have asked to quit; waiting now could delay the exit until the next
    // deadline.
    if (quitRequested_) break;
    // One event per turn, so that a flood of input cannot hold off the tick.
    if (WaitEvent(tickTimer_->Deadline(), event)) Dispatch(event);
  }
  tickTimer_.reset();
}

// During Run this is the scheduled time of the last tick taken, so it stays constant between
// ticks.
uint64_t TPlatform::TickTime() {
  return tickTimer_ ? lastTickNs_ / kNanosecondsPerMs : TickCount();
}

void TPlatform::ProcessPendingEvents() {
  TPlatformEvent event;
  while (PollEvent(event)) Dispatch(event);
  // At most one tick is taken here, and none outside Run.
  TickWhenDue();
}

void TPlatform::TickWhenDue() {
  if (!tickTimer_ || !tickTimer_->TakeTick(TickCountNs())) return;
  // TakeTick has already moved the deadline one interval past the tick taken, so stepping back
  // gives that tick's place on the grid, not the later moment at which it ran.
  lastTickNs_ = tickTimer_->Deadline() - tickTimer_->Interval();
  if (listener_ != nullptr) listener_->Tick();
}

TShiftState TPlatform::ShiftState() const {
  TShiftState shift = keys_.Modifiers();
  for (TShift b : {TShift::Left, TShift::Right, TShift::Middle}) {
    if (buttons_.Contains(b)) shift.Include(b);
  }
  return shift;
}

void TPlatform::SetFullScreenBounds() {
  SetBorderStyle(TBorderStyle::None);
  const TSize screen = ScreenSize();
  SetBounds(0, 0, screen.Width, screen.Height);
}

void TPlatform::Dispatch(const TPlatformEvent& event) {
  using TKind = TPlatformEvent::TKind;
  TPlatformListener* const listener = listener_;
  // Disabled input holds back only the key and mouse calls. The tables are still updated, so a key
  // released meanwhile does not remain held.
  const bool deliverInput = inputEnabled_ && listener != nullptr;
  switch (event.Kind) {
    case TKind::KeyDown:
      keys_.Press(event.Key);
      // The table stores the side-specific code, while the listener gets the common one. Since
      // Press comes first, pressing Shift already reports Shift as held.
      if (deliverInput) listener->KeyDown(EventKeyCode(event.Key), ShiftState());
      break;
    case TKind::KeyUp:
      keys_.Release(event.Key);
      if (deliverInput) listener->KeyUp(EventKeyCode(event.Key), ShiftState());
      break;
    case TKind::MouseDown: {
      if (CountsAsButton(event.Button)) buttons_.Include(ButtonShift(event.Button));
      TShiftState shift = ShiftState();
      // Double is added to the local copy only, so later events do not carry it.
      if (event.DoubleClick) shift.Include(TShift::Double);
      if (deliverInput) listener->MouseDown(event.Button, shift, event.X, event.Y);
      break;
    }
    case TKind::MouseUp:
      // Removed before the call, so the listener sees only the buttons still held.
      if (CountsAsButton(event.Button)) buttons_.Exclude(ButtonShift(event.Button));
      if (deliverInput) listener->MouseUp(event.Button, ShiftState(), event.X, event.Y);
      break;
    case TKind::MouseMove:
      if (deliverInput) listener->MouseMove(ShiftState(), event.X, event.Y);
      break;
    case TKind::MouseWheel:
      if (deliverInput) listener->MouseWheel(ShiftState(), event.WheelDelta, event.X, event.Y);
      break;
    case TKind::FocusGained:
      if (active_) break;
      active_ = true;
      if (listener != nullptr) listener->Activate();
      break;
    case TKind::FocusLost:
      // Keys and buttons released while another window has the focus never
      // report it: forget them all.
      keys_.Clear();
      buttons_ = TShiftState();
      // The tables are cleared even when the loss is reported twice, but Deactivate is called just
      // once.
      if (!active_) break;
      active_ = false;
      if (listener != nullptr) listener->Deactivate();
      break;
    case TKind::Expose:
      if (listener != nullptr) listener->Expose();
      break;
    case TKind::Close:
      if (listener != nullptr) {
        listener->CloseRequested();
      } else {
        // With no listener to decide, a close request ends the loop.
        Quit();
      }
      break;
    case TKind::FrameChanged:
      if (listener != nullptr) listener->FrameChanged();
      break;
  }
}

}  // namespace platform
