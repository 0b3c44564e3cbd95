// The translation of SDL key symbols and scan codes into our key codes.
#include "platform/sdl_key_map.h"

#include <SDL.h>

namespace platform {

namespace {

// Turns an SDL key into one of our codes in stages, and the first stage that knows the key wins.
// KeyCodeFromSdl settles function, keypad, modifier and editing keys by symbol, then tries the
// layout's character here, and last asks FromScancode for the key's position. Zero means no match
// in each stage, so a zero from this one leads on to the next, while a zero from the last reaches
// the caller. Nothing is stored between calls.
TKeyCode FromAsciiSymbol(int32_t sym) {
  if (sym >= 'a' && sym <= 'z') return static_cast<TKeyCode>(kKeyA + (sym - 'a'));
  if (sym >= '0' && sym <= '9') return static_cast<TKeyCode>(kKey0 + (sym - '0'));
  switch (sym) {
    case ';': return kKeySemicolon;
    case '=': return kKeyEquals;
    case ',': return kKeyComma;
    case '-': return kKeyMinus;
    case '.': return kKeyPeriod;
    case '/': return kKeySlash;
    case '`': return kKeyBackquote;
    case '[': return kKeyLeftBracket;
    case '\\': return kKeyBackslash;
    case ']': return kKeyRightBracket;
    case '\'': return kKeyQuote;
    default: return 0;
  }
}

// Names a key by where it sits, whatever the layout prints on it; the names are those of the US
// layout.
TKeyCode FromScancode(int32_t scancode) {
  if (scancode >= SDL_SCANCODE_A && scancode <= SDL_SCANCODE_Z) {
    return static_cast<TKeyCode>(kKeyA + (scancode - SDL_SCANCODE_A));
  }
  // SDL's scan codes run 1 to 9 and then 0, so 0 can't join this range and has its own case below.
  // SDL_SCANCODE_2 gives kKey0 + 1 + 1, the code of digit 2.
  if (scancode >= SDL_SCANCODE_1 && scancode <= SDL_SCANCODE_9) {
    return static_cast<TKeyCode>(kKey0 + 1 + (scancode - SDL_SCANCODE_1));
  }
  switch (scancode) {
    case SDL_SCANCODE_0: return kKey0;
    case SDL_SCANCODE_SEMICOLON: return kKeySemicolon;
    case SDL_SCANCODE_EQUALS: return kKeyEquals;
    case SDL_SCANCODE_COMMA: return kKeyComma;
    case SDL_SCANCODE_MINUS: return kKeyMinus;
    case SDL_SCANCODE_PERIOD: return kKeyPeriod;
    case SDL_SCANCODE_SLASH: return kKeySlash;
    case SDL_SCANCODE_GRAVE: return kKeyBackquote;
    case SDL_SCANCODE_LEFTBRACKET: return kKeyLeftBracket;
    // The extra key of ISO keyboards shares the backslash's code, so a binding can't tell the two
    // apart.
    case SDL_SCANCODE_BACKSLASH:
    case SDL_SCANCODE_NONUSBACKSLASH: return kKeyBackslash;
    case SDL_SCANCODE_RIGHTBRACKET: return kKeyRightBracket;
    case SDL_SCANCODE_APOSTROPHE: return kKeyQuote;
    default: return 0;
  }
}

}  // namespace

TKeyCode KeyCodeFromSdl(int32_t sdlKeycode, int32_t sdlScancode) {
  if (sdlKeycode >= SDLK_F1 && sdlKeycode <= SDLK_F12) {
    return static_cast<TKeyCode>(kKeyF1 + (sdlKeycode - SDLK_F1));
  }
  // F13 to F24 don't follow F12 in SDL's numbering, though they do in ours: F13 gives kKeyF1 + 12.
  if (sdlKeycode >= SDLK_F13 && sdlKeycode <= SDLK_F24) {
    return static_cast<TKeyCode>(kKeyF1 + 12 + (sdlKeycode - SDLK_F13));
  }
  // The keypad's 0 comes after its 9 in SDL, hence its separate case below.
  if (sdlKeycode >= SDLK_KP_1 && sdlKeycode <= SDLK_KP_9) {
    return static_cast<TKeyCode>(kKeyNumpad0 + 1 + (sdlKeycode - SDLK_KP_1));
  }
  switch (sdlKeycode) {
    case SDLK_BACKSPACE: return kKeyBackspace;
    case SDLK_TAB: return kKeyTab;
    case SDLK_RETURN:
    case SDLK_RETURN2:
    case SDLK_KP_ENTER: return kKeyEnter;
    case SDLK_LSHIFT: return kKeyLeftShift;
    case SDLK_RSHIFT: return kKeyRightShift;
    case SDLK_LCTRL: return kKeyLeftCtrl;
    case SDLK_RCTRL: return kKeyRightCtrl;
    case SDLK_LALT: return kKeyLeftAlt;
    case SDLK_RALT:
    case SDLK_MODE: return kKeyRightAlt;  // AltGr arrives as either
    case SDLK_LGUI: return kKeyLeftMeta;
    case SDLK_RGUI: return kKeyRightMeta;
    case SDLK_PAUSE: return kKeyPause;
    case SDLK_CAPSLOCK: return kKeyCapsLock;
    case SDLK_ESCAPE: return kKeyEsc;
    case SDLK_SPACE: return kKeySpace;
    case SDLK_PAGEUP: return kKeyPageUp;
    case SDLK_PAGEDOWN: return kKeyPageDown;
    case SDLK_END: return kKeyEnd;
    case SDLK_HOME: return kKeyHome;
    case SDLK_LEFT: return kKeyLeft;
    case SDLK_UP: return kKeyUp;
    case SDLK_RIGHT: return kKeyRight;
    case SDLK_DOWN: return kKeyDown;
    case SDLK_INSERT: return kKeyInsert;
    case SDLK_DELETE: return kKeyDelete;
    case SDLK_KP_0: return kKeyNumpad0;
    case SDLK_KP_MULTIPLY: return kKeyMultiply;
    case SDLK_KP_PLUS: return kKeyAdd;
    case SDLK_KP_MINUS: return kKeySubtract;
    case SDLK_KP_PERIOD: return kKeyDecimal;
    case SDLK_KP_DIVIDE: return kKeyDivide;
    case SDLK_NUMLOCKCLEAR: return kKeyNumLock;
    case SDLK_SCROLLLOCK: return kKeyScrollLock;
    default: break;
  }
  // Symbols with this bit set are built from a scan code and hold no character. An é passes the
  // test but has no ASCII match, so the key's position decides.
  if ((sdlKeycode & SDLK_SCANCODE_MASK) == 0) {
    if (const TKeyCode key = FromAsciiSymbol(sdlKeycode); key != 0) return key;
  }
  return FromScancode(sdlScancode);
}

}  // namespace platform
