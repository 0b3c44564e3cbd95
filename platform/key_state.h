// The key-state table: which keys are held now, as our own translated key
// events report them. A shortcut captured from a key event is therefore
// exactly what a later poll of the table finds.
#pragma once

#include <array>
#include <cstdint>

#include "platform/keys.h"

namespace platform {

class TKeyStateTable {
 public:
  void Press(TKeyCode key);
  void Release(TKeyCode key);
  // Everything up, as when the window loses the focus (the key-up events of
  // keys released elsewhere never arrive).
  void Clear();

  // True while the key is held. A modifier's common code (kKeyShift,
  // kKeyCtrl, kKeyAlt) is held while either of its two keys is.
  bool IsDown(TKeyCode key) const;
  // The key's state word: bit 15 set while it is held.
  uint16_t GetKeyState(TKeyCode key) const;
  // The held modifiers: Shift, Ctrl, Alt and Meta.
  TShiftState Modifiers() const;
  // True while the shortcut's key and each modifier it contains are held;
  // modifiers it does not contain are not looked at.
  bool IsShortCutDown(TShortCut shortCut) const;

 private:
  std::array<bool, 256> held_{};
};

}  // namespace platform
