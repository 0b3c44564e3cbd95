// Keyboard shortcuts as the settings file keeps them, and the seam through
// which their display texts come from the platform layer.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// Key code in the low byte, modifier bits above it.
using TShortCut = uint16_t;

inline constexpr TShortCut scMeta = 0x1000;
inline constexpr TShortCut scShift = 0x2000;
inline constexpr TShortCut scCtrl = 0x4000;
inline constexpr TShortCut scAlt = 0x8000;

// The display text of a shortcut ("Ctrl+L", "PgUp", "Space") and back. The
// platform layer owns the key-name table; whatever it writes it must read
// back to the same key and modifiers.
class TShortCutTexts {
 public:
  virtual ~TShortCutTexts() = default;

  // Empty for a shortcut without a key.
  virtual std::u16string ShortCutToText(TShortCut shortCut) const = 0;
  // 0 for an empty text or one that names no key.
  virtual TShortCut TextToShortCut(std::u16string_view text) const = 0;
};
