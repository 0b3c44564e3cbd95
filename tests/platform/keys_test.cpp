/*
 * Checks the packed 16-bit form of a shortcut and its two conversions: to a key with a modifier
 * set, and to the text used in the settings file. Most tests compare against fixed values, and one
 * sweeps the key codes and modifier combinations to prove that written text reads back to the same
 * value. Zero and the empty text both stand for no shortcut, so failed conversions give one or the
 * other.
 */
#include "platform/keys.h"

#include <gtest/gtest.h>

#include <string>

namespace platform {
namespace {

TEST(ShortCut, PacksKeyAndModifiersAndUnpacksThemAgain) {
  // The key fills the low byte and the modifiers the top four bits: Meta 0x1000, Shift 0x2000,
  // Ctrl 0x4000, Alt 0x8000. Alt+Ctrl+Enter is thus 0x8000 + 0x4000 + 0x0D = 0xC00D.
  const struct {
    TKeyCode key;
    TShiftState shift;
    TShortCut packed;
  } cases[] = {
      {kKeyA, {}, 0x0041},
      {0x4C, {TShift::Ctrl}, 0x404C},
      {kKeyF1 + 1, {TShift::Shift}, 0x2071},
      {kKeyEnter, {TShift::Alt, TShift::Ctrl}, 0xC00D},
      {kKeyLeft, {TShift::Meta}, 0x1025},
      {kKeyHome, {TShift::Shift, TShift::Ctrl, TShift::Alt, TShift::Meta}, 0xF024},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ShortCut(c.key, c.shift), c.packed) << c.key;
    TKeyCode key = 0;
    // Starts with a value no packed shortcut can hold, so unpacking must replace the set; merely
    // adding to it would leave Double behind and fail.
    TShiftState shift{TShift::Double};
    ShortCutToKey(c.packed, key, shift);
    EXPECT_EQ(key, c.key);
    EXPECT_EQ(shift, c.shift);
  }
}

TEST(ShortCut, IgnoresMouseButtonsAndDoubleAndRefusesWideKeys) {
  EXPECT_EQ(ShortCut(kKeyA, {TShift::Left, TShift::Right, TShift::Middle, TShift::Double}), 0x41);
  // 0x141 does not fit the low byte. Cutting it to 0x41 would turn it into Ctrl+A, so the whole
  // result is 0, Ctrl included.
  EXPECT_EQ(ShortCut(0x141, {TShift::Ctrl}), 0);
}

TEST(ShortCutText, WritesTheNamesTheSettingsFileHoldsForTheDefaults) {
  const struct {
    TShortCut shortCut;
    const char16_t* text;
  } cases[] = {
      {0x41, u"A"},         {0x42, u"B"},        {0x54, u"T"},       {scCtrl | 0x4C, u"Ctrl+L"},
      {scCtrl | 0x52, u"Ctrl+R"}, {0x25, u"Left"}, {0x27, u"Right"},  {0x24, u"Home"},
      {0x21, u"PgUp"},      {0x23, u"End"},      {0x22, u"PgDn"},    {0x43, u"C"},
      {0x26, u"Up"},        {0x28, u"Down"},     {0x20, u"Space"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ShortCutToText(c.shortCut), c.text);
    EXPECT_EQ(TextToShortCut(c.text), c.shortCut) << std::string(c.text, c.text + std::char_traits<char16_t>::length(c.text));
  }
}

TEST(ShortCutText, WritesModifierPrefixesInTheirFixedOrder) {
  EXPECT_EQ(ShortCutToText(scShift | scCtrl | scAlt | scMeta | (kKeyF1 + 11)), u"Shift+Ctrl+Alt+Meta+F12");
  EXPECT_EQ(ShortCutToText(scAlt | scShift | kKeyEnter), u"Shift+Alt+Enter");
  EXPECT_EQ(ShortCutToText(scShift | (kKeyF1 + 1)), u"Shift+F2");
  EXPECT_EQ(ShortCutToText(kKeyNumpad0 + 7), u"Num 7");
  EXPECT_EQ(ShortCutToText(kKeyEsc), u"Esc");
  EXPECT_EQ(ShortCutToText(kKeyPause), u"Pause");
  EXPECT_EQ(ShortCutToText(kKeyTab), u"Tab");
  EXPECT_EQ(ShortCutToText(kKey0 + 5), u"5");
  EXPECT_EQ(ShortCutToText(kKeyF1 + 23), u"F24");
}

TEST(ShortCutText, EveryNamedKeyWithEveryModifierComboReadsBack) {
  int named = 0;
  for (unsigned key = 1; key <= 0xFF; ++key) {
    if (KeyName(static_cast<TKeyCode>(key)).empty()) continue;
    ++named;
    for (unsigned mods = 0; mods < 16; ++mods) {
      // Shifting by 12 puts the four modifier bits above the key: mods 5 with key 0x41 gives
      // 0x5041, which is Ctrl+Meta+A.
      const TShortCut shortCut = static_cast<TShortCut>(key | (mods << 12));
      const std::u16string text = ShortCutToText(shortCut);
      ASSERT_FALSE(text.empty()) << key;
      EXPECT_EQ(TextToShortCut(text), shortCut) << key << " " << mods;
    }
  }
  // Letters, digits, F1..F24, the numpad and the named keys.
  EXPECT_GT(named, 100);
}

TEST(ShortCutText, ReadsPrefixesInAnyOrderAndAnyLetterCase) {
  EXPECT_EQ(TextToShortCut(u"ctrl+l"), scCtrl | 0x4C);
  EXPECT_EQ(TextToShortCut(u"Alt+Shift+pgdn"), scAlt | scShift | kKeyPageDown);
  EXPECT_EQ(TextToShortCut(u"META+CTRL+space"), scMeta | scCtrl | kKeySpace);
  // A modifier named as a key alone is a key of its own.
  EXPECT_EQ(TextToShortCut(u"Ctrl"), kKeyCtrl);
  // The last part is the key and the parts before it are prefixes, so the same word serves as both
  // here.
  EXPECT_EQ(TextToShortCut(u"Shift+Shift"), scShift | kKeyShift);
}

TEST(ShortCutText, TextsThatNameNoKeyGiveZero) {
  // Near misses count as failures too: spaces are not trimmed, numbers past F24 or Num 9 are
  // refused, and a valid prefix does not rescue a bad key.
  for (const char16_t* text : {u"", u"Ctrl+", u"Shift+", u"Nonsense", u"Ctrl+Nonsense", u"F25", u"F0", u"AB",
                               u" A", u"A ", u"Ctrl-L", u"Ctrl++", u"+A", u"Num 10", u"\u00C4"}) {
    EXPECT_EQ(TextToShortCut(text), 0) << std::string(text, text + std::char_traits<char16_t>::length(text));
  }
}

TEST(ShortCutText, KeysWithoutANameWriteAnEmptyText) {
  EXPECT_EQ(ShortCutToText(0), u"");
  // Modifiers without a key give no text at all rather than a dangling "Ctrl+", which could not be
  // read back.
  EXPECT_EQ(ShortCutToText(scCtrl), u"");
  EXPECT_EQ(ShortCutToText(0x07), u"");
}

TEST(EventKeyCode, ReportsTheTwoKeysOfAModifierAsOne) {
  EXPECT_EQ(EventKeyCode(kKeyLeftShift), kKeyShift);
  EXPECT_EQ(EventKeyCode(kKeyRightShift), kKeyShift);
  EXPECT_EQ(EventKeyCode(kKeyLeftCtrl), kKeyCtrl);
  EXPECT_EQ(EventKeyCode(kKeyRightCtrl), kKeyCtrl);
  EXPECT_EQ(EventKeyCode(kKeyLeftAlt), kKeyAlt);
  EXPECT_EQ(EventKeyCode(kKeyRightAlt), kKeyAlt);
  EXPECT_EQ(EventKeyCode(kKeyA), kKeyA);
}

}  // namespace
}  // namespace platform
