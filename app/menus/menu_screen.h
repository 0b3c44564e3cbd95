// The menu framework: screens drawn by the program itself into the back
// buffer, the items on them that take the focus and clicks, the tab order,
// mouse hit-testing in logical coordinates and the dirty flags through which
// items tell the frame loop what to copy to the window.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "app/resources/bitmap_font.h"
#include "app/resources/logical_scale.h"
#include "core/lists/rect.h"
#include "platform/keys.h"
#include "platform/platform.h"

class TMenuScreen;
class TMenuWidget;
class TScreenPainter;

// The fourteen screens of the menu manager, in creation order.
enum class TScreenId : uint8_t {
  Title = 0,
  Language = 1,
  GameGrid = 2,
  GameList = 3,
  Loading = 4,
  Play = 5,
  GameInformation = 6,
  Instructions = 7,
  Exit = 8,
  Credits = 9,
  GraphicsSettings = 10,
  SoundSettings = 11,
  ControlsSettings = 12,
  AdvancedSettings = 13,
};
inline constexpr int kScreenCount = 14;

// What screens and items need of the menu manager. The menu manager
// implements this interface; screens and items know the manager only through
// it. It must outlive its screens: a screen calls AddScreen from its
// constructor and RemoveScreen from its destructor.
class TMenuHost {
 public:
  virtual ~TMenuHost() = default;

  // The manager's screen list, in creation order.
  virtual void AddScreen(TMenuScreen& screen) = 0;
  virtual void RemoveScreen(TMenuScreen& screen) = 0;

  // The logical 640 x 480 space on the current back buffer.
  virtual TLogicalScale Scale() const = 0;
  // Measuring text of the bitmap font at the current scale.
  virtual TFontMetrics Metrics() const = 0;

  // Dirty rectangles in back-buffer pixels, clipped to the back buffer.
  virtual void AddDirtyRect(const TRect& rect) = 0;
  virtual void InvalidateAll() = 0;

  // While a bracket is open the menu sound hooks stay silent.
  virtual void BeginUpdate() = 0;
  virtual void EndUpdate() = 0;
  virtual void ClickSoundHook() = 0;
  virtual void FocusSoundHook() = 0;

  // Whether the display control has been set; until then there is no
  // pointer position to ask for.
  virtual bool HasDisplay() const = 0;
  // The mouse pointer in the display control's client coordinates
  // (back-buffer pixels).
  virtual platform::TPoint PointerPosition() const = 0;

  virtual TScreenId CurrentScreenId() const = 0;
  // Nothing when id is already current; otherwise the new screen's Show.
  virtual void ShowScreen(TScreenId id) = 0;
  // The configured game selection: the grid or the list.
  virtual void ShowMenu() = 0;
  // Closes the main window, which ends the program.
  virtual void QuitApplication() = 0;

  int32_t ScaleLogicalX(int32_t v) const { return Scale().ScaleLogicalX(v); }
  int32_t ScaleLogicalY(int32_t v) const { return Scale().ScaleLogicalY(v); }
  int32_t LogicalWidth() const { return Scale().LogicalWidth(); }
  int32_t LogicalHeight() const { return Scale().LogicalHeight(); }
  // All four edges through the logical scale (edges, not sizes).
  TRect ScaleRect(const TRect& r) const;
};

// The bitmap font's glyph height in logical units, as screens lay out by
// it: at least 1, so that no layout divides by zero, and at most
// kMaxLayoutGlyphHeight, so that a damaged font cannot overflow one.
inline constexpr int32_t kMaxLayoutGlyphHeight = 16384;
int32_t LayoutGlyphHeight(const TMenuHost& host);

// Opens an update bracket for its lifetime, so that a handler that throws
// cannot leave the menu sounds silenced for good.
class TUpdateBracket {
 public:
  explicit TUpdateBracket(TMenuHost& host) : host_(host) { host_.BeginUpdate(); }
  ~TUpdateBracket() { host_.EndUpdate(); }
  TUpdateBracket(const TUpdateBracket&) = delete;
  TUpdateBracket& operator=(const TUpdateBracket&) = delete;

 private:
  TMenuHost& host_;
};

// A menu page. Screens are made once by the manager and live as long as it;
// each makes its items in its constructor with CreateItem and owns them.
// Mouse positions are back-buffer pixels.
class TMenuScreen {
 public:
  explicit TMenuScreen(TMenuHost& manager);
  virtual ~TMenuScreen();
  TMenuScreen(const TMenuScreen&) = delete;
  TMenuScreen& operator=(const TMenuScreen&) = delete;

  TMenuHost& Manager() const { return manager_; }
  TMenuWidget* Focused() const { return focused_; }

  // Clears the focus and, with a display, marks everything dirty and
  // focuses the item under the pointer, all without a focus sound.
  virtual void Show();
  // Redraws the page; the painter draws only inside dirty rectangles.
  virtual void Paint(TScreenPainter& painter);
  // Tab and Shift+Tab move the focus; every other key goes to the focused
  // item. An item that has used a key sets it to 0.
  virtual void KeyDown(platform::TKeyCode& key, platform::TShiftState shift);
  virtual void KeyUp(platform::TKeyCode& key, platform::TShiftState shift);
  // Every item, in list order, visible or not: each tests itself.
  virtual void MouseDown(platform::TMouseButton button, platform::TShiftState shift, int32_t x,
                         int32_t y);
  virtual void MouseUp(platform::TMouseButton button, platform::TShiftState shift, int32_t x,
                       int32_t y);
  // The first visible item under the pointer takes the focus; the items
  // before it get the move.
  virtual void MouseMove(platform::TShiftState shift, int32_t x, int32_t y);
  virtual void MouseWheel(int32_t wheelDelta);
  virtual void PicturesLoaded();
  virtual void DisplayLeave();
  virtual void DisplayEnter();
  // Turns every dirty item into a dirty rectangle of its scaled size.
  virtual void Update();

