/*
 * Checks how a picture button draws, takes keys and takes mouse presses on a 64 x 48 pixel buffer,
 * where ten design units make one pixel. The button is bound to two sprite-index variables of the
 * fixture and picks one by focus when it draws. Keys and presses go through the screen, which
 * passes them on to the button, and its callback counts the clicks.
 */
#include "app/menus/bitmap_button.h"

#include <gtest/gtest.h>

#include <vector>

#include "tests/app/menus/menu_test_support.h"

using platform::TKeyCode;
using platform::TMouseButton;
using platform::TShift;
using platform::TShiftState;

namespace {

// The three colours differ, so a single pixel tells which picture was drawn last.
constexpr uint32_t kNormal = 0x0000AA;
constexpr uint32_t kFocused = 0x00BB00;
constexpr uint32_t kReloaded = 0xCC0000;

class BitmapButtonTest : public testing::Test {
 protected:
  // The button member already exists when this body runs and was built while both indexes were -1.
  // It still finds the pictures because it refers to the variables and does not keep their first
  // values.
  BitmapButtonTest() {
    normalSprite = paint.AddSolid(12, 6, kNormal);
    focusedSprite = paint.AddSolid(12, 6, kFocused);
  }

  TPaintFixture paint;
  TTestScreen screen{paint.Host};
  // Sprite-index variables, as the picture loader fills them.
  int32_t normalSprite = -1;
  int32_t focusedSprite = -1;
  int32_t clicks = 0;
  // 128 x 64 at (160, 240): pixels 16..27 x 24..29 of the 64 x 48 buffer.
  TBitmapButton& button = screen.CreateItem<TBitmapButton>(
      160, 240, 128, 64, normalSprite, focusedSprite, [this](TMenuWidget&) { ++clicks; });
};

TEST_F(BitmapButtonTest, DrawsTheFocusedPictureOnlyWhileFocused) {
  button.Draw(*paint.Painter);
  EXPECT_EQ(paint.At(16, 24), kNormal);
  EXPECT_EQ(paint.At(27, 29), kNormal);
  // One pixel left of the picture and one pixel diagonally past its last corner, so a picture that
  // is too large or shifted is noticed.
  EXPECT_EQ(paint.At(15, 24), TPaintFixture::kBackground);
  EXPECT_EQ(paint.At(28, 30), TPaintFixture::kBackground);

  screen.SetFocus(&button);
  screen.PaintItems(*paint.Painter);
  EXPECT_EQ(paint.At(16, 24), kFocused);
  screen.SetFocus(nullptr);
  screen.PaintItems(*paint.Painter);
  EXPECT_EQ(paint.At(16, 24), kNormal);
}

TEST_F(BitmapButtonTest, ReadsTheSpriteVariablesAtEachDraw) {
  // A new display entry loads the pictures again under new indexes.
  normalSprite = paint.AddSolid(12, 6, kReloaded);
  button.Draw(*paint.Painter);
  EXPECT_EQ(paint.At(16, 24), kReloaded);
  // Comparing addresses proves that the button holds the caller's variable itself, not a copy.
  EXPECT_EQ(&button.NormalSprite(), &normalSprite);

  // A slot cleared for a load that failed draws nothing.
  paint.BackBuffer.Row(24)[16] = TPaintFixture::kBackground;
  normalSprite = -1;
  button.Draw(*paint.Painter);
  EXPECT_EQ(paint.At(16, 24), TPaintFixture::kBackground);
}

TEST_F(BitmapButtonTest, SpaceAndEnterClickOnceAndGoNoFurther) {
  screen.SetFocus(&button);
  struct {
    TKeyCode key;
    TShiftState shift;
    int32_t clicks;
    // KeyDown takes the key by reference. A key that the button uses comes back as 0, and one it
    // ignores comes back unchanged for the next handler.
    TKeyCode keyAfter;
  } const cases[] = {
      {platform::kKeySpace, {}, 1, 0},
      {platform::kKeyEnter, {}, 1, 0},
      {platform::kKeyEnter, {TShift::Ctrl}, 1, 0},
      {platform::kKeyEsc, {}, 0, platform::kKeyEsc},
      {platform::kKeyLeft, {}, 0, platform::kKeyLeft},
      {platform::kKeyA, {}, 0, platform::kKeyA},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "key " << c.key);
    clicks = 0;
    // The host's counter runs on through all cases, so the difference is compared.
    const int32_t sounds = paint.Host.ClickSounds;
    TKeyCode key = c.key;
    screen.KeyDown(key, c.shift);
    EXPECT_EQ(clicks, c.clicks);
    EXPECT_EQ(paint.Host.ClickSounds - sounds, c.clicks);
    EXPECT_EQ(key, c.keyAfter);
  }
}

TEST_F(BitmapButtonTest, APressOfAnyButtonInsideClicksIt) {
  const TMouseButton buttons[] = {TMouseButton::Left, TMouseButton::Right, TMouseButton::Middle};
  for (TMouseButton b : buttons) screen.MouseDown(b, TShiftState{}, 16, 24);
  EXPECT_EQ(clicks, 3);
  // The right and bottom edges are exclusive: x 16 to 27 and y 24 to 29 are inside, while 28 and
  // 30 already miss.
  screen.MouseDown(TMouseButton::Left, TShiftState{TShift::Left}, 28, 24);  // the right edge
  screen.MouseDown(TMouseButton::Left, TShiftState{TShift::Left}, 16, 30);  // the bottom edge
  EXPECT_EQ(clicks, 3);
  // A hidden button ignores a press at the very point that clicked it before.
  button.SetVisible(false);
  screen.MouseDown(TMouseButton::Left, TShiftState{TShift::Left}, 16, 24);
  EXPECT_EQ(clicks, 3);
}

}  // namespace
