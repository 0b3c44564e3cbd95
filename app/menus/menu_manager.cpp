// The menu manager: screens, routing, logical space, dirty rectangles and
// the frame.
#include "app/menus/menu_manager.h"

#include <algorithm>
#include <string>

#include "app/display_control.h"
#include "app/resources/base_pictures.h"
#include "app/resources/bitmap_font.h"
#include "app/resources/screen_drawing.h"
#include "app/resources/settings.h"
#include "platform/builtin_font.h"

// Keeps the list of screens, sends input to the current one, and collects the changed parts of the
// back buffer as dirty rectangles that a frame repaints and copies to the window. Screens enter
// and leave the list by themselves, while TAppMenuManager owns those its factory makes. DrawFrame
// fixes the order: mark the cursor and text, make the painter, update and paint the screen, draw
// the cursor on top, copy, then empty the list. Rectangles added during the frame pass through
// ClearLateRect, which reads the painter that DrawFrame publishes.
std::unique_ptr<TAppMenuManager> MenuManager;

namespace {

bool SoundInMenu() {
  return Settings != nullptr && Settings->SoundInMenu;
}

bool ShowFramesPerSecond() {
  return Settings != nullptr && Settings->ShowFramePerSecond;
}

std::u16string DecimalText(int32_t value) {
  const std::string digits = std::to_string(value);
  // Digits and a minus sign are ASCII, so widening each char gives the right UTF-16 unit.
  return std::u16string(digits.begin(), digits.end());
}

// The frames-per-second text in the built-in font, white on black, at the
// back buffer's top-left corner.
void DrawFramesPerSecond(TSpriteBitmap& target, std::u16string_view text) {
  platform::TSurface cell(platform::BuiltinTextWidth(text), platform::BuiltinTextHeight());
  platform::DrawBuiltinText(cell, 0, 0, text, 0xFFFFFF, 0x000000);
  // The smaller of both sizes bounds the copy: text wider or higher than the back buffer is cut
  // off, not written past its rows.
  const int32_t width = std::min(cell.Width(), target.Width());
  const int32_t height = std::min(cell.Height(), target.Height());
  for (int32_t y = 0; y < height; ++y) std::copy_n(cell.Row(y), width, target.Row(y));
}

// Names the painter of the frame for as long as the frame is drawn, also
// when the frame throws.
class TFramePainterScope {
 public:
  TFramePainterScope(const TScreenPainter*& slot, const TScreenPainter& painter) : slot_(slot) {
    slot_ = &painter;
  }
  ~TFramePainterScope() { slot_ = nullptr; }
  TFramePainterScope(const TFramePainterScope&) = delete;
  TFramePainterScope& operator=(const TFramePainterScope&) = delete;

 private:
  const TScreenPainter*& slot_;
};

}  // namespace

// ------------------------------------------------------------ TMenuManager

void TMenuManager::AddScreen(TMenuScreen& screen) {
  screens_.push_back(&screen);
}

void TMenuManager::RemoveScreen(TMenuScreen& screen) {
  // The list holds plain pointers, so a screen must leave it before it is gone. A screen that is
  // not listed is ignored.
  const auto it = std::find(screens_.begin(), screens_.end(), &screen);
  if (it != screens_.end()) screens_.erase(it);
}

// The hooks may make or free screens: the list is indexed afresh each step.
void TMenuManager::NotifyPicturesLoaded() {
  for (size_t i = 0; i < screens_.size(); ++i) screens_[i]->PicturesLoaded();
}

void TMenuManager::NotifyDisplayLeave() {
  for (size_t i = 0; i < screens_.size(); ++i) screens_[i]->DisplayLeave();
}

void TMenuManager::NotifyDisplayEnter() {
  for (size_t i = 0; i < screens_.size(); ++i) screens_[i]->DisplayEnter();
  // Comes after the hooks and replaces the whole list, so whatever they marked is covered too.
  InvalidateAll();
}

void TMenuManager::RouteKeyDown(platform::TKeyCode key, platform::TShiftState shift) {
  if (TMenuScreen* screen = CurrentScreen()) screen->KeyDown(key, shift);
}

void TMenuManager::RouteKeyUp(platform::TKeyCode key, platform::TShiftState shift) {
  if (TMenuScreen* screen = CurrentScreen()) screen->KeyUp(key, shift);
}

// The screen may switch screens: the follow-up move goes to whichever
// screen is current afterwards.
void TMenuManager::RouteMouseDown(platform::TMouseButton button, platform::TShiftState shift,
                                  int32_t x, int32_t y) {
  if (TMenuScreen* screen = CurrentScreen()) screen->MouseDown(button, shift, x, y);
  RouteMouseMove(platform::TShiftState{}, x, y);
}

void TMenuManager::RouteMouseUp(platform::TMouseButton button, platform::TShiftState shift,
                                int32_t x, int32_t y) {
  if (TMenuScreen* screen = CurrentScreen()) screen->MouseUp(button, shift, x, y);
  RouteMouseMove(platform::TShiftState{}, x, y);
}

