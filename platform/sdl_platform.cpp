// The SDL backend. SDL is used for its window, its event queue and its
// message box only: the loop, the timers and the key state are ours.
#include "platform/sdl_platform.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <vector>

#include <poll.h>
#include <time.h>

#include <SDL.h>

#include "core/lists/utf8.h"
#include "core/system/time_source.h"
#include "platform/sdl_key_map.h"
#include "platform/short_time_slices.h"
#include "platform/x11_window.h"

namespace platform {

namespace {

// Half a millisecond: the loop's work per tick, a frame included, fits in it.
constexpr uint64_t kLoopTimeSliceNs = 500'000;

struct TWindowDeleter {
  void operator()(SDL_Window* window) const { SDL_DestroyWindow(window); }
};
struct TSurfaceDeleter {
  void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
};
using TWindowPtr = std::unique_ptr<SDL_Window, TWindowDeleter>;
using TSdlSurfacePtr = std::unique_ptr<SDL_Surface, TSurfaceDeleter>;

// SDL_Init and SDL_Quit around the platform's life. SDL_Quit, not just the
// video subsystem: it also frees what SDL keeps beside it (the event queue,
// hints, its bus connection), so that nothing of SDL outlives a clean exit.
struct TVideoSubsystem {
  TVideoSubsystem() = default;
  TVideoSubsystem(const TVideoSubsystem&) = delete;
  TVideoSubsystem& operator=(const TVideoSubsystem&) = delete;
  ~TVideoSubsystem() {
    if (started) SDL_Quit();
  }
  bool started = false;
};

TMouseButton ButtonFromSdl(uint8_t button) {
  switch (button) {
    case SDL_BUTTON_RIGHT: return TMouseButton::Right;
    case SDL_BUTTON_MIDDLE: return TMouseButton::Middle;
    case SDL_BUTTON_X1: return TMouseButton::Extra1;
    case SDL_BUTTON_X2: return TMouseButton::Extra2;
    default: return TMouseButton::Left;
  }
}

}  // namespace

struct TSdlPlatform::TImpl {
  // How often the window is placed again after one request before the
  // window manager is left to have its way, and how long it is watched.
  static constexpr int kMaxPlaceAttempts = 10;
  static constexpr uint64_t kSettleMs = 1000;

  TVideoSubsystem video;
  TWindowPtr window;
  uint32_t windowId = 0;
  // X's own answers; nullptr under another video driver.
  std::unique_ptr<TX11Window> x11;
  TBorderStyle borderStyle = TBorderStyle::Single;
  // A sizeable style not yet shown to the window manager, see RequestBorderStyle.
  bool borderStylePending = false;
  // In the window manager's full-screen state.
  bool wmFullScreen = false;
  // Where the window is to be: the outer frame's top-left corner and the
  // client size. A window manager may drop geometry set before the window
  // is mapped, or apply it with a frame it changes afterwards, so it is
  // checked against X and asked for again while `placing`.
  TPoint wantedOrigin{};
  TSize wantedClient{640, 480};
  // The frame the wanted place was worked out with.
  TRect placedFrame{};
  bool placing = false;
  int placeAttempts = 0;
  uint64_t settleUntil = 0;
  TPoint lastMouse{};
  // The X connection the loop waits on; -1 under another video driver.
  int connection = -1;

  TImpl() = default;
  TImpl(const TImpl&) = delete;
  TImpl& operator=(const TImpl&) = delete;
  // SDL keeps the event state beyond its video: the X events stop with
  // the window that asked for them.
  ~TImpl() {
    if (!x11) return;
    SDL_EventState(SDL_SYSWMEVENT, SDL_DISABLE);
    SDL_FlushEvent(SDL_SYSWMEVENT);
  }

