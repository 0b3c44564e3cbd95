// The SDL backend. SDL is used for its window, its event queue and its
// message box only: the loop, the timers and the key state are ours.
#include "platform/sdl_platform.h"

#include <algorithm>
#include <vector>

#include <SDL.h>

#include "core/lists/utf8.h"
#include "core/system/time_source.h"
#include "platform/sdl_key_map.h"

namespace platform {

namespace {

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
  TVideoSubsystem video;
  TWindowPtr window;
  uint32_t windowId = 0;
  TBorderStyle borderStyle = TBorderStyle::Single;
  // The client rectangle last asked for: a window manager may drop geometry
  // set before the window is mapped, so it is set again once it is shown.
  SDL_Rect wantedClient{0, 0, 640, 480};
  TPoint lastMouse{};

  // Translates one SDL event; false for events of no interest.
  bool Translate(const SDL_Event& e, TPlatformEvent& out) {
    using TKind = TPlatformEvent::TKind;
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
            ApplyGeometry();
            out.Kind = TKind::Expose;
            return true;
          default: return false;
        }
      case SDL_QUIT:
        out = TPlatformEvent{};
        out.Kind = TKind::Close;
        return true;
      default:
        return false;
    }
  }

  void ApplyGeometry() {
    SDL_SetWindowSize(window.get(), std::max(wantedClient.w, 1), std::max(wantedClient.h, 1));
    SDL_SetWindowPosition(window.get(), wantedClient.x, wantedClient.y);
  }
};

std::unique_ptr<TSdlPlatform> TSdlPlatform::Create(std::string& error) {
  auto impl = std::make_unique<TImpl>();
  // Closing the window is the application's decision, not SDL's.
  SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
  SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
  // Frames are copied by dirty rectangles into the window system's own
  // image; a GL texture in between would only add a driver.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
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
  SDL_GetWindowPosition(impl->window.get(), &impl->wantedClient.x, &impl->wantedClient.y);
  // Keys come as key events only; no text input or input-method window.
  SDL_StopTextInput();
  return std::unique_ptr<TSdlPlatform>(new TSdlPlatform(std::move(impl)));
}

TSdlPlatform::TSdlPlatform(std::unique_ptr<TImpl> impl) : impl_(std::move(impl)) {}

TSdlPlatform::~TSdlPlatform() = default;

uint64_t TSdlPlatform::TickCount() { return GetTickCount64(); }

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
  SDL_SetWindowBordered(impl_->window.get(), style == TBorderStyle::None ? SDL_FALSE : SDL_TRUE);
  SDL_SetWindowResizable(impl_->window.get(), style == TBorderStyle::Sizeable ? SDL_TRUE : SDL_FALSE);
}

void TSdlPlatform::SetBounds(int32_t x, int32_t y, int32_t width, int32_t height) {
  const TRect f = FrameExtents();
  impl_->wantedClient = SDL_Rect{x + f.Left, y + f.Top, std::max(width - f.Left - f.Right, 1),
                                 std::max(height - f.Top - f.Bottom, 1)};
  impl_->ApplyGeometry();
}

TRect TSdlPlatform::Bounds() {
  int x = 0;
  int y = 0;
  SDL_GetWindowPosition(impl_->window.get(), &x, &y);
  const TSize client = ClientSize();
  const TRect f = FrameExtents();
  return MakeRect(x - f.Left, y - f.Top, x + client.Width + f.Right, y + client.Height + f.Bottom);
}

TSize TSdlPlatform::ClientSize() {
  int w = 0;
  int h = 0;
  SDL_GetWindowSize(impl_->window.get(), &w, &h);
  return TSize{w, h};
}

TRect TSdlPlatform::FrameExtents() {
  if (impl_->borderStyle == TBorderStyle::None) return TRect{};
  int top = 0;
  int left = 0;
  int bottom = 0;
  int right = 0;
  // Without a window manager there is no frame, and SDL says so by failing.
  if (SDL_GetWindowBordersSize(impl_->window.get(), &top, &left, &bottom, &right) != 0) return TRect{};
  return MakeRect(left, top, right, bottom);
}

void TSdlPlatform::ShowWindow() {
  SDL_ShowWindow(impl_->window.get());
  SDL_RaiseWindow(impl_->window.get());
  SDL_PumpEvents();
  impl_->ApplyGeometry();
}

void TSdlPlatform::Present(const TPixelView& pixels, std::span<const TRect> rects) {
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

TPoint TSdlPlatform::CursorPos() {
  int x = 0;
  int y = 0;
  SDL_GetGlobalMouseState(&x, &y);
  return TPoint{x, y};
}

TPoint TSdlPlatform::ScreenToClient(TPoint point) {
  int x = 0;
  int y = 0;
  SDL_GetWindowPosition(impl_->window.get(), &x, &y);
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

bool TSdlPlatform::WaitEvent(uint64_t timeoutMs, TPlatformEvent& event) {
  // SDL's wait takes an int; a tick is never more than 10 ms away anyway.
  const uint64_t deadline = TickCount() + timeoutMs;
  SDL_Event e;
  for (;;) {
    const uint64_t now = TickCount();
    const int wait = now >= deadline ? 0 : static_cast<int>(std::min<uint64_t>(deadline - now, 1000));
    if (SDL_WaitEventTimeout(&e, wait) == 0) {
      if (TickCount() >= deadline) return false;
      continue;
    }
    if (impl_->Translate(e, event)) return true;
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