void TMenuManager::RouteMouseMove(platform::TShiftState shift, int32_t x, int32_t y) {
  if (TMenuScreen* screen = CurrentScreen()) screen->MouseMove(shift, x, y);
  // The cursor moves even when no screen is current.
  MoveCursor(x, y);
}

void TMenuManager::RouteMouseWheel(int32_t wheelDelta) {
  if (TMenuScreen* screen = CurrentScreen()) screen->MouseWheel(wheelDelta);
}

int32_t TMenuManager::BackBufferWidth() const {
  return Display != nullptr ? Display->BackBufferWidth() : 0;
}

int32_t TMenuManager::BackBufferHeight() const {
  return Display != nullptr ? Display->BackBufferHeight() : 0;
}

TLogicalScale TMenuManager::Scale() const {
  // Worked out afresh on each call, so a changed back-buffer size takes effect at once.
  return TLogicalScale(BackBufferWidth(), BackBufferHeight());
}

TFontMetrics TMenuManager::Metrics() const {
  return TFontMetrics(FontInfo, Scale());
}

void TMenuManager::AddDirtyRect(const TRect& rect) {
  const int32_t w = BackBufferWidth();
  const int32_t h = BackBufferHeight();
  if (rect.Left >= w || rect.Top >= h || rect.Right <= 0 || rect.Bottom <= 0) return;
  // In a 640 x 480 buffer {-10, 470, 20, 500} becomes {0, 470, 20, 480}. The test after this drops
  // empty or reversed rectangles, such as {50, 50, 50, 80}, which pass the first one.
  const TRect clipped{std::max(rect.Left, 0), std::max(rect.Top, 0), std::min(rect.Right, w),
                      std::min(rect.Bottom, h)};
  if (clipped.Left >= clipped.Right || clipped.Top >= clipped.Bottom) return;
  // Must run before the push: once listed, the rectangle would count as covered and would not be
  // cleared.
  ClearLateRect(clipped);
  dirtyRects_.push_back(clipped);
}

void TMenuManager::InvalidateAll() {
  const TRect whole = MakeRect(0, 0, BackBufferWidth(), BackBufferHeight());
  // Reads the old list to find what is still uncovered, so it has to come before the assignment.
  ClearLateRect(whole);
  dirtyRects_.assign(1, whole);
}

void TMenuManager::ClearLateRect(const TRect& rect) {
  // Between frames framePainter_ is null and nothing is cleared here. Within a frame, an empty
  // clear colour means that the painter has not cleared yet.
  if (framePainter_ == nullptr || Display == nullptr ||
      framePainter_->Scope() != TPaintScope::DirtyRectangles)
    return;
  const std::optional<uint32_t> colour = framePainter_->ClearColour();
  // Whatever the list covers was cleared with it, and may be drawn already.
  if (colour) FillUncoveredRect(Display->BackBuffer(), rect, dirtyRects_, *colour);
}

bool TMenuManager::RectsOverlap(const TRect& a, const TRect& b) {
  // The overlap must have a positive width and height. For 0..10 and 10..20 the test is 10 < 10,
  // so they do not meet, and an empty rectangle meets nothing.
  return std::max(a.Left, b.Left) < std::min(a.Right, b.Right) &&
         std::max(a.Top, b.Top) < std::min(a.Bottom, b.Bottom);
}

bool TMenuManager::IntersectsDirty(const TRect& r) const {
  return std::any_of(dirtyRects_.begin(), dirtyRects_.end(),
                     [&r](const TRect& d) { return RectsOverlap(r, d); });
}

bool TMenuManager::SpriteMeetsDirty(int32_t x, int32_t y, const TSprite& sprite) const {
  // Added in 64 bits and capped, so a sprite near the upper limit cannot get a negative right or
  // bottom edge.
  const int64_t right = std::min<int64_t>(int64_t{x} + SpriteWidth(sprite), INT32_MAX);
  const int64_t bottom = std::min<int64_t>(int64_t{y} + SpriteHeight(sprite), INT32_MAX);
  return IntersectsDirty(MakeRect(x, y, static_cast<int32_t>(right), static_cast<int32_t>(bottom)));
}

void TMenuManager::MoveCursor(int32_t x, int32_t y) {
  // A resting pointer marks nothing and so causes no repainting.
  if (x == CursorX && y == CursorY) return;
  // 64 bits: a pointer far outside the window must not wrap round.
  const auto cursorRect = [this](int32_t left, int32_t top) {
    return MakeRect(left, top, TLogicalScale::Clamp32(int64_t{left} + CursorWidth),
                    TLogicalScale::Clamp32(int64_t{top} + CursorHeight));
  };
  // The old place is marked so that the picture there is painted over, the new one so that the
  // cursor is drawn. This must happen before CursorX and CursorY change. A move from 100 to 110
  // with width 32 lists 100..132 and 110..142, overlap included.
  AddDirtyRect(cursorRect(CursorX, CursorY));
  AddDirtyRect(cursorRect(x, y));
  CursorX = x;
  CursorY = y;
}