  // Translates one SDL event; false for events of no interest.
  bool Translate(const SDL_Event& e, TPlatformEvent& out) {
    using TKind = TPlatformEvent::TKind;
    FlushBorderStyle();
    switch (e.type) {
      case SDL_KEYDOWN:
      case SDL_KEYUP:
        if (e.key.windowID != windowId) return false;
        out = TPlatformEvent{};
        out.Kind = e.type == SDL_KEYDOWN ? TKind::KeyDown : TKind::KeyUp;
        out.Key = KeyCodeFromSdl(e.key.keysym.sym, e.key.keysym.scancode);
        return out.Key != 0;
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP:
        if (e.button.windowID != windowId) return false;
        out = TPlatformEvent{};
        out.Kind = e.type == SDL_MOUSEBUTTONDOWN ? TKind::MouseDown : TKind::MouseUp;
        out.Button = ButtonFromSdl(e.button.button);
        out.X = e.button.x;
        out.Y = e.button.y;
        out.DoubleClick = e.type == SDL_MOUSEBUTTONDOWN && e.button.clicks == 2;
        lastMouse = TPoint{out.X, out.Y};
        return true;
      case SDL_MOUSEMOTION:
        if (e.motion.windowID != windowId) return false;
        out = TPlatformEvent{};
        out.Kind = TKind::MouseMove;
        out.X = e.motion.x;
        out.Y = e.motion.y;
        lastMouse = TPoint{out.X, out.Y};
        return true;
      case SDL_MOUSEWHEEL: {
        if (e.wheel.windowID != windowId || e.wheel.y == 0) return false;
        out = TPlatformEvent{};
        out.Kind = TKind::MouseWheel;
        const int32_t notches = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.wheel.y : e.wheel.y;
        out.WheelDelta = notches * 120;
        out.X = lastMouse.X;
        out.Y = lastMouse.Y;
        return true;
      }
      case SDL_WINDOWEVENT:
        if (e.window.windowID != windowId) return false;
        out = TPlatformEvent{};
        switch (e.window.event) {
          case SDL_WINDOWEVENT_FOCUS_GAINED: out.Kind = TKind::FocusGained; return true;
          case SDL_WINDOWEVENT_FOCUS_LOST: out.Kind = TKind::FocusLost; return true;
          case SDL_WINDOWEVENT_EXPOSED: out.Kind = TKind::Expose; return true;
          case SDL_WINDOWEVENT_CLOSE: out.Kind = TKind::Close; return true;
          case SDL_WINDOWEVENT_SHOWN:
            StartPlacing();
            out.Kind = TKind::Expose;
            return true;
          default: return false;
        }
      case SDL_SYSWMEVENT:
        return x11 && WindowSystemEvent(e, out);
      case SDL_QUIT:
        out = TPlatformEvent{};
        out.Kind = TKind::Close;
        return true;
      default:
        return false;
    }
  }

  // An X event about the window: keep placing it, and tell the listener
  // when the window manager's frame changed under a placed window.
  bool WindowSystemEvent(const SDL_Event& e, TPlatformEvent& out) {
    const TX11Window::TChange change = x11->Classify(e);
    if (change == TX11Window::TChange::Nothing) return false;
    bool reframed = false;
    if (change == TX11Window::TChange::FrameExtents && Framed()) {
      const TRect frame = x11->FrameExtents();
      if (frame != placedFrame) {
        placedFrame = frame;
        reframed = true;
        placing = true;
        placeAttempts = 0;
        settleUntil = GetTickCount64() + kSettleMs;
      }
    }
    KeepPlacing();
    if (reframed) {
      out = TPlatformEvent{};
      out.Kind = TPlatformEvent::TKind::FrameChanged;
      return true;
    }
    return change == TX11Window::TChange::Geometry && PointerMovedInWindow(out);
  }

  // X sends no motion when the window moves or grows under a still
  // pointer (Alt+Enter with the mouse at rest): the pointer is asked where
  // it now is, so that the drawn cursor and the hover stay under it.
  bool PointerMovedInWindow(TPlatformEvent& out) {
    TPoint at;
    if (!x11->PointerInClient(at.X, at.Y) || at == lastMouse) return false;
    lastMouse = at;
    out = TPlatformEvent{};
    out.Kind = TPlatformEvent::TKind::MouseMove;
    out.X = at.X;
    out.Y = at.Y;
    return true;
  }

  // A window a window manager may frame: bordered and not full screen.
  bool Framed() const { return borderStyle != TBorderStyle::None && !wmFullScreen; }

