/*
 * Checks that shortcut codes and their texts convert into each other both ways, for a few default
 * settings, a combined key and no key.
 */
#include "app/platform_shortcut_texts.h"

#include <gtest/gtest.h>

#include "app/resources/settings.h"

namespace {

TEST(PlatformShortCutTexts, WritesAndReadsTheSettingsShortcuts) {
  const TPlatformShortCutTexts texts;
  const TSettings defaults;
  struct {
    TShortCut shortCut;
    const char16_t* text;
  } const cases[] = {
      {defaults.AlarmShortCut, u"Ctrl+L"},
      {defaults.UpRightShortCut, u"PgUp"},
      {defaults.FireShortCut, u"Space"},
      {static_cast<TShortCut>(scShift | scAlt | 0x71), u"Shift+Alt+F2"},
      {0, u""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(texts.ShortCutToText(c.shortCut), c.text);
    EXPECT_EQ(texts.TextToShortCut(c.text), c.shortCut);
  }
  // An unknown name gives 0, the same code that the empty text stands for.
  EXPECT_EQ(texts.TextToShortCut(u"NoSuchKey"), 0);
}

}  // namespace
