// The key-state table.
#include "platform/key_state.h"

namespace platform {

// Records held keys in a table indexed by key code and answers polls from it. Press and Release
// ignore codes beyond the table, and the queries all go through IsDown, which derives a modifier's
// common code from its two side keys.
void TKeyStateTable::Press(TKeyCode key) {
  if (key < held_.size()) held_[key] = true;
}

void TKeyStateTable::Release(TKeyCode key) {
  if (key < held_.size()) held_[key] = false;
}

void TKeyStateTable::Clear() { held_.fill(false); }

bool TKeyStateTable::IsDown(TKeyCode key) const {
  if (key >= held_.size()) return false;
  if (held_[key]) return true;
  switch (key) {
    case kKeyShift:
      return held_[kKeyLeftShift] || held_[kKeyRightShift];
    case kKeyCtrl:
      return held_[kKeyLeftCtrl] || held_[kKeyRightCtrl];
    case kKeyAlt:
      return held_[kKeyLeftAlt] || held_[kKeyRightAlt];
    default:
      return false;
  }
}

uint16_t TKeyStateTable::GetKeyState(TKeyCode key) const { return IsDown(key) ? 0x8000 : 0; }

TShiftState TKeyStateTable::Modifiers() const {
  TShiftState shift;
  if (IsDown(kKeyShift)) shift.Include(TShift::Shift);
  if (IsDown(kKeyCtrl)) shift.Include(TShift::Ctrl);
  if (IsDown(kKeyAlt)) shift.Include(TShift::Alt);
  if (IsDown(kKeyLeftMeta) || IsDown(kKeyRightMeta)) shift.Include(TShift::Meta);
  return shift;
}

bool TKeyStateTable::IsShortCutDown(TShortCut shortCut) const {
  TKeyCode key = 0;
  TShiftState shift;
  ShortCutToKey(shortCut, key, shift);
  // An empty shortcut unpacks to key 0 and must never count as held, whatever the table says.
  if (key == 0 || (GetKeyState(key) & 0x8000) == 0) return false;
  const TShiftState held = Modifiers();
  // Only missing modifiers fail the test: Ctrl+A is still down while Shift is held too.
  for (TShift m : {TShift::Shift, TShift::Ctrl, TShift::Alt, TShift::Meta}) {
    if (shift.Contains(m) && !held.Contains(m)) return false;
  }
  return true;
}

}  // namespace platform