  TRect FrameExtents() {
    if (!Framed()) return TRect{};
    if (x11) return x11->FrameExtents();
    int top = 0;
    int left = 0;
    int bottom = 0;
    int right = 0;
    // Without a window manager there is no frame, and SDL says so by failing.
    if (SDL_GetWindowBordersSize(window.get(), &top, &left, &bottom, &right) != 0) return TRect{};
    return MakeRect(left, top, right, bottom);
  }

  void ApplyBorderStyle() {
    const bool bordered = borderStyle != TBorderStyle::None;
    const bool sizeable = borderStyle == TBorderStyle::Sizeable;
    SDL_SetWindowBordered(window.get(), bordered ? SDL_TRUE : SDL_FALSE);
    SDL_SetWindowResizable(window.get(), sizeable ? SDL_TRUE : SDL_FALSE);
    // SDL's size limits alone leave some window managers' maximise button.
    if (x11) x11->SetFrameHints(bordered, sizeable);
  }

  // Switching a window between fixed sizes passes through sizeable (so
  // that the new size is taken); a window manager that saw the sizeable
  // state may keep its resize handle on the fixed window (openbox does).
  // SDL moves a fixed window's size limits with its size anyway, so a
  // sizeable style waits for the next look at events or pixels, by which
  // time it has normally been replaced.
  void RequestBorderStyle() {
    borderStylePending = x11 && borderStyle == TBorderStyle::Sizeable;
    if (!borderStylePending) ApplyBorderStyle();
  }

  void FlushBorderStyle() {
    if (!borderStylePending || wmFullScreen) return;
    borderStylePending = false;
    ApplyBorderStyle();
  }

  void LeaveWmFullScreen() {
    if (!wmFullScreen) return;
    x11->SetFullScreenState(false);
    wmFullScreen = false;
    RequestBorderStyle();
  }

  void StartPlacing() {
    if (wmFullScreen) return;
    placing = true;
    placeAttempts = 0;
    settleUntil = GetTickCount64() + kSettleMs;
    Place(true);
  }

  // Asks for whatever part of the wanted place X does not report yet; for
  // a new place, the size in any case, which also sets a fixed window's
  // size limits again.
  void Place(bool newPlace = false) {
    const TSize client{std::max(wantedClient.Width, 1), std::max(wantedClient.Height, 1)};
    if (!x11) {
      SDL_SetWindowSize(window.get(), client.Width, client.Height);
      const TRect f = FrameExtents();
      SDL_SetWindowPosition(window.get(), wantedOrigin.X + f.Left, wantedOrigin.Y + f.Top);
      return;
    }
    const TRect now = x11->ClientRect();
    // Through SDL, which keeps its size limits of a fixed-size window with it.
    if (newPlace || now.Right - now.Left != client.Width || now.Bottom - now.Top != client.Height)
      SDL_SetWindowSize(window.get(), client.Width, client.Height);
    // SDL moves a fixed window as it sizes it, by the frame it cached.
    const TRect f = x11->FrameExtents();
    if (newPlace || now.Left - f.Left != wantedOrigin.X || now.Top - f.Top != wantedOrigin.Y)
      x11->MoveFrameTo(wantedOrigin.X, wantedOrigin.Y);
  }

