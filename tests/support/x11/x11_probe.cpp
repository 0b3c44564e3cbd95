/*
 * Asks the X server about windows and changes its pointer, focus and screen saver through plain
 * Xlib calls. Open makes the connection, and the methods share it and the root window through
 * TState until the destructor closes it. Properties are read through LongProperty, which turns an
 * X error into an empty result, so callers need only check how many values came back. Rectangles
 * are given in root coordinates, except FrameExtents, which holds four widths. The methods that
 * change something end with XSync, so the server has handled the request when they return.
 * WaitSettled needs no connection and merely polls its two callbacks.
 */
#include "tests/support/x11/x11_probe.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/scrnsaver.h>

#include <chrono>
#include <cstdlib>
#include <optional>
#include <thread>

// Defined here so that the header needs no Xlib includes. The member other stays 0 until
// FocusAnotherWindow creates its window, and the destructor uses that to tell whether there is one
// to destroy.
struct TX11Probe::TState {
  Display* display = nullptr;
  Window root = 0;
  Window other = 0;
};

namespace {

// Xlib's default handler ends the process on an X error such as a bad window id. Xlib ignores the
// value returned here.
int IgnoreError(Display* /*display*/, XErrorEvent* /*error*/) { return 0; }

// Up to `count` longs of a 32-bit property; empty when it is absent.
std::vector<unsigned long> LongProperty(Display* display, Window window, const char* name, Atom type,
                                        long count) {
  std::vector<unsigned long> values;
  Atom actualType = 0;
  int format = 0;
  unsigned long items = 0;
  unsigned long after = 0;
  unsigned char* data = nullptr;
  // The handler belongs to the whole process, so it is swapped for as short a time as possible.
  // This XSync delivers errors of earlier requests to the old handler; the one after the query
  // delivers the query's own errors while IgnoreError is still in place.
  XSync(display, False);
  auto* previous = XSetErrorHandler(IgnoreError);
  const int status = XGetWindowProperty(display, window, XInternAtom(display, name, False), 0, count, False, type,
                                        &actualType, &format, &items, &after, &data);
  XSync(display, False);
  XSetErrorHandler(previous);
  // Xlib hands out 32-bit items as an array of C longs, which are 8 bytes wide on 64-bit Linux, so
  // reading them as uint32_t would give wrong values.
  if (status == Success && data != nullptr && format == 32 && actualType == type) {
    const auto* longs = reinterpret_cast<const unsigned long*>(data);
    values.assign(longs, longs + items);
  }
  // Xlib may allocate a buffer even when the property is empty or of another type, so it is freed
  // whatever the check above said.
  if (data != nullptr) XFree(data);
  return values;
}

}  // namespace

std::unique_ptr<TX11Probe> TX11Probe::Open() {
  // An X server that resets after its last client left refuses the next
  // connection for a moment.
  Display* display = XOpenDisplay(nullptr);
  // Up to 20 tries 50 ms apart, about a second in all. Without DISPLAY there is no server to wait
  // for, so the loop is skipped.
  for (int attempt = 0; attempt < 20 && display == nullptr && std::getenv("DISPLAY") != nullptr; ++attempt) {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    display = XOpenDisplay(nullptr);
  }
  if (display == nullptr) return nullptr;
  auto state = std::make_unique<TState>();
  state->display = display;
  state->root = DefaultRootWindow(display);
  return std::unique_ptr<TX11Probe>(new TX11Probe(std::move(state)));
}

TX11Probe::TX11Probe(std::unique_ptr<TState> state) : state_(std::move(state)) {}

TX11Probe::~TX11Probe() {
  if (state_->other != 0) XDestroyWindow(state_->display, state_->other);
  XCloseDisplay(state_->display);
}

