/*
 * Checks the exit screen: its wrapped help text, the scrolling, and the Yes, Credits and No
 * buttons. Show joins the numbered help strings, wraps them to the text width and chooses between
 * a full page and a smaller area with scroll arrows. Keys and the wheel move the first visible
 * line within its limits, and Paint draws from there. The screen runs on a recording host, while
 * the pixels land in the separate paint fixture. Strings and font must be in place before Show.
 */
#include "app/menus/exit_screen.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/resources/language_strings.h"
#include "core/lists/integer_text.h"
#include "tests/app/menus/menu_test_support.h"

using platform::TKeyCode;
using platform::TShift;
using platform::TShiftState;

namespace {

// Records where the screen sends the program.
class TRecordingHost : public TFakeHost {
 public:
  using TFakeHost::TFakeHost;
  void ShowMenu() override { ++MenuShown; }
  void QuitApplication() override { ++Quits; }
  int32_t MenuShown = 0;
  int32_t Quits = 0;
};

class ExitScreenTest : public testing::Test {
 protected:
  // The font is copied because the screen measures with its own host, while the painter belongs to
  // the paint fixture. Both must agree for the expected rows to hold.
  ExitScreenTest() {
    LanguageStrings = std::make_unique<TLanguageStrings>();
    // The paint fixture's font: glyphs 40 units high, "A" 20 wide.
    host.Font = paint.Host.Font;
    host.Display = false;
  }
  ~ExitScreenTest() override { LanguageStrings.reset(); }

  // count help keys holding one short line each.
  void SetHelpLines(int32_t count) {
    // Numbering starts at 1 without gaps, since reading stops at the first missing key.
    for (int32_t n = 1; n <= count; ++n)
      LanguageStrings->Add(u"SNeedForHelp" + IntToUtf16Str(n), u"A");
  }
  void Press(TKeyCode code, TShiftState shift = {}) {
    // KeyDown takes the key by reference and may clear it, so it gets a local copy.
    TKeyCode key = code;
    screen.KeyDown(key, shift);
  }
  // The first back-buffer row that holds a pixel of the given font picture.
  int32_t FirstFontRow(uint32_t base) const {
    for (int32_t y = 0; y < 48; ++y)
      for (int32_t x = 0; x < 64; ++x)
        if ((paint.At(x, y) & 0xF00000) == base) return y;
    // No row holds such a pixel, which means that the font was not used.
    return -1;
  }

  TPaintFixture paint;
  TRecordingHost host{64, 48};
  TExitScreen screen{host};
};

TEST_F(ExitScreenTest, JoinsTheHelpKeysUntilTheFirstMissingOneAsParagraphs) {
  LanguageStrings->Add(u"SNeedForHelp1", u"AA AA AA AA AA AA AA AA AA AA AA AA");
  LanguageStrings->Add(u"SNeedForHelp2", u"BB");
  // Never reached, because key 3 is missing.
  LanguageStrings->Add(u"SNeedForHelp4", u"CC");
  screen.Show();
  EXPECT_EQ(screen.TextWidth(), 500);
  // 500 units hold ten "AA" words of 40 with their blanks of 10.
  ASSERT_EQ(screen.Lines().Count(), 3);
  // Ten words take 10 * 40 + 9 * 10 = 490 units, and an eleventh would need 540. The last line of
  // a paragraph carries the mark "~", which the first line here lacks.
  EXPECT_EQ(screen.Lines().Get(0), u"AA AA AA AA AA AA AA AA AA AA");
  EXPECT_EQ(screen.Lines().Get(1), u"~AA AA");
  EXPECT_EQ(screen.Lines().Get(2), u"~BB");
  EXPECT_TRUE(screen.FitsOnePage());
  // The larger area is 416 - 64 = 352 units high, room for eight whole lines of 40.
  EXPECT_EQ(screen.VisibleLines(), 8);
}

TEST_F(ExitScreenTest, AnUntranslatedOrEmptyFirstKeyShowsNoText) {
  LanguageStrings->Add(u"SNeedForHelp1", u"");
  // The empty first key already ends the reading, so this text must not show up.
  LanguageStrings->Add(u"SNeedForHelp2", u"AA");
  screen.Show();
  EXPECT_EQ(screen.Lines().Count(), 0);
  screen.Paint(*paint.Painter);
  EXPECT_EQ(FirstFontRow(TPaintFixture::kFont1Base), -1);
  EXPECT_FALSE(screen.ScrollUpArrow().Visible());
  EXPECT_FALSE(screen.ScrollDownArrow().Visible());
}

TEST_F(ExitScreenTest, OneLineMoreThanTheLargerAreaSwitchesToTheSmallerOneWithArrows) {
  struct {
    int32_t lines;
    bool fits;
    int32_t visible;
    int32_t firstRow;  // in pixels at a tenth of the design size
  } cases[] = {
      // A single line centred between 64 and 416: (64 + 156) / 10.
      {1, true, 8, 22},
      // Eight lines fill the larger area from 80.
      {8, true, 8, 8},
      // Nine: seven lines between 64 and 400, from 92.
      {9, false, 7, 9},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.lines);
    // Removes the strings of the previous case, which could otherwise leave more lines than this
    // one asks for.
    LanguageStrings->Clear();
    SetHelpLines(c.lines);
    screen.Show();
    EXPECT_EQ(screen.FitsOnePage(), c.fits);
    EXPECT_EQ(screen.VisibleLines(), c.visible);
    screen.Paint(*paint.Painter);
    EXPECT_EQ(FirstFontRow(TPaintFixture::kFont1Base), c.firstRow);
    // The mark selects no other font here: all the text uses Font_1.
    EXPECT_EQ(FirstFontRow(TPaintFixture::kFont0Base), -1);
    // The line is drawn centred and without its mark.
    EXPECT_EQ(paint.At(31, c.firstRow), TPaintFixture::Glyph(TPaintFixture::kFont1Base, 0));
    EXPECT_FALSE(screen.ScrollUpArrow().Visible());
    // At the first line there is nothing above, so only the down arrow can appear, and only if the
    // text does not fit.
    EXPECT_EQ(screen.ScrollDownArrow().Visible(), !c.fits);
  }
}

