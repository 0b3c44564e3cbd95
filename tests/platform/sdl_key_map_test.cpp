#include "platform/sdl_key_map.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

// SDL's key values are part of its stable interface: printable keys are
// their character, the others their scan code with bit 30 set.
constexpr int32_t kScancodeMask = 1 << 30;
constexpr int32_t Special(int32_t scancode) { return scancode | kScancodeMask; }

TEST(SdlKeyMap, GivesOurCodesForTheKeysTheProgramUses) {
  const struct {
    int32_t keycode;
    int32_t scancode;
    TKeyCode expected;
  } cases[] = {
      {'a', 4, kKeyA},
      {'z', 29, kKeyA + 25},
      {'l', 15, 'L'},
      {'1', 30, kKey0 + 1},
      {'0', 39, kKey0},
      {'\r', 40, kKeyEnter},
      {Special(88), 88, kKeyEnter},  // keypad Enter
      {27, 41, kKeyEsc},
      {8, 42, kKeyBackspace},
      {'\t', 43, kKeyTab},
      {' ', 44, kKeySpace},
      {127, 76, kKeyDelete},
      {Special(72), 72, kKeyPause},
      {Special(74), 74, kKeyHome},
      {Special(75), 75, kKeyPageUp},
      {Special(77), 77, kKeyEnd},
      {Special(78), 78, kKeyPageDown},
      {Special(79), 79, kKeyRight},
      {Special(80), 80, kKeyLeft},
      {Special(81), 81, kKeyDown},
      {Special(82), 82, kKeyUp},
      {Special(58), 58, kKeyF1},
      {Special(69), 69, kKeyF1 + 11},
      {Special(104), 104, kKeyF1 + 12},
      {Special(115), 115, kKeyF1 + 23},
      {Special(89), 89, kKeyNumpad0 + 1},
      {Special(98), 98, kKeyNumpad0},
      {Special(225), 225, kKeyLeftShift},
      {Special(229), 229, kKeyRightShift},
      {Special(224), 224, kKeyLeftCtrl},
      {Special(228), 228, kKeyRightCtrl},
      {Special(226), 226, kKeyLeftAlt},
      {Special(230), 230, kKeyRightAlt},
      {Special(257), 257, kKeyRightAlt},  // AltGr
      {';', 51, kKeySemicolon},
      {'/', 56, kKeySlash},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(KeyCodeFromSdl(c.keycode, c.scancode), c.expected) << std::hex << c.keycode;
  }
}

TEST(SdlKeyMap, FollowsTheLayoutAndFallsBackToTheKeysPlace) {
  // A French layout: the key in the place of Q says 'a', and is A.
  EXPECT_EQ(KeyCodeFromSdl('a', 20), kKeyA);
  // A Russian layout gives Cyrillic symbols: the place names the key.
  EXPECT_EQ(KeyCodeFromSdl(0x0444, 4), kKeyA);
  // A German layout's 'ö' sits where ';' is.
  EXPECT_EQ(KeyCodeFromSdl(0xF6, 51), kKeySemicolon);
  // Keys we have no code for give 0.
  EXPECT_EQ(KeyCodeFromSdl(Special(70), 70), 0);  // Print Screen
  EXPECT_EQ(KeyCodeFromSdl(0x20AC, 0), 0);
}

}  // namespace
}  // namespace platform