bool TX11Probe::WindowManagerRunning() {
  // A window manager that has gone can leave this property on the root window. Its check window is
  // then gone too, the second query comes back empty, and the answer is false.
  const auto check = LongProperty(state_->display, state_->root, "_NET_SUPPORTING_WM_CHECK", XA_WINDOW, 1);
  if (check.empty()) return false;
  const auto self = LongProperty(state_->display, check[0], "_NET_SUPPORTING_WM_CHECK", XA_WINDOW, 1);
  return !self.empty() && self[0] == check[0];
}

int32_t TX11Probe::ScreenWidth() { return DisplayWidth(state_->display, DefaultScreen(state_->display)); }

int32_t TX11Probe::ScreenHeight() { return DisplayHeight(state_->display, DefaultScreen(state_->display)); }

TRect TX11Probe::WorkArea() {
  // The property holds x, y, width and height for each desktop in turn; four values are the first
  // desktop's. For example 0, 30, 1920, 1050 becomes the rectangle 0, 30, 1920, 1080.
  const auto area = LongProperty(state_->display, state_->root, "_NET_WORKAREA", XA_CARDINAL, 4);
  if (area.size() < 4) return MakeRect(0, 0, ScreenWidth(), ScreenHeight());
  const auto at = [&area](size_t i) { return static_cast<int32_t>(area[i]); };
  return MakeRect(at(0), at(1), at(0) + at(2), at(1) + at(3));
}

TRect TX11Probe::ClientRect(unsigned long window) {
  Display* const d = state_->display;
  XWindowAttributes attributes;
  if (XGetWindowAttributes(d, window, &attributes) == 0) return TRect{};
  int x = 0;
  int y = 0;
  Window child = 0;
  // The position in the attributes is relative to the parent, which may be a window manager's
  // frame, so the window's own corner (0, 0) is translated to the root instead.
  XTranslateCoordinates(d, window, state_->root, 0, 0, &x, &y, &child);
  return MakeRect(x, y, x + attributes.width, y + attributes.height);
}

TRect TX11Probe::OuterRect(unsigned long window) {
  Display* const d = state_->display;
  Window current = window;
  // Climbs from parent to parent until the next one up is the root. A parent of 0 means that the
  // window asked about is the root itself.
  for (;;) {
    Window root = 0;
    Window parent = 0;
    Window* children = nullptr;
    unsigned count = 0;
    if (XQueryTree(d, current, &root, &parent, &children, &count) == 0) return TRect{};
    if (children != nullptr) XFree(children);
    if (parent == root || parent == 0) break;
    current = parent;
  }
  Window root = 0;
  int x = 0;
  int y = 0;
  unsigned width = 0;
  unsigned height = 0;
  unsigned border = 0;
  unsigned depth = 0;
  // The parent of current is the root here, so x and y are already screen coordinates. They give
  // the outer corner of the border: a width of 300 with a border of 1 makes a rectangle 302 wide.
  XGetGeometry(d, current, &root, &x, &y, &width, &height, &border, &depth);
  // A window's own border lies outside its size.
  const int32_t b = static_cast<int32_t>(border);
  return MakeRect(x, y, x + static_cast<int32_t>(width) + 2 * b, y + static_cast<int32_t>(height) + 2 * b);
}

TRect TX11Probe::FrameExtents(unsigned long window) {
  const auto sides = LongProperty(state_->display, window, "_NET_FRAME_EXTENTS", XA_CARDINAL, 4);
  if (sides.size() < 4) return TRect{};
  // The property's order is left, right, top, bottom, so the middle two change places: 1, 2, 24, 3
  // becomes Left 1, Top 24, Right 2, Bottom 3.
  return MakeRect(static_cast<int32_t>(sides[0]), static_cast<int32_t>(sides[2]), static_cast<int32_t>(sides[1]),
                  static_cast<int32_t>(sides[3]));
}

bool TX11Probe::Viewable(unsigned long window) {
  XWindowAttributes attributes;
  // IsViewable means that the window and all its ancestors are mapped; a mapped window inside an
  // unmapped frame does not count.
  return XGetWindowAttributes(state_->display, window, &attributes) != 0 && attributes.map_state == IsViewable;
}