TEST_F(ExitScreenTest, KeysAndWheelScrollInsideTheText) {
  SetHelpLines(12);  // seven shown, so the first line goes from 0 to 5
  screen.Show();
  ASSERT_EQ(screen.VisibleLines(), 7);
  const TShiftState ctrl{TShift::Ctrl};
  // Each step starts from the first line that the previous one left, so the order matters. Wheel
  // up goes from 5 to 4, for example, and Page Up from 4 would pass the top and stops at 0.
  // Ctrl+Shift+Home leaves 5 unchanged: an extra modifier disables the jump.
  const TScrollStep steps[] = {
      {"Up at the top", platform::kKeyUp, {}, 0, 0},
      {"Down", platform::kKeyDown, {}, 0, 1},
      {"Page Down clamps", platform::kKeyPageDown, {}, 0, 5},
      {"Down at the bottom", platform::kKeyDown, {}, 0, 5},
      {"wheel up", 0, {}, 120, 4},
      {"Page Up clamps", platform::kKeyPageUp, {}, 0, 0},
      {"wheel down", 0, {}, -120, 1},
      {"wheel 0", 0, {}, 0, 1},
      {"End alone", platform::kKeyEnd, {}, 0, 1},
      {"Ctrl+End", platform::kKeyEnd, ctrl, 0, 5},
      {"Home alone", platform::kKeyHome, {}, 0, 5},
      {"Ctrl+Shift+Home", platform::kKeyHome, TShiftState{TShift::Ctrl, TShift::Shift}, 0, 5},
      {"Ctrl+Home", platform::kKeyHome, ctrl, 0, 0},
  };
  WalkScrollSteps(screen, steps);
  screen.ScrollBy(2);
  screen.Paint(*paint.Painter);
  EXPECT_TRUE(screen.ScrollUpArrow().Visible());
  EXPECT_TRUE(screen.ScrollDownArrow().Visible());
  // A short text does not scroll at all.
  LanguageStrings->Clear();
  SetHelpLines(3);
  screen.Show();
  Press(platform::kKeyPageDown);
  Press(platform::kKeyEnd, ctrl);
  EXPECT_EQ(screen.FirstLine(), 0);
}

TEST_F(ExitScreenTest, LeftAndRightMoveTheFocusAmongTheButtonsOnly) {
  SetHelpLines(12);
  screen.Show();
  screen.ScrollBy(2);
  screen.Paint(*paint.Painter);  // both arrows are visible now
  Press(platform::kKeyRight);
  EXPECT_EQ(screen.Focused(), &screen.YesButton());
  // The order wraps round from No to Yes, and the visible scroll arrows are left out.
  const TMenuWidget* forward[] = {&screen.CreditsButton(), &screen.NoButton(), &screen.YesButton()};
  for (const TMenuWidget* expected : forward) {
    Press(platform::kKeyRight);
    EXPECT_EQ(screen.Focused(), expected);
  }
  Press(platform::kKeyLeft);
  EXPECT_EQ(screen.Focused(), &screen.NoButton());
  // Scrolling keeps the focus where it is.
  Press(platform::kKeyUp);
  EXPECT_EQ(screen.Focused(), &screen.NoButton());
}

