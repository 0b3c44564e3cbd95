// The frame loop: on every 10 ms tick of the platform the display is
// entered when it is not, the frame counter advances and one frame is
// drawn. A tick that arrives while a frame or a display entry is under way
// (the event processing of both lets ticks through) does nothing.
#pragma once

#include <cstdint>

#include "platform/platform.h"

class TAppMenuManager;
class TDisplayControl;

class TFrameTimer {
 public:
  static constexpr uint32_t kInterval = platform::TPlatform::kTickIntervalMs;

  TFrameTimer(platform::TPlatform& platform, TDisplayControl& display);
  TFrameTimer(const TFrameTimer&) = delete;
  TFrameTimer& operator=(const TFrameTimer&) = delete;

  // Not owned; none draws no frame (the display is still entered).
  TAppMenuManager* MenuManager = nullptr;
  bool Enabled = true;

  // The tick's handler. An exception inside the frame makes the display
  // leave and enter again (every picture is loaded again, the whole window
  // is marked dirty) and goes no further; so does one from an entry, which
  // the next tick then tries again. Pending events are processed before it
  // returns.
  void FrameTimerTick();

  int32_t FrameTickDepth() const { return frameTickDepth_; }
  int32_t FrameCount() const { return frameCount_; }
  uint64_t LastFpsTick() const { return lastFpsTick_; }

 private:
  void DrawOneFrame();

  platform::TPlatform& platform_;
  TDisplayControl& display_;
  int32_t frameTickDepth_ = 0;
  int32_t frameCount_ = 0;
  uint64_t lastFpsTick_ = 0;
};