std::vector<std::string> TX11Probe::AtomNames(unsigned long window, const std::string& property) {
  std::vector<std::string> names;
  for (unsigned long atom : LongProperty(state_->display, window, property.c_str(), XA_ATOM, 1024)) {
    char* name = XGetAtomName(state_->display, atom);
    if (name == nullptr) continue;
    names.emplace_back(name);
    XFree(name);
  }
  return names;
}

TX11Probe::TSizeLimits TX11Probe::SizeLimits(unsigned long window) {
  TSizeLimits limits;
  XSizeHints* hints = XAllocSizeHints();
  long supplied = 0;
  if (XGetWMNormalHints(state_->display, window, hints, &supplied) != 0) {
    // A hint's fields mean something only when its flag is set; otherwise the limits keep their 0.
    if ((hints->flags & PMinSize) != 0) {
      limits.MinWidth = hints->min_width;
      limits.MinHeight = hints->min_height;
    }
    if ((hints->flags & PMaxSize) != 0) {
      limits.MaxWidth = hints->max_width;
      limits.MaxHeight = hints->max_height;
    }
  }
  XFree(hints);
  return limits;
}

TX11Probe::TPointer TX11Probe::Pointer() {
  Window root = 0;
  Window child = 0;
  int x = 0;
  int y = 0;
  int windowX = 0;
  int windowY = 0;
  unsigned mask = 0;
  XQueryPointer(state_->display, state_->root, &root, &child, &x, &y, &windowX, &windowY, &mask);
  return TPointer{x, y};
}

void TX11Probe::WarpPointer(int32_t x, int32_t y) {
  // With no source window the pointer moves wherever it was, and with the root as destination x
  // and y are absolute.
  XWarpPointer(state_->display, 0, state_->root, 0, 0, 0, 0, x, y);
  XSync(state_->display, False);
}

void TX11Probe::FocusAnotherWindow() {
  Display* const d = state_->display;
  // The window is created once and used again by later calls.
  if (state_->other == 0) {
    state_->other = XCreateSimpleWindow(d, state_->root, 600, 400, 100, 100, 0, 0, 0);
    XStoreName(d, state_->other, "another program");
    XMapRaised(d, state_->other);
  }
  XSync(d, False);
  // Focus goes only to a window that is mapped; a window manager maps it a
  // moment later.
  for (int i = 0; i < 200 && !Viewable(state_->other); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  XSetInputFocus(d, state_->other, RevertToParent, CurrentTime);
  XSync(d, False);
}

void TX11Probe::SetScreenSaverTimeout(int seconds) {
  XSetScreenSaver(state_->display, seconds, 0, DefaultBlanking, DefaultExposures);
  // Restarts the idle time, so the new timeout counts from now, and ends a screen saver that is
  // already on.
  XResetScreenSaver(state_->display);
  XSync(state_->display, False);
}

bool TX11Probe::ScreenSaverRunning() {
  XScreenSaverInfo info{};
  return XScreenSaverQueryInfo(state_->display, state_->root, &info) != 0 && info.state == ScreenSaverOn;
}

bool WaitSettled(const std::function<void()>& pump, const std::function<bool()>& ready, int timeoutMs) {
  using TClock = std::chrono::steady_clock;
  constexpr auto kHold = std::chrono::milliseconds(300);
  const auto end = TClock::now() + std::chrono::milliseconds(timeoutMs);
  // The start of the current unbroken run of true answers; one false answer clears it. If ready
  // turns true at 40 ms, false at 200 ms and true again at 210 ms, success comes at about 510 ms.
  std::optional<TClock::time_point> heldSince;
  while (TClock::now() < end) {
    pump();
    if (!ready()) {
      heldSince.reset();
    } else if (!heldSince) {
      heldSince = TClock::now();
    } else if (TClock::now() - *heldSince >= kHold) {
      return true;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  // Time is up: one last look, which may give true without the full hold. A timeoutMs of 0 comes
  // straight here.
  pump();
  return ready();
}
