// Screens and items: focus, tab order, hit tests and the dirty flags.
#include "app/menus/menu_screen.h"

#include <algorithm>

#include "app/resources/screen_drawing.h"

using platform::TKeyCode;
using platform::TMouseButton;
using platform::TShift;
using platform::TShiftState;

namespace {

// Edges in 64 bits, so that a far-out item cannot overflow its right edge.
TRect ScaleEdges(const TLogicalScale& scale, int64_t left, int64_t top, int64_t right,
                 int64_t bottom) {
  // Each edge is scaled by itself, not the width. Two items that share a logical edge therefore
  // share the pixel edge too, without a gap or an overlap.
  return TRect{TLogicalScale::Clamp32(scale.Scale(left)), TLogicalScale::Clamp32(scale.Scale(top)),
               TLogicalScale::Clamp32(scale.Scale(right)),
               TLogicalScale::Clamp32(scale.Scale(bottom))};
}

}  // namespace

TRect TMenuHost::ScaleRect(const TRect& r) const {
  return ScaleEdges(Scale(), r.Left, r.Top, r.Right, r.Bottom);
}

int32_t LayoutGlyphHeight(const TMenuHost& host) {
  // The lower bound keeps layout sums at one pixel or more, even when the font's header gives a
  // height of 0.
  return std::clamp(host.Metrics().Font().Header.GlyphHeight, 1, kMaxLayoutGlyphHeight);
}

// ---------------------------------------------------------------- screens

TMenuScreen::TMenuScreen(TMenuHost& manager) : manager_(manager) {
  manager_.AddScreen(*this);
}

TMenuScreen::~TMenuScreen() {
  // Leaves the manager's list first, so no hook or input reaches a screen whose items are going.
  // The focus is then dropped without a FocusExit.
  manager_.RemoveScreen(*this);
  focused_ = nullptr;
  // Item 0 first; each item's destructor takes it out of the list.
  while (!owned_.empty()) {
    // Taken out of owned_ before it is destroyed, so the list does not hold an item that is half
    // gone while its destructor runs.
    std::unique_ptr<TMenuWidget> item = std::move(owned_.front());
    owned_.erase(owned_.begin());
    item.reset();
  }
}

void TMenuScreen::Show() {
  // While the bracket is open, the focus given below stops at the lock test in FocusSoundHook.
  TUpdateBracket bracket(manager_);
  // Without this, an item still focused from the last showing would count as unchanged in SetFocus
  // and get no FocusEnter.
  SetFocus(nullptr);
  if (manager_.HasDisplay()) {
    manager_.InvalidateAll();
    const platform::TPoint pointer = manager_.PointerPosition();
    // The pointer may already rest on an item. This synthetic move gives it the focus without
    // waiting for a real one.
    MouseMove(TShiftState{}, pointer.X, pointer.Y);
  }
}

void TMenuScreen::Paint(TScreenPainter& /*painter*/) {}

void TMenuScreen::KeyDown(TKeyCode& key, TShiftState shift) {
  // The shift state must match exactly: Tab with Ctrl held, for instance, goes to the focused item
  // instead.
  if (key == platform::kKeyTab && shift.Empty()) {
    MoveFocus(true);
  } else if (key == platform::kKeyTab && shift == TShiftState{TShift::Shift}) {
    MoveFocus(false);
  } else if (focused_ != nullptr) {
    focused_->KeyDown(key, shift);
  }
}

void TMenuScreen::KeyUp(TKeyCode& key, TShiftState shift) {
  if (focused_ != nullptr) focused_->KeyUp(key, shift);
}

// The loops below index the list afresh on every step: a click handler may
// add or free items while the walk is under way.
void TMenuScreen::MouseDown(TMouseButton button, TShiftState shift, int32_t x, int32_t y) {
  for (size_t i = 0; i < items_.size(); ++i) items_[i]->MouseDown(button, shift, x, y);
}

void TMenuScreen::MouseUp(TMouseButton button, TShiftState shift, int32_t x, int32_t y) {
  for (size_t i = 0; i < items_.size(); ++i) items_[i]->MouseUp(button, shift, x, y);
}

void TMenuScreen::MouseMove(TShiftState shift, int32_t x, int32_t y) {
  for (size_t i = 0; i < items_.size(); ++i) {
    TMenuWidget* item = items_[i];
    // The first item hit takes the focus and ends the walk, so later items do not get this move.
    // Where items overlap, the one added earlier wins, although PaintItems draws the later one
    // over it. A pointer over no item leaves the focus where it was.
    if (item->Visible() && item->HitTest(x, y)) {
      SetFocus(item);
      return;
    }
    item->MouseMove(shift, x, y);
  }
}