  // Draw of every visible item, in list order.
  void PaintItems(TScreenPainter& painter);
  // Tab order: creation order among visible tab stops, wrapping round.
  void MoveFocus(bool forward);
  // FocusExit on the old item, FocusEnter on the new one; nothing when item
  // already has the focus.
  void SetFocus(TMenuWidget* item);
  int32_t ItemCount() const { return static_cast<int32_t>(items_.size()); }
  // nullptr outside 0 .. ItemCount() - 1.
  TMenuWidget* GetItem(int32_t index) const;

  // Makes an item owned by this screen: T's constructor takes the screen
  // first, then args.
  template <class T, class... Args>
  T& CreateItem(Args&&... args) {
    auto item = std::make_unique<T>(*this, std::forward<Args>(args)...);
    T& ref = *item;
    owned_.push_back(std::move(item));
    return ref;
  }
  // Frees an item made with CreateItem; it leaves the list and the focus.
  void FreeItem(TMenuWidget& item);

 private:
  friend class TMenuWidget;
  // Returns the index the item was appended at.
  int32_t AppendItem(TMenuWidget& item);
  void RemoveItem(TMenuWidget& item);

  TMenuHost& manager_;
  TMenuWidget* focused_ = nullptr;
  // Creation order; owns nothing.
  std::vector<TMenuWidget*> items_;
  std::vector<std::unique_ptr<TMenuWidget>> owned_;
};

// The base of the fourteen screen classes.
class TMenuPage : public TMenuScreen {
 public:
  using TMenuScreen::TMenuScreen;
};

// Something on a screen that can take the focus or a click. Geometry is in
// logical units; hit tests and dirty rectangles scale it first.
class TMenuWidget {
 public:
  using TNotifyEvent = std::function<void(TMenuWidget& sender)>;

  // Appends the item to owner's list; visible, a tab stop and dirty.
  TMenuWidget(TMenuScreen& owner, int32_t x, int32_t y, int32_t width, int32_t height);
  // Leaves the owner's list (and its focus, without FocusExit).
  virtual ~TMenuWidget();
  TMenuWidget(const TMenuWidget&) = delete;
  TMenuWidget& operator=(const TMenuWidget&) = delete;

  TMenuScreen& Owner() const { return owner_; }
  TMenuHost& Manager() const { return owner_.Manager(); }
  int32_t Left() const { return left_; }
  int32_t Top() const { return top_; }
  int32_t Width() const { return width_; }
  int32_t Height() const { return height_; }
  bool Visible() const { return visible_; }
  // The index the item was appended at: the tab order is creation order.
  int32_t TabIndex() const { return tabIndex_; }
  bool TabStop() const { return tabStop_; }
  void SetTabStop(bool tabStop) { tabStop_ = tabStop; }
  bool Dirty() const { return dirty_; }
  bool IsFocused() const { return owner_.Focused() == this; }

  // Each marks the item dirty when the value changes.
  virtual void SetLeft(int32_t v);
  virtual void SetTop(int32_t v);
  virtual void SetWidth(int32_t v);
  virtual void SetHeight(int32_t v);
  // Hiding the focused item leaves the screen without a focus.
  virtual void SetVisible(bool visible);

  virtual void FocusEnter();
  virtual void FocusExit();
  virtual void Draw(TScreenPainter& painter) = 0;
  virtual void KeyDown(platform::TKeyCode& key, platform::TShiftState shift);
  virtual void KeyUp(platform::TKeyCode& key, platform::TShiftState shift);
  // A press of any button inside the visible item clicks it; the second
  // press of a double click with the left button double-clicks it.
  virtual void MouseDown(platform::TMouseButton button, platform::TShiftState shift, int32_t x,
                         int32_t y);
  virtual void MouseUp(platform::TMouseButton button, platform::TShiftState shift, int32_t x,
                       int32_t y);
  virtual void MouseMove(platform::TShiftState shift, int32_t x, int32_t y);
  virtual void MouseWheel(int32_t wheelDelta);
  virtual void PicturesLoaded();
  virtual void DisplayLeave();
  virtual void DisplayEnter();
  // A dirty item adds its scaled rectangle to the dirty list and is clean.
  virtual void FlushDirty();
  // Click sound, then OnClick inside an update bracket.
  virtual void Click();
  // Click sound, then OnDoubleClick (or OnClick without one) inside an
  // update bracket.
  virtual void DoubleClick();

  void MarkDirty() { dirty_ = true; }
  // (Left, Top, Left + Width, Top + Height) in logical units and scaled to
  // back-buffer pixels.
  TRect LogicalRect() const;
  TRect ScaledRect() const;
  // Left <= x < Right and Top <= y < Bottom of the scaled rectangle.
  bool HitTest(int32_t x, int32_t y) const;

  TNotifyEvent OnClick;
  TNotifyEvent OnDoubleClick;

 private:
  TMenuScreen& owner_;
  int32_t left_;
  int32_t top_;
  int32_t width_;
  int32_t height_;
  bool visible_ = true;
  int32_t tabIndex_ = 0;
  bool tabStop_ = true;
  bool dirty_ = true;
};