  // Places the window again while X reports it elsewhere, within a few
  // attempts; once it is in place and has settled, the window is left alone
  // (the user may move it).
  void KeepPlacing() {
    if (!placing || wmFullScreen || !x11->Mapped()) return;
    const TRect client = x11->ClientRect();
    const TRect f = x11->FrameExtents();
    const bool inPlace = client.Left - f.Left == wantedOrigin.X && client.Top - f.Top == wantedOrigin.Y &&
                         client.Right - client.Left == std::max(wantedClient.Width, 1) &&
                         client.Bottom - client.Top == std::max(wantedClient.Height, 1);
    if (inPlace) {
      if (GetTickCount64() >= settleUntil) placing = false;
      return;
    }
    if (++placeAttempts > kMaxPlaceAttempts) {
      placing = false;
      return;
    }
    Place();
  }
};

std::unique_ptr<TSdlPlatform> TSdlPlatform::Create(std::string& error) {
  auto impl = std::make_unique<TImpl>();
  // Closing the window is the application's decision, not SDL's.
  SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
  SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
  // SDL keeps the screen awake by default; a window that may show a still
  // menu for hours leaves that to the desktop, as other programs do.
  SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
  // Frames are copied by dirty rectangles into the window system's own
  // image; a GL texture in between would only add a driver.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  // Without a display SDL would fall back to an off-screen driver, and the
  // program would run where nobody sees it. A driver the user set wins.
  const char* driver = std::getenv("SDL_VIDEODRIVER");
  if (driver == nullptr || *driver == '\0') SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "x11", SDL_HINT_OVERRIDE);
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    error = SDL_GetError();
    return nullptr;
  }
  impl->video.started = true;
  impl->window.reset(SDL_CreateWindow("", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, 640, 480,
                                      SDL_WINDOW_HIDDEN));
  if (!impl->window) {
    error = SDL_GetError();
    return nullptr;
  }
  impl->windowId = SDL_GetWindowID(impl->window.get());
  SDL_GetWindowPosition(impl->window.get(), &impl->wantedOrigin.X, &impl->wantedOrigin.Y);
  impl->x11 = TX11Window::Attach(impl->window.get());
  // The window manager's framing reaches us as X events only.
  if (impl->x11) {
    SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
    impl->connection = impl->x11->Connection();
  }
  // Keys come as key events only; no text input or input-method window.
  SDL_StopTextInput();
  // The thread that makes the platform runs its loop, which works for a few
  // microseconds a tick: a slice far below the default lets it in on time
  // when other work keeps every core busy.
  RequestShortTimeSlices(kLoopTimeSliceNs);
  return std::unique_ptr<TSdlPlatform>(new TSdlPlatform(std::move(impl)));
}

TSdlPlatform::TSdlPlatform(std::unique_ptr<TImpl> impl) : impl_(std::move(impl)) {}

TSdlPlatform::~TSdlPlatform() = default;

uint64_t TSdlPlatform::TickCount() { return GetTickCount64(); }

uint64_t TSdlPlatform::TickCountNs() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<uint64_t>(now.tv_sec) * 1'000'000'000u + static_cast<uint64_t>(now.tv_nsec);
}

void TSdlPlatform::SetApplicationTitle(std::u16string_view title) {
  SDL_SetHint(SDL_HINT_APP_NAME, Utf16ToUtf8(title).c_str());
}

void TSdlPlatform::ShowErrorMessage(std::u16string_view caption, std::u16string_view text) {
  SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, Utf16ToUtf8(caption).c_str(), Utf16ToUtf8(text).c_str(),
                           impl_->window.get());
}

void TSdlPlatform::SetCaption(std::u16string_view caption) {
  SDL_SetWindowTitle(impl_->window.get(), Utf16ToUtf8(caption).c_str());
}

void TSdlPlatform::SetBorderStyle(TBorderStyle style) {
  impl_->borderStyle = style;
  // In the full-screen state it waits for the next SetBounds.
  if (!impl_->wmFullScreen) impl_->RequestBorderStyle();
}

void TSdlPlatform::SetBounds(int32_t x, int32_t y, int32_t width, int32_t height) {
  // The frame the caller worked the bounds out with: none while full
  // screen. The window manager's new frame comes as FrameChanged.
  const TRect f = impl_->FrameExtents();
  impl_->LeaveWmFullScreen();
  impl_->placedFrame = f;
  impl_->wantedOrigin = TPoint{x, y};
  impl_->wantedClient = TSize{std::max(width - f.Left - f.Right, 1), std::max(height - f.Top - f.Bottom, 1)};
  impl_->StartPlacing();
}