void TMenuScreen::MouseWheel(int32_t wheelDelta) {
  for (size_t i = 0; i < items_.size(); ++i) items_[i]->MouseWheel(wheelDelta);
}

void TMenuScreen::PicturesLoaded() {
  for (size_t i = 0; i < items_.size(); ++i) items_[i]->PicturesLoaded();
}

void TMenuScreen::DisplayLeave() {
  for (size_t i = 0; i < items_.size(); ++i) items_[i]->DisplayLeave();
}

void TMenuScreen::DisplayEnter() {
  for (size_t i = 0; i < items_.size(); ++i) items_[i]->DisplayEnter();
}

void TMenuScreen::Update() {
  for (size_t i = 0; i < items_.size(); ++i) items_[i]->FlushDirty();
}

void TMenuScreen::PaintItems(TScreenPainter& painter) {
  for (size_t i = 0; i < items_.size(); ++i) {
    if (items_[i]->Visible()) items_[i]->Draw(painter);
  }
}

void TMenuScreen::SetFocus(TMenuWidget* item) {
  // Moving the pointer within one item comes through here each time; the early return keeps the
  // item from being marked dirty again.
  if (item == focused_) return;
  // The old item still holds the focus while it leaves it.
  if (focused_ != nullptr) focused_->FocusExit();
  focused_ = item;
  if (item != nullptr) item->FocusEnter();
}

void TMenuScreen::MoveFocus(bool forward) {
  if (items_.empty()) return;
  if (focused_ == nullptr) {
    // Without a focus the walk starts at an end of the list, whatever the tab indices are. A
    // visible item keeps the focus; from a hidden one the search goes on. Null is tested because
    // FocusEnter may have dropped the focus again.
    SetFocus(forward ? items_.front() : items_.back());
    if (focused_ == nullptr || focused_->Visible()) return;
  }
  const int32_t current = focused_->TabIndex();
  TMenuWidget* lowest = nullptr;
  TMenuWidget* highest = nullptr;
  TMenuWidget* previous = nullptr;
  TMenuWidget* next = nullptr;
  // Strict comparisons: the first item met wins on an equal index, and the
  // focused item is never a candidate.
  for (TMenuWidget* item : items_) {
    if (!item->TabStop() || !item->Visible()) continue;
    const int32_t t = item->TabIndex();
    // With tab indices 0 to 3 and the focus on 2, lowest is 0, previous is 1, and next and highest
    // are both 3.
    if (t < current) {
      if (lowest == nullptr || t < lowest->TabIndex()) lowest = item;
      if (previous == nullptr || t > previous->TabIndex()) previous = item;
    } else if (t > current) {
      if (highest == nullptr || t > highest->TabIndex()) highest = item;
      if (next == nullptr || t < next->TabIndex()) next = item;
    }
  }
  // Wraps round at the ends: forward from 3 there is no next, so lowest, 0, is taken; backward
  // from 0 it is highest, 3. With no candidate at all the focus stays.
  TMenuWidget* target =
      forward ? (next != nullptr ? next : lowest) : (previous != nullptr ? previous : highest);
  if (target != nullptr) SetFocus(target);
}

TMenuWidget* TMenuScreen::GetItem(int32_t index) const {
  if (index < 0 || index >= ItemCount()) return nullptr;
  return items_[static_cast<size_t>(index)];
}

void TMenuScreen::FreeItem(TMenuWidget& item) {
  auto it =
      std::find_if(owned_.begin(), owned_.end(),
                   [&item](const std::unique_ptr<TMenuWidget>& p) { return p.get() == &item; });
  // An item this screen does not own is left alone.
  if (it == owned_.end()) return;
  // The item dies at the end of the function, after the list is in order again. Its destructor
  // then calls RemoveItem, which touches only items_ and the focus.
  std::unique_ptr<TMenuWidget> doomed = std::move(*it);
  owned_.erase(it);
}

int32_t TMenuScreen::AppendItem(TMenuWidget& item) {
  items_.push_back(&item);
  return static_cast<int32_t>(items_.size() - 1);
}

void TMenuScreen::RemoveItem(TMenuWidget& item) {
  // No FocusExit here: the call comes from the item's base destructor, when its derived part is
  // already gone.
  if (focused_ == &item) focused_ = nullptr;
  auto it = std::find(items_.begin(), items_.end(), &item);
  if (it != items_.end()) items_.erase(it);
}

// ------------------------------------------------------------------ items