void TMenuManager::ClickSoundHook() {
  if (updateLock_ != 0 || !SoundInMenu()) return;
}

void TMenuManager::FocusSoundHook() {
  if (updateLock_ != 0 || !SoundInMenu()) return;
}

platform::TPoint TMenuManager::PointerPosition() const {
  if (Display == nullptr) return platform::TPoint{};
  return Display->Platform().PointerPos();
}

// --------------------------------------------------------- TAppMenuManager

TAppMenuManager::TAppMenuManager(const TScreenFactory& makeScreen) {
  // Each screen adds itself to the base list while it is constructed, so that list gets id order
  // as well. A screen that asks for a later id during this loop gets null.
  for (int id = 0; id < kScreenCount; ++id) {
    if (makeScreen)
      screens_[static_cast<size_t>(id)] = makeScreen(*this, static_cast<TScreenId>(id));
  }
}

TAppMenuManager::~TAppMenuManager() {
  // Left to itself the array would be destroyed from its last element. Here the screens go in id
  // order while the manager is still whole, because each one calls RemoveScreen as it dies.
  for (std::unique_ptr<TMenuScreen>& screen : screens_) screen.reset();
}

TMenuScreen* TAppMenuManager::Screen(TScreenId id) const {
  const auto index = static_cast<size_t>(id);
  return index < screens_.size() ? screens_[index].get() : nullptr;
}

void TAppMenuManager::ShowScreen(TScreenId id) {
  // Asking for the current screen does nothing; its Show is not run again.
  if (id == currentScreenId_ || static_cast<size_t>(id) >= screens_.size()) return;
  // Set before Show, so Show sees the new id and may itself switch on to another screen. An id
  // without a screen becomes current as well.
  currentScreenId_ = id;
  if (TMenuScreen* screen = CurrentScreen()) screen->Show();
}

void TAppMenuManager::ShowMenu() {
  if (Settings == nullptr) return;
  // Any other index leaves the current screen in place.
  if (Settings->MenuIndex == 0) {
    ShowScreen(TScreenId::GameGrid);
  } else if (Settings->MenuIndex == 1) {
    ShowScreen(TScreenId::GameList);
  }
}

void TAppMenuManager::QuitApplication() {
  if (OnQuit) {
    OnQuit();
  } else if (Display != nullptr) {
    Display->Platform().Quit();
  }
}

void TAppMenuManager::DrawFrame() {
  if (Display == nullptr) return;
  TBackBuffer& backBuffer = Display->BackBuffer();
  const platform::TPoint pointer = PointerPosition();
  // Reading the pointer in every frame keeps the cursor right even when no move was routed.
  MoveCursor(pointer.X, pointer.Y);
  const bool showFps = ShowFramesPerSecond();
  std::u16string fpsText;
  if (showFps) {
    // Kept for the end of the frame, so the text drawn is the one whose rectangle was marked.
    // Twice its width also covers the rest of a longer number before it: with equal cells, 60
    // after 120 marks four cells and clears the old third digit.
    fpsText = DecimalText(FramesPerSecond);
    AddDirtyRect(
        MakeRect(0, 0, 2 * platform::BuiltinTextWidth(fpsText), platform::BuiltinTextHeight()));
  }
  TScreenPainter painter(backBuffer, DirtyRects(), Layer(MenuLayer), Layer(BackgroundLayer),
                         Layer(SegmentLayer), FontInfo);
  painter.SetScope(PaintScope);
  // Declared after the painter and therefore destroyed before it, so framePainter_ never points to
  // a dead painter.
  TFramePainterScope framePainter(framePainter_, painter);
  if (TMenuScreen* screen = CurrentScreen()) {
    // Update comes first because it moves the items' dirty flags into the list that Paint works
    // from.
    screen->Update();
    // Update may switch screens; the one current now paints.
    if (TMenuScreen* current = CurrentScreen()) current->Paint(painter);
  }
  DrawCursor();
  if (showFps) DrawFramesPerSecond(backBuffer, fpsText);
  Display->CopyToWindow(DirtyRects());
  ClearDirty();
}

void TAppMenuManager::DrawCursor() {
  if (Display == nullptr || currentScreenId_ == TScreenId::Loading) return;
  const TSprite* cursor = Layer(MenuLayer).Sprites.GetSprite(CursorSprite);
  // Where no dirty rectangle meets the cursor, nothing is copied to the window, so drawing it
  // would change nothing there.
  if (cursor == nullptr || !SpriteMeetsDirty(CursorX, CursorY, *cursor)) return;
  DrawSprite(*cursor, Display->BackBuffer(), CursorX, CursorY);
}

TSprite& TAppMenuManager::NewMenuSprite() {
  return MenuLayer->Sprites.AddSprite();
}

void TAppMenuManager::ClearMenuSprites() {
  if (MenuLayer != nullptr) MenuLayer->Sprites.ClearSprites();
}