TEST_F(ExitScreenTest, EnterAndSpaceQuitWithoutFocusAndClickTheFocusedButtonOtherwise) {
  screen.Show();
  for (TKeyCode key : {platform::kKeyEnter, platform::kKeySpace}) {
    // The counters are reset because the loop runs twice on the same host.
    host.Quits = 0;
    host.ClickSounds = 0;
    screen.SetFocus(nullptr);
    Press(key);
    EXPECT_EQ(host.Quits, 1);
    EXPECT_EQ(host.ClickSounds, 1);

    screen.SetFocus(&screen.CreditsButton());
    host.Current = TScreenId::Exit;
    Press(key);
    // Still 1 from the press without focus: a focused button takes the key and the screen does not
    // quit as well.
    EXPECT_EQ(host.Quits, 1);
    EXPECT_EQ(host.Current, TScreenId::Credits);

    screen.SetFocus(&screen.NoButton());
    host.MenuShown = 0;
    Press(key);
    EXPECT_EQ(host.MenuShown, 1);
  }
}

TEST_F(ExitScreenTest, EscReturnsToGameSelection) {
  screen.Show();
  // Focus on Yes must not turn Esc into a quit.
  screen.SetFocus(&screen.YesButton());
  Press(platform::kKeyEsc);
  EXPECT_EQ(host.MenuShown, 1);
  EXPECT_EQ(host.Quits, 0);
  EXPECT_EQ(host.ClickSounds, 1);
}

TEST_F(ExitScreenTest, AbsurdGlyphHeightsNeitherDivideByZeroNorOverflow) {
  // A font file cut short leaves the height 0; a damaged one may hold any
  // value. Heights below 1 count as 1.
  const struct {
    int32_t height;
    int32_t visible;
    // With a height of 1 the area holds 352 / 1 = 352 lines. With 1000 it holds none, so even
    // three lines do not fit.
    bool fits;
  } cases[] = {{0, 352, true},
               {-24, 352, true},
               {INT32_MIN, 352, true},
               {1000, 0, false},
               {INT32_MAX, 0, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.height);
    host.Font.Header.GlyphHeight = c.height;
    // The painter reads the font of the other host, so the damaged height has to be set in both.
    paint.Host.Font.Header.GlyphHeight = c.height;
    // The same keys are added again in each round, yet the text stays at three lines.
    SetHelpLines(3);
    screen.Show();
    EXPECT_EQ(screen.Lines().Count(), 3);
    EXPECT_EQ(screen.VisibleLines(), c.visible);
    EXPECT_EQ(screen.FitsOnePage(), c.fits);
    screen.Paint(*paint.Painter);
    Press(platform::kKeyPageDown);
    Press(platform::kKeyEnd, TShiftState{TShift::Ctrl});
    screen.MouseWheel(-120);
    EXPECT_GE(screen.FirstLine(), 0);
    // With no visible line the scroll limit may be as high as the line count, 3 - 0 = 3, but not
    // beyond it.
    EXPECT_LE(screen.FirstLine(), 3);
    screen.Paint(*paint.Painter);
  }
}

TEST_F(ExitScreenTest, AWideWindowSpreadsTheButtonsAndWidensTheText) {
  TRecordingHost wide{85, 48};  // 850 x 480 logical
  wide.Font = paint.Host.Font;
  wide.Display = false;
  TExitScreen wideScreen{wide};
  wideScreen.Show();
  // 850 - 140 = 710 units, where the 640-unit window gives 500.
  EXPECT_EQ(wideScreen.TextWidth(), wide.LogicalWidth() - 140);
  wideScreen.Paint(*paint.Painter);
  const int32_t lw = wide.LogicalWidth();
  // The middle button starts at (850 - 128) / 2 = 361, and its neighbours 160 to either side, at
  // 201 and 521.
  EXPECT_EQ(wideScreen.YesButton().Left(), (lw - 128) / 2 - 160);
  EXPECT_EQ(wideScreen.CreditsButton().Left(), (lw - 128) / 2);
  EXPECT_EQ(wideScreen.NoButton().Left(), (lw - 128) / 2 + 160);
  // The down arrow comes out at 850 - 594 / 3 - 128 = 524.
  EXPECT_EQ(wideScreen.ScrollDownArrow().Left(), lw - (lw - 256) / 3 - 128);
  EXPECT_EQ(wideScreen.NoButton().Top(), 416);
}

}  // namespace