TMenuWidget::TMenuWidget(TMenuScreen& owner, int32_t x, int32_t y, int32_t width, int32_t height)
    : owner_(owner), left_(x), top_(y), width_(width), height_(height) {
  // The place in the list becomes the first tab index, so by default Tab follows the order of
  // creation.
  tabIndex_ = owner_.AppendItem(*this);
}

TMenuWidget::~TMenuWidget() {
  owner_.RemoveItem(*this);
}

void TMenuWidget::SetLeft(int32_t v) {
  // Setting the value an item already has marks nothing, so repeated layout costs no repainting.
  // The other setters follow the same rule.
  if (v == left_) return;
  left_ = v;
  dirty_ = true;
}

void TMenuWidget::SetTop(int32_t v) {
  if (v == top_) return;
  top_ = v;
  dirty_ = true;
}

void TMenuWidget::SetWidth(int32_t v) {
  if (v == width_) return;
  width_ = v;
  dirty_ = true;
}

void TMenuWidget::SetHeight(int32_t v) {
  if (v == height_) return;
  height_ = v;
  dirty_ = true;
}

void TMenuWidget::SetVisible(bool visible) {
  if (visible == visible_) return;
  visible_ = visible;
  dirty_ = true;
  // A hidden item must not keep the focus, or keys would still reach it.
  if (!visible_ && IsFocused()) owner_.SetFocus(nullptr);
}

void TMenuWidget::FocusEnter() {
  dirty_ = true;
  Manager().FocusSoundHook();
}

void TMenuWidget::FocusExit() {
  dirty_ = true;
}

void TMenuWidget::KeyDown(TKeyCode& /*key*/, TShiftState /*shift*/) {}
void TMenuWidget::KeyUp(TKeyCode& /*key*/, TShiftState /*shift*/) {}

void TMenuWidget::MouseDown(TMouseButton /*button*/, TShiftState shift, int32_t x, int32_t y) {
  if (!visible_ || !HitTest(x, y)) return;
  // Only exactly Left and Double make a double click; with Ctrl held as well it is a plain click.
  // The button itself is not looked at.
  if (shift == TShiftState{TShift::Left, TShift::Double}) {
    DoubleClick();
  } else {
    Click();
  }
}

void TMenuWidget::MouseUp(TMouseButton /*button*/, TShiftState /*shift*/, int32_t /*x*/,
                          int32_t /*y*/) {}
void TMenuWidget::MouseMove(TShiftState /*shift*/, int32_t /*x*/, int32_t /*y*/) {}
void TMenuWidget::MouseWheel(int32_t /*wheelDelta*/) {}
void TMenuWidget::PicturesLoaded() {}
void TMenuWidget::DisplayLeave() {}
void TMenuWidget::DisplayEnter() {}

void TMenuWidget::FlushDirty() {
  if (!dirty_) return;
  // Visibility is not tested: an item that was just hidden must still mark its place, so that the
  // background is painted there again.
  Manager().AddDirtyRect(ScaledRect());
  dirty_ = false;
}

// The handler may switch screens or free this item: nothing of the item is
// touched once it has run.
void TMenuWidget::Click() {
  TMenuHost& host = Manager();
  host.ClickSoundHook();
  TUpdateBracket bracket(host);
  if (OnClick) {
    // Called through a copy: if the handler frees the item, OnClick is destroyed with it, but the
    // function being run lives on in this frame.
    TNotifyEvent handler = OnClick;
    handler(*this);
  }
}

void TMenuWidget::DoubleClick() {
  TMenuHost& host = Manager();
  host.ClickSoundHook();
  TUpdateBracket bracket(host);
  // An item without a double-click handler treats the second press as another click.
  TNotifyEvent handler = OnDoubleClick ? OnDoubleClick : OnClick;
  if (handler) handler(*this);
}

TRect TMenuWidget::LogicalRect() const {
  return TRect{left_, top_, TLogicalScale::Clamp32(int64_t{left_} + width_),
               TLogicalScale::Clamp32(int64_t{top_} + height_)};
}

TRect TMenuWidget::ScaledRect() const {
  // Takes the 64-bit sums and not LogicalRect, whose clamping comes before the scaling. At half
  // scale a right edge of 2147484000 gives 1073742000, while the clamped one would come out
  // smaller.
  return ScaleEdges(Manager().Scale(), left_, top_, int64_t{left_} + width_,
                    int64_t{top_} + height_);
}

bool TMenuWidget::HitTest(int32_t x, int32_t y) const {
  // Pointer positions are back-buffer pixels, so they are compared with the scaled rectangle, not
  // the logical one.
  return PointInRect(ScaledRect(), x, y);
}
