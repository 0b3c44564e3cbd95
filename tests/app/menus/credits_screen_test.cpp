/*
 * Checks the scrolling credits with a clock that moves only when a test moves it. Show collects
 * the numbered strings into a ring of rows, adds a screenful of empty ones and sets the start
 * position. Update advances that position by time and marks the text area for copying, and Paint
 * draws the rows it selects. Strings must therefore be added before Show, and the clock must
 * advance before Update can move the rows.
 */
#include "app/menus/credits_screen.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/resources/base_pictures.h"
#include "app/resources/language_strings.h"
#include "core/system/time_source.h"
#include "tests/app/menus/menu_test_support.h"

using platform::TKeyCode;
using platform::TShiftState;

namespace {

// Stands in for the system time, so step timing can be tested to the millisecond without waiting.
class TVirtualClock : public TTimeSource {
 public:
  uint64_t TickCount() override { return Now; }
  TLocalTime LocalTime() override { return {}; }
  uint64_t Now = 1000;
};

class CreditsScreenTest : public testing::Test {
 protected:
  // Members are built before this body runs, so the screen is constructed before the strings and
  // the clock are installed. The strings matter from Show onwards.
  CreditsScreenTest() {
    LanguageStrings = std::make_unique<TLanguageStrings>();
    SetTimeSource(&clock);
    paint.Host.Display = false;
  }
  // Undoes the changes to globals while the members still exist. The clock must be taken out
  // before it is destroyed, and the paused sprite index must not outlive the paint fixture it
  // belongs to.
  ~CreditsScreenTest() override {
    ButtonPausedSprite = -1;
    SetTimeSource(nullptr);
    LanguageStrings.reset();
  }

  void Press(TKeyCode code) {
    TKeyCode key = code;
    screen.KeyDown(key, TShiftState{});
  }
  // One frame's update, ms after the previous one.
  void Frame(uint64_t ms) {
    // Old rectangles are dropped first, so that a test sees what this one update marked.
    clock.Now += ms;
    paint.Host.DirtyRects.clear();
    screen.Update();
  }