void TSdlPlatform::SetFullScreenBounds() {
  // Where a window manager runs, only its full-screen state keeps it from
  // framing, moving or covering the window.
  if (impl_->x11 && impl_->x11->WindowManagerHasFullScreen()) {
    impl_->borderStyle = TBorderStyle::None;
    impl_->borderStylePending = false;
    impl_->placing = false;
    if (impl_->wmFullScreen) return;
    // Asked of the window manager directly: SDL's own full-screen switch
    // also warps the pointer, to where the window stood before the window
    // manager moved it.
    impl_->x11->SetFullScreenState(true);
    impl_->wmFullScreen = true;
    return;
  }
  TPlatform::SetFullScreenBounds();
}

TRect TSdlPlatform::Bounds() {
  const TRect f = impl_->FrameExtents();
  TRect client;
  if (impl_->x11) {
    client = impl_->x11->ClientRect();
  } else {
    int x = 0;
    int y = 0;
    SDL_GetWindowPosition(impl_->window.get(), &x, &y);
    const TSize size = ClientSize();
    client = MakeRect(x, y, x + size.Width, y + size.Height);
  }
  return MakeRect(client.Left - f.Left, client.Top - f.Top, client.Right + f.Right, client.Bottom + f.Bottom);
}

TSize TSdlPlatform::ClientSize() {
  // What was asked for: a window manager applies it a moment later.
  if (impl_->wmFullScreen) return ScreenSize();
  return TSize{std::max(impl_->wantedClient.Width, 1), std::max(impl_->wantedClient.Height, 1)};
}

TRect TSdlPlatform::FrameExtents() { return impl_->FrameExtents(); }

void TSdlPlatform::ShowWindow() {
  impl_->FlushBorderStyle();
  SDL_ShowWindow(impl_->window.get());
  SDL_RaiseWindow(impl_->window.get());
  SDL_PumpEvents();
  impl_->StartPlacing();
}

void TSdlPlatform::Present(const TPixelView& pixels, std::span<const TRect> rects) {
  impl_->FlushBorderStyle();
  // The window surface is replaced on every resize: fetch it each time.
  SDL_Surface* const target = SDL_GetWindowSurface(impl_->window.get());
  if (target == nullptr || pixels.Pixels == nullptr) return;
  TSdlSurfacePtr source(SDL_CreateRGBSurfaceWithFormatFrom(
      const_cast<uint32_t*>(pixels.Pixels), pixels.Width, pixels.Height, 32,
      pixels.Stride * static_cast<int>(sizeof(uint32_t)), SDL_PIXELFORMAT_XRGB8888));
  if (!source) return;
  SDL_SetSurfaceBlendMode(source.get(), SDL_BLENDMODE_NONE);
  const TRect bounds = MakeRect(0, 0, std::min(pixels.Width, target->w), std::min(pixels.Height, target->h));
  std::vector<SDL_Rect> shown;
  shown.reserve(rects.size());
  for (const TRect& r : rects) {
    TRect clipped;
    if (!IntersectRects(clipped, r, bounds)) continue;
    SDL_Rect area{clipped.Left, clipped.Top, clipped.Right - clipped.Left, clipped.Bottom - clipped.Top};
    SDL_Rect destination = area;
    SDL_BlitSurface(source.get(), &area, target, &destination);
    shown.push_back(area);
  }
  if (!shown.empty()) {
    SDL_UpdateWindowSurfaceRects(impl_->window.get(), shown.data(), static_cast<int>(shown.size()));
  }
}

void TSdlPlatform::FillWindowRect(const TRect& rect, uint32_t colour) {
  impl_->FlushBorderStyle();
  SDL_Surface* const target = SDL_GetWindowSurface(impl_->window.get());
  if (target == nullptr) return;
  TRect clipped;
  if (!IntersectRects(clipped, rect, MakeRect(0, 0, target->w, target->h))) return;
  SDL_Rect area{clipped.Left, clipped.Top, clipped.Right - clipped.Left, clipped.Bottom - clipped.Top};
  SDL_FillRect(target, &area,
               SDL_MapRGB(target->format, static_cast<uint8_t>(colour >> 16), static_cast<uint8_t>(colour >> 8),
                          static_cast<uint8_t>(colour)));
  SDL_UpdateWindowSurfaceRects(impl_->window.get(), &area, 1);
}

