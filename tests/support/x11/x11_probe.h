// The X server's own answers about a window, asked on a connection of the
// test's own, so that tests of window placement never trust the geometry
// the code under test has cached. Also moves the pointer and the focus as
// a user or a remote-desktop tool would.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/lists/rect.h"

class TX11Probe {
 public:
  // nullptr when no display can be opened.
  static std::unique_ptr<TX11Probe> Open();
  ~TX11Probe();
  TX11Probe(const TX11Probe&) = delete;
  TX11Probe& operator=(const TX11Probe&) = delete;

  // An EWMH window manager is running (its check window names itself).
  bool WindowManagerRunning();
  int32_t ScreenWidth();
  int32_t ScreenHeight();
  // The window manager's work area, else the whole screen.
  TRect WorkArea();

  // The window's client area on the root window.
  TRect ClientRect(unsigned long window);
  // The outermost window that holds it (the window manager's frame, or the
  // window itself), on the root window.
  TRect OuterRect(unsigned long window);
  // _NET_FRAME_EXTENTS as left, top, right, bottom; all 0 when absent.
  TRect FrameExtents(unsigned long window);
  bool Viewable(unsigned long window);
  // The names of the atoms of an atom-list property (_NET_WM_STATE ...).
  std::vector<std::string> AtomNames(unsigned long window, const std::string& property);
  // WM_NORMAL_HINTS' minimum and maximum size, each 0 x 0 when not given.
  struct TSizeLimits {
    int32_t MinWidth = 0;
    int32_t MinHeight = 0;
    int32_t MaxWidth = 0;
    int32_t MaxHeight = 0;
  };
  TSizeLimits SizeLimits(unsigned long window);

  // Where the pointer is on the screen.
  struct TPointer {
    int32_t X = 0;
    int32_t Y = 0;
    bool operator==(const TPointer&) const = default;
  };
  TPointer Pointer();
  // Moves the pointer to a place on the screen without raw input, as
  // remote-desktop and accessibility tools do.
  void WarpPointer(int32_t x, int32_t y);
  // Maps a small window of its own and gives it the keyboard focus, as when
  // the user turns to another program.
  void FocusAnotherWindow();
  // The X server's screen saver: its idle time before it starts (0 turns it
  // off, -1 gives back the server's default), and whether it is on now.
  void SetScreenSaverTimeout(int seconds);
  bool ScreenSaverRunning();

 private:
  struct TState;
  explicit TX11Probe(std::unique_ptr<TState> state);
  std::unique_ptr<TState> state_;
};

// Calls `pump` (which runs the program's events) until `ready` has held for
// a moment, as a window manager may still change things right after it
// first looks done, or until `timeoutMs` is up. The last answer of `ready`.
bool WaitSettled(const std::function<void()>& pump, const std::function<bool()>& ready, int timeoutMs = 5000);
