// The main window as X reports it. SDL caches positions and frame sizes
// from the events it has seen; a window manager changes the frame after
// SDL has used the old one, so placement asks X directly.
#include "platform/x11_window.h"

#include <cstdint>

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xutil.h>

namespace platform {

namespace {

// Properties of windows that may vanish (a window manager's check window)
// are read under a handler that ignores the error, not Xlib's default one,
// which ends the program.
int IgnoreXError(Display* /*display*/, XErrorEvent* /*error*/) { return 0; }

class TIgnoreXErrors {
 public:
  explicit TIgnoreXErrors(Display* display) : display_(display) {
    XSync(display_, False);
    previous_ = XSetErrorHandler(IgnoreXError);
  }
  ~TIgnoreXErrors() {
    XSync(display_, False);
    XSetErrorHandler(previous_);
  }
  TIgnoreXErrors(const TIgnoreXErrors&) = delete;
  TIgnoreXErrors& operator=(const TIgnoreXErrors&) = delete;

 private:
  Display* display_;
  int (*previous_)(Display*, XErrorEvent*) = nullptr;
};

}  // namespace

std::unique_ptr<TX11Window> TX11Window::Attach(SDL_Window* window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11) return nullptr;
  return std::unique_ptr<TX11Window>(new TX11Window(info.info.x11.display, info.info.x11.window));
}

