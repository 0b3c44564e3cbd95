// Virtual key codes, the shift-state set and keyboard shortcuts: the key
// vocabulary the application speaks, independent of any window system.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace platform {

// A key as the application sees it. Letters are their upper-case character
// code, digits their character code, whatever the keyboard layout.
using TKeyCode = uint16_t;

inline constexpr TKeyCode kKeyBackspace = 8;
inline constexpr TKeyCode kKeyTab = 9;
inline constexpr TKeyCode kKeyEnter = 13;
inline constexpr TKeyCode kKeyShift = 16;
inline constexpr TKeyCode kKeyCtrl = 17;
inline constexpr TKeyCode kKeyAlt = 18;
inline constexpr TKeyCode kKeyPause = 19;
inline constexpr TKeyCode kKeyCapsLock = 20;
inline constexpr TKeyCode kKeyEsc = 27;
inline constexpr TKeyCode kKeySpace = 32;
inline constexpr TKeyCode kKeyPageUp = 33;
inline constexpr TKeyCode kKeyPageDown = 34;
inline constexpr TKeyCode kKeyEnd = 35;
inline constexpr TKeyCode kKeyHome = 36;
inline constexpr TKeyCode kKeyLeft = 37;
inline constexpr TKeyCode kKeyUp = 38;
inline constexpr TKeyCode kKeyRight = 39;
inline constexpr TKeyCode kKeyDown = 40;
inline constexpr TKeyCode kKeyInsert = 45;
inline constexpr TKeyCode kKeyDelete = 46;
inline constexpr TKeyCode kKey0 = 0x30;  // '0'..'9' follow
inline constexpr TKeyCode kKeyA = 0x41;  // 'A'..'Z' follow
inline constexpr TKeyCode kKeyLeftMeta = 0x5B;
inline constexpr TKeyCode kKeyRightMeta = 0x5C;
inline constexpr TKeyCode kKeyNumpad0 = 0x60;  // Num 0..Num 9 follow
inline constexpr TKeyCode kKeyMultiply = 0x6A;
inline constexpr TKeyCode kKeyAdd = 0x6B;
inline constexpr TKeyCode kKeySubtract = 0x6D;
inline constexpr TKeyCode kKeyDecimal = 0x6E;
inline constexpr TKeyCode kKeyDivide = 0x6F;
inline constexpr TKeyCode kKeyF1 = 0x70;  // F1..F24 follow
inline constexpr TKeyCode kKeyNumLock = 0x90;
inline constexpr TKeyCode kKeyScrollLock = 0x91;
// The two keys of each modifier, as the key-state table tracks them; key
// events report the modifier's common code (kKeyShift, kKeyCtrl, kKeyAlt).
inline constexpr TKeyCode kKeyLeftShift = 0xA0;
inline constexpr TKeyCode kKeyRightShift = 0xA1;
inline constexpr TKeyCode kKeyLeftCtrl = 0xA2;
inline constexpr TKeyCode kKeyRightCtrl = 0xA3;
inline constexpr TKeyCode kKeyLeftAlt = 0xA4;
inline constexpr TKeyCode kKeyRightAlt = 0xA5;
// Punctuation of the main block, named after the unshifted character of a
// US layout.
inline constexpr TKeyCode kKeySemicolon = 0xBA;
inline constexpr TKeyCode kKeyEquals = 0xBB;
inline constexpr TKeyCode kKeyComma = 0xBC;
inline constexpr TKeyCode kKeyMinus = 0xBD;
inline constexpr TKeyCode kKeyPeriod = 0xBE;
inline constexpr TKeyCode kKeySlash = 0xBF;
inline constexpr TKeyCode kKeyBackquote = 0xC0;
inline constexpr TKeyCode kKeyLeftBracket = 0xDB;
inline constexpr TKeyCode kKeyBackslash = 0xDC;
inline constexpr TKeyCode kKeyRightBracket = 0xDD;
inline constexpr TKeyCode kKeyQuote = 0xDE;

// The code a key event reports for a key the table tracks: the two keys of a
// modifier share one code, every other key is itself.
TKeyCode EventKeyCode(TKeyCode key);

// The members of a shift state: held modifiers, held mouse buttons, and
// Double for the second press of a double click.
enum class TShift : uint8_t { Shift, Alt, Ctrl, Left, Right, Middle, Double, Meta };

class TShiftState {
 public:
  constexpr TShiftState() = default;
  constexpr TShiftState(std::initializer_list<TShift> members) {
    for (TShift m : members) Include(m);
  }

  constexpr bool Contains(TShift m) const { return (bits_ & Bit(m)) != 0; }
  constexpr TShiftState& Include(TShift m) {
    bits_ = static_cast<uint16_t>(bits_ | Bit(m));
    return *this;
  }
  constexpr TShiftState& Exclude(TShift m) {
    bits_ = static_cast<uint16_t>(bits_ & ~Bit(m));
    return *this;
  }
  constexpr bool Empty() const { return bits_ == 0; }
  constexpr bool operator==(const TShiftState&) const = default;

 private:
  static constexpr uint16_t Bit(TShift m) { return static_cast<uint16_t>(1u << static_cast<unsigned>(m)); }
  uint16_t bits_ = 0;
};

// A key with its modifiers: key code in the low byte, modifier bits above.
using TShortCut = uint16_t;
inline constexpr TShortCut scMeta = 0x1000;
inline constexpr TShortCut scShift = 0x2000;
inline constexpr TShortCut scCtrl = 0x4000;
inline constexpr TShortCut scAlt = 0x8000;

// Packs a key and the Shift, Ctrl, Alt and Meta of a shift state (mouse
// buttons and Double do not count). 0 for a key that does not fit a byte.
TShortCut ShortCut(TKeyCode key, TShiftState shift);
// The inverse: the key code and the modifiers of a shortcut.
void ShortCutToKey(TShortCut shortCut, TKeyCode& key, TShiftState& shift);

// The display text that the settings file holds and the controls screen
// shows: modifier prefixes "Shift+", "Ctrl+", "Alt+", "Meta+" in this order,
// then the key's name ("A", "Left", "PgUp", "Space", "F1"). Empty when the
// key has no name (key code 0 included).
std::u16string ShortCutToText(TShortCut shortCut);
// Reads every text ShortCutToText writes back to the same shortcut; prefixes
// in any order and names in any letter case are accepted too. 0 when the text
// is empty or names no key.
TShortCut TextToShortCut(std::u16string_view text);

// The name of a key alone; empty when it has none.
std::u16string_view KeyName(TKeyCode key);

}  // namespace platform
