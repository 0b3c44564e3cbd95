// The settings' shortcut texts from the platform layer's key-name table.
#pragma once

#include "app/resources/shortcut_texts.h"

class TPlatformShortCutTexts final : public TShortCutTexts {
 public:
  std::u16string ShortCutToText(TShortCut shortCut) const override;
  TShortCut TextToShortCut(std::u16string_view text) const override;
};