  TVirtualClock clock;
  TPaintFixture paint;
  TCreditsScreen screen{paint.Host};
};

TEST_F(CreditsScreenTest, TheRingRunsToTheHighestNumberedCreditAndAScreenfulOfEmptyRows) {
  for (const char16_t* name : {u"SCredits1", u"SCredits2", u"SCredits3", u"SCredits10",
                               u"SCreditsX", u"SCredits", u"SCredits-4", u"Credits99"})
    LanguageStrings->Add(name, u"A");
  screen.Show();
  // The highest number sets the count, not the number of strings found. Names without a plain
  // number after the prefix, or without the prefix, are ignored.
  EXPECT_EQ(screen.CreditCount(), 10);
  // (48 - 14.4 rounded + 4 - 1) / 4 pixel rows.
  const int32_t rows = (48 - paint.Host.ScaleLogicalY(144) + 3) / 4;
  EXPECT_EQ(screen.RowCount(), rows);
  // Stops the test on a wrong size, as the lines below index into the list.
  ASSERT_EQ(static_cast<int32_t>(screen.CreditKeys().size()), 10 + rows);
  EXPECT_EQ(screen.CreditKeys()[0], u"SCredits1");
  EXPECT_EQ(screen.CreditKeys()[9], u"SCredits10");
  EXPECT_EQ(screen.CreditKeys()[10], u"");
  // Positions count 1/256 of a row. The start is one row past the last credit.
  EXPECT_EQ(screen.ScrollPosition(), 11 * 256);
  // A gap shows the key's own name.
  EXPECT_EQ(GetString(screen.CreditKeys()[3]), u"SCredits4");
}

TEST_F(CreditsScreenTest, WithoutCreditsTheRingHoldsOnlyEmptyRowsAndStillMoves) {
  screen.Show();
  EXPECT_EQ(screen.CreditCount(), 0);
  EXPECT_EQ(static_cast<int32_t>(screen.CreditKeys().size()), screen.RowCount());
  Frame(21);
  EXPECT_EQ(screen.ScrollPosition(), 256 + 8);
  // The top four colour bits identify the font pictures, so zero there means that no glyph was
  // drawn.
  screen.Paint(*paint.Painter);
  for (int32_t y = 0; y < 48; ++y)
    for (int32_t x = 0; x < 64; ++x) EXPECT_EQ(paint.At(x, y) & 0xF00000, 0u);
}

TEST_F(CreditsScreenTest, StepsComeMoreThanTwentyMillisecondsApartAndWrapRoundTheRing) {
  LanguageStrings->Add(u"SCredits1", u"A");
  screen.Show();
  // With 9 visible rows the ring is 10 * 256 = 2560 and the start is 512. Reaching 0 takes (2560 -
  // 512) / 8 = 256 steps.
  const int32_t ring = (1 + screen.RowCount()) * 256;
  const int32_t start = screen.ScrollPosition();
  Frame(10);
  // Exactly 20 ms have passed now, which is not yet enough for a step.
  Frame(10);
  EXPECT_EQ(screen.ScrollPosition(), start);
  EXPECT_TRUE(paint.Host.DirtyRects.empty());
  Frame(1);  // 21 ms since the start
  EXPECT_EQ(screen.ScrollPosition(), start + 8);
  ASSERT_EQ(paint.Host.DirtyRects.size(), 1u);
  EXPECT_EQ(paint.Host.DirtyRects[0],
            paint.Host.ScaleRect(TRect{0, 80, paint.Host.LogicalWidth(), 416}));
  // A long pause between frames still moves one step only.
  Frame(5000);
  EXPECT_EQ(screen.ScrollPosition(), start + 16);
  int32_t steps = 2;
  // The limit ends the loop if the position ever jumps over 0.
  while (screen.ScrollPosition() != 0 && steps < 10000) {
    Frame(30);
    ++steps;
  }
  EXPECT_EQ(steps, (ring - start) / 8);
  Frame(30);
  EXPECT_EQ(screen.ScrollPosition(), 8);
}

TEST_F(CreditsScreenTest, PauseStopsTheRowsAndShowsThePausedPicture) {
  ButtonPausedSprite = paint.AddSolid(13, 7, 0x00ABCD);
  LanguageStrings->Add(u"SCredits1", u"A");
  screen.Show();
  const int32_t start = screen.ScrollPosition();
  Press(platform::kKeyPause);
  EXPECT_TRUE(screen.Paused());
  EXPECT_EQ(paint.Host.ClickSounds, 1);
  Frame(30);
  EXPECT_EQ(screen.ScrollPosition(), start);
  // Only the buttons, which were dirty, are copied; the text area is not.
  const TRect textArea = paint.Host.ScaleRect(TRect{0, 80, paint.Host.LogicalWidth(), 416});
  for (const TRect& r : paint.Host.DirtyRects) EXPECT_NE(r, textArea);
  screen.Paint(*paint.Painter);
  // Over the Pause button at (496, 416) of the design space.
  EXPECT_EQ(paint.At(50, 42), 0x00ABCDu);

  screen.PauseButton().Click();
  EXPECT_FALSE(screen.Paused());
  // This update and the 30 ms frame after it make one step together, so the time spent paused is
  // not caught up.
  screen.Update();
  Frame(30);
  EXPECT_EQ(screen.ScrollPosition(), start + 8);
  screen.Paint(*paint.Painter);
  EXPECT_NE(paint.At(50, 42), 0x00ABCDu);

  // Showing the screen again starts over, unpaused.
  Press(platform::kKeyPause);
  screen.Show();
  EXPECT_FALSE(screen.Paused());
  EXPECT_EQ(screen.ScrollPosition(), start);
}

TEST_F(CreditsScreenTest, CreditsRiseFromTheBottomAndAMarkedTextUsesTheOtherFont) {
  LanguageStrings->Add(u"SCredits1", u"~A");
  LanguageStrings->Add(u"SCredits2", u"A");
  screen.Show();
  screen.Paint(*paint.Painter);
  // The first credit is in the last full row, RowCount - 1, from S(80).
  const int32_t y = paint.Host.ScaleLogicalY(80) + (screen.RowCount() - 1) * 4;
  ASSERT_LT(y, paint.Host.ScaleLogicalY(416));
  EXPECT_EQ(paint.At(31, y), TPaintFixture::Glyph(TPaintFixture::kFont0Base, 0));
  // A whole row later the plain text has taken its place, in Font_1.
  for (int32_t i = 0; i < 32; ++i) Frame(21);
  screen.Paint(*paint.Painter);
  EXPECT_EQ(paint.At(31, y), TPaintFixture::Glyph(TPaintFixture::kFont1Base, 0));
  EXPECT_EQ(paint.At(31, y - 4), TPaintFixture::Glyph(TPaintFixture::kFont0Base, 0));
  // Nothing below the text area but black and the buttons.
  for (int32_t x = 0; x < 64; ++x) EXPECT_EQ(paint.At(x, 47) & 0xF00000, 0u);
}

TEST_F(CreditsScreenTest, AHugeCreditNumberKeepsTheRingBounded) {
  // Taken at its word the ring would hold two billion rows and its
  // position would overflow.
  LanguageStrings->Add(u"SCredits1", u"A");
  LanguageStrings->Add(u"SCredits2000000000", u"A");
  screen.Show();
  EXPECT_GE(screen.CreditCount(), 1);
  // At this limit the start position is 100001 * 256 = 25600256, which fits easily in 32 bits.
  EXPECT_LE(screen.CreditCount(), 100000);
  EXPECT_EQ(static_cast<int32_t>(screen.CreditKeys().size()),
            screen.CreditCount() + screen.RowCount());
  EXPECT_EQ(screen.ScrollPosition(), (screen.CreditCount() + 1) * 256);
  Frame(21);
  EXPECT_EQ(screen.ScrollPosition(), (screen.CreditCount() + 1) * 256 + 8);
  screen.Paint(*paint.Painter);
}

TEST_F(CreditsScreenTest, AbsurdGlyphHeightsNeitherDivideByZeroNorOverflow) {
  LanguageStrings->Add(u"SCredits1", u"A");
  for (const int32_t height : {0, -24, 1000, INT32_MAX, INT32_MIN}) {
    SCOPED_TRACE(height);
    // The height is changed before Show, which works out the row count from it. There must be at
    // least one row whatever the font claims.
    paint.Host.Font.Header.GlyphHeight = height;
    screen.Show();
    EXPECT_GE(screen.RowCount(), 1);
    EXPECT_EQ(static_cast<int32_t>(screen.CreditKeys().size()), 1 + screen.RowCount());
    // 40 steps of 8 add up to 320, more than a whole row of 256.
    for (int32_t i = 0; i < 40; ++i) Frame(21);
    screen.Paint(*paint.Painter);
  }
}

TEST_F(CreditsScreenTest, EscGoesBackToTheExitScreenAndTheWheelDoesNothing) {
  LanguageStrings->Add(u"SCredits1", u"A");
  screen.Show();
  const int32_t start = screen.ScrollPosition();
  screen.MouseWheel(-120);
  EXPECT_EQ(screen.ScrollPosition(), start);
  // Set beforehand so that the change to the exit screen can be seen.
  paint.Host.Current = TScreenId::Credits;
  Press(platform::kKeyEsc);
  EXPECT_EQ(paint.Host.Current, TScreenId::Exit);
  EXPECT_EQ(paint.Host.ClickSounds, 1);
  Press(platform::kKeyRight);
  EXPECT_EQ(screen.Focused(), &screen.BackButton());
  Press(platform::kKeyRight);
  EXPECT_EQ(screen.Focused(), &screen.PauseButton());
}

}  // namespace
