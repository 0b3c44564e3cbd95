// Shortcut texts through the platform layer.
#include "app/platform_shortcut_texts.h"

#include "platform/keys.h"

// Both conversions go straight to the platform layer's functions and keep no state, so neither
// depends on the other.
std::u16string TPlatformShortCutTexts::ShortCutToText(TShortCut shortCut) const {
  return platform::ShortCutToText(shortCut);
}

TShortCut TPlatformShortCutTexts::TextToShortCut(std::u16string_view text) const {
  return platform::TextToShortCut(text);
}
