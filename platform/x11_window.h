// What the X server itself says about the main window, and the requests
// that SDL's cached frame sizes would get wrong under a window manager.
// Used by the SDL backend only, when SDL's window is an X11 window.
#pragma once

#include <cstdint>
#include <memory>

#include "core/lists/rect.h"

struct SDL_Window;
union SDL_Event;
struct _XDisplay;

namespace platform {

class TX11Window {
 public:
  // What an X event about the window changes for us.
  enum class TChange : uint8_t { Nothing, Geometry, FrameExtents };

  // nullptr when SDL's video driver is not x11.
  static std::unique_ptr<TX11Window> Attach(SDL_Window* window);
  TX11Window(const TX11Window&) = delete;
  TX11Window& operator=(const TX11Window&) = delete;

  unsigned long Id() const { return window_; }
  // The file descriptor of the X connection, readable when events arrive.
  int Connection() const;
  // A window manager runs that offers a full-screen state (EWMH).
  bool WindowManagerHasFullScreen();
  bool Mapped();
  // Asks the window manager for its full-screen state, or to leave it.
  void SetFullScreenState(bool fullScreen);
  // The client area on the root window.
  TRect ClientRect();
  // Where the pointer is in the client area; false when it is outside it,
  // over another window or on another screen.
  bool PointerInClient(int32_t& x, int32_t& y);
  // The window manager's frame on each side; all 0 when it has none.
  TRect FrameExtents();
  // Asks for the outer frame's top-left corner at (x, y): a window manager
  // takes the position of a north-west window as its frame's.
  void MoveFrameTo(int32_t x, int32_t y);
  // Tells the window manager which frame and functions a window of the
  // style gets: a single border has a title, a menu, minimise and close,
  // and can be moved but neither resized nor maximised.
  void SetFrameHints(bool bordered, bool sizeable);
  // For an SDL_SYSWMEVENT (SDL passes on every X event once asked to).
  TChange Classify(const SDL_Event& event) const;

 private:
  using TXId = unsigned long;
  TX11Window(_XDisplay* display, TXId window);
  // The child of the root window that holds the window.
  TXId TopLevel();
  // Up to `count` values of a 32-bit property; false when it is absent.
  bool ReadProperty(TXId window, TXId property, TXId type, long count, unsigned long* values,
                    unsigned long& got);

  _XDisplay* const display_;
  const TXId window_;
  const TXId root_;
  const TXId netFrameExtents_;
  const TXId netSupportingWmCheck_;
  const TXId netSupported_;
  const TXId netWmState_;
  const TXId netWmStateFullScreen_;
  const TXId motifWmHints_;
};

}  // namespace platform