TX11Window::TX11Window(_XDisplay* display, TXId window)
    : display_(display),
      window_(window),
      root_(DefaultRootWindow(display)),
      netFrameExtents_(XInternAtom(display, "_NET_FRAME_EXTENTS", False)),
      netSupportingWmCheck_(XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", False)),
      netSupported_(XInternAtom(display, "_NET_SUPPORTED", False)),
      netWmState_(XInternAtom(display, "_NET_WM_STATE", False)),
      netWmStateFullScreen_(XInternAtom(display, "_NET_WM_STATE_FULLSCREEN", False)),
      motifWmHints_(XInternAtom(display, "_MOTIF_WM_HINTS", False)) {}

int TX11Window::Connection() const { return ConnectionNumber(display_); }

bool TX11Window::ReadProperty(TXId window, TXId property, TXId type, long count, unsigned long* values,
                              unsigned long& got) {
  Atom actualType = 0;
  int format = 0;
  unsigned long items = 0;
  unsigned long after = 0;
  unsigned char* data = nullptr;
  got = 0;
  if (XGetWindowProperty(display_, window, property, 0, count, False, type, &actualType, &format, &items,
                         &after, &data) != Success) {
    return false;
  }
  // 32-bit properties come as longs.
  if (data != nullptr && format == 32 && actualType == type) {
    const auto* longs = reinterpret_cast<const unsigned long*>(data);
    for (unsigned long i = 0; i < items && i < static_cast<unsigned long>(count); ++i) values[i] = longs[i];
    got = items;
  }
  if (data != nullptr) XFree(data);
  return got > 0;
}

bool TX11Window::WindowManagerHasFullScreen() {
  const TIgnoreXErrors guard(display_);
  unsigned long check = 0;
  unsigned long got = 0;
  if (!ReadProperty(root_, netSupportingWmCheck_, XA_WINDOW, 1, &check, got)) return false;
  // A window manager that has gone leaves its property behind; the check
  // window of a live one names itself.
  unsigned long self = 0;
  if (!ReadProperty(check, netSupportingWmCheck_, XA_WINDOW, 1, &self, got) || self != check) return false;
  Atom actualType = 0;
  int format = 0;
  unsigned long items = 0;
  unsigned long after = 0;
  unsigned char* data = nullptr;
  if (XGetWindowProperty(display_, root_, netSupported_, 0, 4096, False, XA_ATOM, &actualType, &format, &items,
                         &after, &data) != Success) {
    return false;
  }
  bool found = false;
  if (data != nullptr && format == 32) {
    const auto* atoms = reinterpret_cast<const Atom*>(data);
    for (unsigned long i = 0; i < items && !found; ++i) found = atoms[i] == netWmStateFullScreen_;
  }
  if (data != nullptr) XFree(data);
  return found;
}

bool TX11Window::Mapped() {
  XWindowAttributes attributes;
  if (XGetWindowAttributes(display_, window_, &attributes) == 0) return false;
  return attributes.map_state == IsViewable;
}

void TX11Window::SetFullScreenState(bool fullScreen) {
  if (fullScreen) {
    // Some window managers refuse full screen to a window of a fixed size;
    // the next size set gives a window its limits again.
    XSizeHints* hints = XAllocSizeHints();
    long supplied = 0;
    if (hints != nullptr && XGetWMNormalHints(display_, window_, hints, &supplied) != 0) {
      hints->flags &= ~(PMinSize | PMaxSize);
      XSetWMNormalHints(display_, window_, hints);
    }
    if (hints != nullptr) XFree(hints);
  }
  XWindowAttributes attributes;
  const bool managed = XGetWindowAttributes(display_, window_, &attributes) != 0 && attributes.map_state != IsUnmapped;
  if (managed) {
    // A mapped window asks the window manager, through the root window.
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.window = window_;
    e.xclient.message_type = netWmState_;
    e.xclient.format = 32;
    e.xclient.data.l[0] = fullScreen ? 1 : 0;  // add, remove
    e.xclient.data.l[1] = static_cast<long>(netWmStateFullScreen_);
    e.xclient.data.l[3] = 1;  // from an application
    XSendEvent(display_, root_, False, SubstructureRedirectMask | SubstructureNotifyMask, &e);
  } else {
    // One not mapped yet sets the state the window manager reads on mapping.
    unsigned long states[64] = {};
    unsigned long got = 0;
    ReadProperty(window_, netWmState_, XA_ATOM, 63, states, got);
    unsigned long kept = 0;
    for (unsigned long i = 0; i < got && i < 63; ++i) {
      if (states[i] != netWmStateFullScreen_) states[kept++] = states[i];
    }
    if (fullScreen) states[kept++] = netWmStateFullScreen_;
    XChangeProperty(display_, window_, netWmState_, XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(states), static_cast<int>(kept));
  }
  XFlush(display_);
}

TRect TX11Window::ClientRect() {
  Window root = 0;
  int x = 0;
  int y = 0;
  unsigned width = 0;
  unsigned height = 0;
  unsigned border = 0;
  unsigned depth = 0;
  if (XGetGeometry(display_, window_, &root, &x, &y, &width, &height, &border, &depth) == 0) return TRect{};
  Window child = 0;
  if (XTranslateCoordinates(display_, window_, root_, 0, 0, &x, &y, &child) == 0) return TRect{};
  return MakeRect(x, y, x + static_cast<int32_t>(width), y + static_cast<int32_t>(height));
}

bool TX11Window::PointerInClient(int32_t& x, int32_t& y) {
  Window root = 0;
  Window topLevel = 0;
  int rootX = 0;
  int rootY = 0;
  int inX = 0;
  int inY = 0;
  unsigned mask = 0;
  // Asked of the root window, whose child under the pointer is the
  // top-level window X would send the motion to.
  if (XQueryPointer(display_, root_, &root, &topLevel, &rootX, &rootY, &inX, &inY, &mask) == 0) return false;
  if (topLevel == 0 || topLevel != TopLevel()) return false;
  XWindowAttributes attributes;
  Window child = 0;
  if (XGetWindowAttributes(display_, window_, &attributes) == 0 || attributes.map_state != IsViewable ||
      XTranslateCoordinates(display_, root_, window_, rootX, rootY, &inX, &inY, &child) == 0) {
    return false;
  }
  if (inX < 0 || inY < 0 || inX >= attributes.width || inY >= attributes.height) return false;
  x = inX;
  y = inY;
  return true;
}

TX11Window::TXId TX11Window::TopLevel() {
  // The window manager's frame, or the window itself where there is none.
  Window window = window_;
  for (int depth = 0; depth < 16; ++depth) {
    Window root = 0;
    Window parent = 0;
    Window* children = nullptr;
    unsigned count = 0;
    if (XQueryTree(display_, window, &root, &parent, &children, &count) == 0) return 0;
    if (children != nullptr) XFree(children);
    if (parent == root || parent == 0) return window;
    window = parent;
  }
  return 0;
}

TRect TX11Window::FrameExtents() {
  // left, right, top, bottom
  unsigned long sides[4] = {};
  unsigned long got = 0;
  if (!ReadProperty(window_, netFrameExtents_, XA_CARDINAL, 4, sides, got) || got < 4) return TRect{};
  // A frame is a few pixels, not a size that could overflow what adds it.
  for (unsigned long& side : sides) side = side > 0xFFFF ? 0 : side;
  return MakeRect(static_cast<int32_t>(sides[0]), static_cast<int32_t>(sides[2]), static_cast<int32_t>(sides[1]),
                  static_cast<int32_t>(sides[3]));
}

void TX11Window::MoveFrameTo(int32_t x, int32_t y) {
  XMoveWindow(display_, window_, x, y);
  XFlush(display_);
}

void TX11Window::SetFrameHints(bool bordered, bool sizeable) {
  // The Motif hints that window managers read for a frame's parts.
  enum : unsigned long {
    kHintFunctions = 1,
    kHintDecorations = 2,
    kFunctionAll = 1,
    kFunctionMove = 4,
    kFunctionMinimise = 8,
    kFunctionClose = 32,
    kDecorationAll = 1,
    kDecorationBorder = 2,
    kDecorationTitle = 8,
    kDecorationMenu = 16,
    kDecorationMinimise = 32,
  };
  // flags, functions, decorations, input mode, status
  unsigned long hints[5] = {kHintFunctions | kHintDecorations, kFunctionAll, kDecorationAll, 0, 0};
  if (!bordered) {
    hints[0] = kHintDecorations;
    hints[2] = 0;
  } else if (!sizeable) {
    hints[1] = kFunctionMove | kFunctionMinimise | kFunctionClose;
    hints[2] = kDecorationBorder | kDecorationTitle | kDecorationMenu | kDecorationMinimise;
  }
  XChangeProperty(display_, window_, motifWmHints_, motifWmHints_, 32, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(hints), 5);
  XFlush(display_);
}

TX11Window::TChange TX11Window::Classify(const SDL_Event& event) const {
  if (event.type != SDL_SYSWMEVENT || event.syswm.msg == nullptr ||
      event.syswm.msg->subsystem != SDL_SYSWM_X11) {
    return TChange::Nothing;
  }
  const XEvent& x = event.syswm.msg->msg.x11.event;
  if (x.xany.window != window_) return TChange::Nothing;
  switch (x.type) {
    case ConfigureNotify:
    case MapNotify:
    case ReparentNotify:
      return TChange::Geometry;
    case PropertyNotify:
      if (x.xproperty.atom == netFrameExtents_) return TChange::FrameExtents;
      if (x.xproperty.atom == netWmState_) return TChange::Geometry;
      return TChange::Nothing;
    default:
      return TChange::Nothing;
  }
}

}  // namespace platform