uint64_t TSdlPlatform::X11WindowId() const { return impl_->x11 ? impl_->x11->Id() : 0; }

void TSdlPlatform::ReadWindowPixels(TSurface& out) {
  SDL_Surface* const source = SDL_GetWindowSurface(impl_->window.get());
  if (source == nullptr) {
    out.SetSize(0, 0);
    return;
  }
  out.SetSize(source->w, source->h);
  SDL_ConvertPixels(source->w, source->h, source->format->format, source->pixels, source->pitch,
                    SDL_PIXELFORMAT_XRGB8888, out.Row(0), out.Width() * static_cast<int>(sizeof(uint32_t)));
}

void TSdlPlatform::SetCursorVisible(bool visible) { SDL_ShowCursor(visible ? SDL_ENABLE : SDL_DISABLE); }

TPoint TSdlPlatform::PointerPos() {
  // Not SDL's global pointer state: it follows raw input only and misses
  // a pointer warped to a place.
  return impl_->lastMouse;
}

TPoint TSdlPlatform::ScreenToClient(TPoint point) {
  int x = 0;
  int y = 0;
  if (impl_->x11) {
    const TRect client = impl_->x11->ClientRect();
    x = client.Left;
    y = client.Top;
  } else {
    SDL_GetWindowPosition(impl_->window.get(), &x, &y);
  }
  return TPoint{point.X - x, point.Y - y};
}

TSize TSdlPlatform::ScreenSize() {
  SDL_DisplayMode mode;
  const int display = std::max(SDL_GetWindowDisplayIndex(impl_->window.get()), 0);
  if (SDL_GetDesktopDisplayMode(display, &mode) != 0) return TSize{640, 480};
  return TSize{mode.w, mode.h};
}

TRect TSdlPlatform::WorkArea() {
  SDL_Rect area;
  const int display = std::max(SDL_GetWindowDisplayIndex(impl_->window.get()), 0);
  if (SDL_GetDisplayUsableBounds(display, &area) != 0) {
    const TSize screen = ScreenSize();
    return MakeRect(0, 0, screen.Width, screen.Height);
  }
  return MakeRect(area.x, area.y, area.x + area.w, area.y + area.h);
}

bool TSdlPlatform::WaitEvent(uint64_t deadlineNs, TPlatformEvent& event) {
  SDL_Event e;
  for (;;) {
    // What has come already; polling reads the connection dry first.
    while (SDL_PollEvent(&e) != 0) {
      if (impl_->Translate(e, event)) return true;
    }
    const uint64_t now = TickCountNs();
    if (now >= deadlineNs) return false;
    const uint64_t left = deadlineNs - now;
    if (impl_->connection >= 0) {
      // Asleep until the X server writes or the deadline passes, to the
      // nanosecond: SDL's own wait counts whole milliseconds.
      pollfd readable{impl_->connection, POLLIN, 0};
      const timespec timeout{static_cast<time_t>(left / 1'000'000'000u),
                             static_cast<long>(left % 1'000'000'000u)};
      // A connection that cannot be waited on would make this loop spin:
      // wait as without one from then on.
      if (ppoll(&readable, 1, &timeout, nullptr) < 0 && errno != EINTR) impl_->connection = -1;
      continue;
    }
    // Another video driver: SDL waits all but the last millisecond or two,
    // the monotonic clock the rest.
    const uint64_t wholeMs = left / kNanosecondsPerMs;
    if (wholeMs >= 2) {
      const int wait = static_cast<int>(std::min<uint64_t>(wholeMs - 1, 1000));
      if (SDL_WaitEventTimeout(&e, wait) != 0 && impl_->Translate(e, event)) return true;
      continue;
    }
    const timespec at{static_cast<time_t>(deadlineNs / 1'000'000'000u),
                      static_cast<long>(deadlineNs % 1'000'000'000u)};
    clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &at, nullptr);
  }
}

bool TSdlPlatform::PollEvent(TPlatformEvent& event) {
  SDL_Event e;
  while (SDL_PollEvent(&e) != 0) {
    if (impl_->Translate(e, event)) return true;
  }
  return false;
}

}  // namespace platform
