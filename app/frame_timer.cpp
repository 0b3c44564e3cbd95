// The frame loop's tick handler.
#include "app/frame_timer.h"

#include "app/display_control.h"
#include "app/menus/menu_manager.h"

namespace {

class TDepthScope {
 public:
  explicit TDepthScope(int32_t& depth) : depth_(depth) { ++depth_; }
  ~TDepthScope() { --depth_; }
  TDepthScope(const TDepthScope&) = delete;
  TDepthScope& operator=(const TDepthScope&) = delete;

 private:
  int32_t& depth_;
};

}  // namespace

TFrameTimer::TFrameTimer(platform::TPlatform& platform, TDisplayControl& display)
    : platform_(platform), display_(display) {}

void TFrameTimer::FrameTimerTick() {
  if (!Enabled || frameTickDepth_ != 0 || display_.Entering()) return;
  TDepthScope depth(frameTickDepth_);
  try {
    if (display_.ActivateDisplay()) DrawOneFrame();
  } catch (...) {
    // The entry failed: the display stays left and the next tick enters it.
  }
  platform_.ProcessPendingEvents();
}

void TFrameTimer::DrawOneFrame() {
  try {
    ++frameCount_;
    const uint64_t now = platform_.TickCount();
    if (now >= lastFpsTick_ && now - lastFpsTick_ >= 1000) {
      lastFpsTick_ = platform_.TickCount();
      if (MenuManager != nullptr) MenuManager->FramesPerSecond = frameCount_;
      frameCount_ = 0;
    }
    if (MenuManager != nullptr) MenuManager->DrawFrame();
  } catch (...) {
    // Nothing is reported: leaving and entering again reloads every picture
    // and marks the whole window dirty.
    display_.LeaveDisplay();
    display_.EnterDisplay();
  }
}
