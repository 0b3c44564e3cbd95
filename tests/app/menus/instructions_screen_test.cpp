/*
 * Checks the instructions page from its language strings to the pixels of its painted text. A test
 * adds strings, then calls Make, which builds a shelf and a screen and shows it. The wrapped lines
 * can be compared directly, and after Paint the page fixture reads the glyphs back by row. A line
 * starting with "~" ends a paragraph: it is drawn without the mark and not stretched, while the
 * other lines of text are spread to fill the column.
 */
#include "app/menus/instructions_screen.h"

#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <string>
#include <vector>

#include "app/resources/language_strings.h"
#include "core/lists/integer_text.h"
#include "tests/app/menus/game_shelf_test_support.h"
#include "tests/app/menus/info_test_support.h"

namespace {

using platform::TKeyCode;
using platform::TShift;
using platform::TShiftState;
using Lines = std::vector<std::u16string>;

// n words "Aaaa", 40 pixels each at scale 1, with blanks of 5.
std::u16string Words(int32_t n) {
  // Each word after the first adds 45 pixels, so n words take 45 * n - 5: 490 for eleven, 535 for
  // twelve, which no longer fits a column of 500.
  std::u16string text;
  for (int32_t i = 0; i < n; ++i) text += i == 0 ? u"Aaaa" : u" Aaaa";
  return text;
}

class InstructionsScreenTest : public TGamePageTest<TInstructionsScreen> {
 protected:
  // Games by their Name texts; the screen shows the one at gameIndex.
  TInstructionsScreen& Make(const std::vector<std::string>& names, int32_t gameIndex = 0) {
    // This Make hides the base class's, hence the qualified call below. Each call replaces the
    // shelf and the screen, so a reference from an earlier call must not be used again.
    std::vector<TPackShelf::TGameTexts> games;
    for (const std::string& name : names) games.push_back({name, "EG-26", "1981"});
    return TGamePageTest::Make(games, gameIndex);
  }
  void Add(const std::u16string& key, const std::u16string& text) {
    LanguageStrings->Add(key, text);
  }
  // count keys "SInstructionEgg1" .. of one short line each.
  void AddInstructionLines(int32_t count) {
    // Numbers run from 1 without a gap, so all of them are read; with the empty lines between
    // paragraphs, count texts give 2 * count - 1 lines.
    for (int32_t n = 1; n <= count; ++n) Add(u"SInstructionEgg" + IntToUtf16Str(n), u"Aaaa");
  }
  Lines LinesOf(const TInstructionsScreen& screen) const {
    Lines lines;
    for (int32_t i = 0; i < screen.Lines().Count(); ++i) lines.push_back(screen.Lines().Get(i));
    return lines;
  }
};

TEST_F(InstructionsScreenTest, NumberedTextsBecomeParagraphsUpToTheFirstGap) {
  Add(u"SNameEgg", u"Egg");
  Add(u"SInstructionEgg1", u"Catch eggs");
  Add(u"SInstructionEgg2", u"Keep going");
  // Number 3 is missing, so the reading stops after 2 and this text is not reached.
  Add(u"SInstructionEgg4", u"Never shown");
  TInstructionsScreen& screen = Make({"SNameEgg"});
  EXPECT_EQ(screen.GameTitle(), u"Egg");
  EXPECT_EQ(LinesOf(screen), (Lines{u"~Catch eggs", u"", u"~Keep going"}));
  EXPECT_EQ(screen.FirstLine(), 0);
  EXPECT_EQ(screen.TextWidth(), 500);
  // (480 - 144 - 2 * 20) / 20
  EXPECT_EQ(screen.VisibleLines(), 14);
}

// The Name text is both the key of the title and the source of the id: SNameEgg loses its prefix
// and gives SInstructionEgg1, while Rocket has none and gives SInstructionRocket1. Without a
// usable first text the placeholder under SInstructionNotFound takes its place, and when that is
// missing too its key is shown.
TEST_F(InstructionsScreenTest, TheGameNameGivesTheTitleAndTheKeysOfItsTexts) {
  struct {
    const char* what;
    std::string name;
    std::vector<std::pair<std::u16string, std::u16string>> strings;
    std::u16string title;
    Lines lines;
  } const cases[] = {
      {"an untranslated name still names the keys",
       "SNameEgg",
       {{u"SInstructionEgg1", u"Aa"}},
       u"",
       {u"~Aa"}},
      {"a name without the prefix is the whole id",
       "Rocket",
       {{u"Rocket", u"Rocket ship"}, {u"SInstructionRocket1", u"Bb"}, {u"SInstructionket1", u"No"}},
       u"Rocket ship",
       {u"~Bb"}},
      {"no text at all",
       "SNameEgg",
       {{u"SInstructionNotFound", u"Nothing here"}},
       u"",
       {u"~Nothing here"}},
      {"not even the placeholder", "SNameEgg", {}, u"", {u"~SInstructionNotFound"}},
      {"a text that is its own key counts as missing",
       "SNameEgg",
       {{u"SInstructionEgg1", u"SInstructionEgg1"}, {u"SInstructionNotFound", u"None"}},
       u"",
       {u"~None"}},
      {"an empty first text is replaced, the second still follows",
       "SNameEgg",
       {{u"SInstructionEgg1", u""},
        {u"SInstructionEgg2", u"Two"},
        {u"SInstructionNotFound", u"None"}},
       u"",
       {u"~None", u"", u"~Two"}},
      {"an empty later text ends the text",
       "SNameEgg",
       {{u"SInstructionEgg1", u"One"}, {u"SInstructionEgg2", u""}, {u"SInstructionEgg3", u"Three"}},
       u"",
       {u"~One"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Strings left from the case before would fill in texts that this case means to be missing.
    LanguageStrings->Clear();
    for (const auto& [key, text] : c.strings) Add(key, text);
    TInstructionsScreen& screen = Make({c.name});
    EXPECT_EQ(screen.GameTitle(), c.title);
    EXPECT_EQ(LinesOf(screen), c.lines);
  }
}

TEST_F(InstructionsScreenTest, ParagraphsEndFlushLeftAndOtherLinesFillTheColumn) {
  Add(u"SNameEgg", u"Egg");
  // Eleven words fill 490 of the 500 pixels; four more end the paragraph.
  Add(u"SInstructionEgg1", Words(15));
  Add(u"SInstructionEgg2", u"Bb");
  TInstructionsScreen& screen = Make({"SNameEgg"});
  ASSERT_EQ(LinesOf(screen), (Lines{Words(11), u"~" + Words(4), u"", u"~Bb"}));
  Paint();
  // Four lines centred between 84 and 400 start at 202; the empty third
  // line draws nothing.
  EXPECT_EQ(page_.TextRows(), (std::vector<int32_t>{22, 64, 202, 222, 262}));
  // The counter, game 1 of 1, is the one text here drawn in font 0.
  EXPECT_EQ(page_.TextOnRow(22), u"1/1");
  EXPECT_FALSE(page_.GlyphsOnRow(22).front().Font1);
  // The title is centred: 30 pixels wide.
  EXPECT_EQ(page_.GlyphsOnRow(64).front().X, 305);
  EXPECT_EQ(page_.TextOnRow(64), u"Egg");

  // Justified: gaps of (500 - 440) / 10, the last word ending at 570.
  const auto justified = page_.GlyphsOnRow(202);
  // Eleven words of four letters: a justified line has plain gaps where its blanks were, with no
  // glyphs drawn for them.
  ASSERT_EQ(justified.size(), 44u);
  EXPECT_EQ(justified.front().X, 70);
  // Glyph 4 opens the second word: 70 + 40 for the first word + 6 for the gap.
  EXPECT_EQ(justified[4].X, 116);
  EXPECT_EQ(justified.back().X + justified.back().Width, 570);
  // Flush left, drawn with its blanks and without the mark.
  EXPECT_EQ(page_.TextOnRow(222), Words(4));
  EXPECT_EQ(page_.GlyphsOnRow(222).front().X, 70);
  EXPECT_EQ(page_.GlyphsOnRow(262).front().X, 70);
  for (const int32_t row : {64, 202, 222, 262}) {
    for (const auto& glyph : page_.GlyphsOnRow(row)) EXPECT_TRUE(glyph.Font1) << row;
  }
}

TEST_F(InstructionsScreenTest, ASingleLineIsCentredWithoutItsMark) {
  Add(u"SInstructionEgg1", u"Short words");
  TInstructionsScreen& screen = Make({"SNameEgg"});
  // The line keeps its mark in the list; as the only line of the page it is centred, not flush
  // left.
  ASSERT_EQ(LinesOf(screen), (Lines{u"~Short words"}));
  Paint();
  // 105 pixels wide, centred in the area from 84 to 400.
  EXPECT_EQ(page_.TextOnRow(232), u"Short words");
  // (640 - 105) / 2 is 267.5, cut to 267.
  EXPECT_EQ(page_.GlyphsOnRow(232).front().X, 267);
  // No title: the name has no translation.
  EXPECT_TRUE(page_.GlyphsOnRow(64).empty());
}

TEST_F(InstructionsScreenTest, AWordWiderThanTheColumnIsCutInsideIt) {
  Add(u"SInstructionEgg1", std::u16string(60, u'a'));
  TInstructionsScreen& screen = Make({"SNameEgg"});
  // 60 letters take 600 pixels: 50 fill the column and the 10 left over end the paragraph.
  ASSERT_EQ(LinesOf(screen), (Lines{std::u16string(50, u'a'), u"~" + std::u16string(10, u'a')}));
  Paint();
  const auto rows = page_.TextRows();
  ASSERT_EQ(rows.size(), 3u);  // the counter and two lines
  for (const int32_t row : {rows[1], rows[2]}) {
    const auto glyphs = page_.GlyphsOnRow(row);
    EXPECT_EQ(glyphs.front().X, 70);
    EXPECT_LE(glyphs.back().X + glyphs.back().Width, 570);
  }
}

TEST_F(InstructionsScreenTest, KeysAndWheelScrollInsideTheText) {
  AddInstructionLines(10);  // 19 lines, 14 shown: the first line goes from 0 to 5
  TInstructionsScreen& screen = Make({"SNameEgg"});
  ASSERT_EQ(screen.Lines().Count(), 19);
  const TShiftState ctrl{TShift::Ctrl};
  // Each step starts where the one before left off, and its last number is the first line then
  // shown. A key of 0 means a turn of the wheel, of which only the sign counts: 360 moves one line
  // up, -1 one line down. The limit is 19 - 14 = 5.
  const TScrollStep steps[] = {
      {"Up at the top", platform::kKeyUp, {}, 0, 0},
      {"Down", platform::kKeyDown, {}, 0, 1},
      {"Page Down clamps", platform::kKeyPageDown, {}, 0, 5},
      {"Down at the bottom", platform::kKeyDown, {}, 0, 5},
      {"wheel up, however far", 0, {}, 360, 4},
      {"Page Up clamps", platform::kKeyPageUp, {}, 0, 0},
      {"wheel down", 0, {}, -1, 1},
      {"wheel 0", 0, {}, 0, 1},
      {"End alone", platform::kKeyEnd, {}, 0, 1},
      {"Shift+End", platform::kKeyEnd, TShiftState{TShift::Shift}, 0, 1},
      {"Ctrl+End", platform::kKeyEnd, ctrl, 0, 5},
      {"Home alone", platform::kKeyHome, {}, 0, 5},
      {"Ctrl+Shift+Home", platform::kKeyHome, TShiftState{TShift::Ctrl, TShift::Shift}, 0, 5},
      {"Ctrl+Home", platform::kKeyHome, ctrl, 0, 0},
  };
  WalkScrollSteps(screen, steps);
  // Ctrl+End shows the last fourteen lines.
  Press(platform::kKeyEnd, ctrl);
  Paint();
  const auto rows = page_.TextRows();
  // Lines 5 to 18, centred between 84 and 400 from 102; the odd ones are
  // the empty lines between paragraphs.
  ASSERT_EQ(rows.size(), 8u);
  EXPECT_EQ(rows[1], 102 + 20);
  EXPECT_EQ(rows.back(), 102 + 13 * 20);
}

TEST_F(InstructionsScreenTest, ScrollArrowsShowWhereTheTextGoesOn) {
  struct {
    int32_t keys;  // paragraphs of one line: 2 * keys - 1 lines
    int32_t scrollTo;
    int32_t firstLine;
    bool up;
    bool down;
  } const cases[] = {
      {7, 0, 0, false, false},  // 13 lines fit
      {7, 5, 0, false, false},  // and do not scroll
      {8, 0, 0, false, true},   // 15 lines: one more than fits
      {8, 1, 1, true, false},  {10, 3, 3, true, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.keys << " keys, scrolled by " << c.scrollTo);
    LanguageStrings->Clear();
    AddInstructionLines(c.keys);
    TInstructionsScreen& screen = Make({"SNameEgg"});
    screen.ScrollBy(c.scrollTo);
    EXPECT_EQ(screen.FirstLine(), c.firstLine);
    Paint();
    EXPECT_EQ(screen.ScrollUpArrow.Visible(), c.up);
    EXPECT_EQ(screen.ScrollDownArrow.Visible(), c.down);
  }
}

TEST_F(InstructionsScreenTest, ScrollingClearsTheFocusAndTheArrowsScrollWithASound) {
  AddInstructionLines(10);
  TInstructionsScreen& screen = Make({"SNameEgg"});
  screen.SetFocus(&screen.PlayButton);
  // Moves the first line to 1, which the clicks below build on: 2, 3, back to 2.
  Press(platform::kKeyDown);
  EXPECT_EQ(screen.Focused(), nullptr);
  page_.Host.DirtyRects.clear();
  screen.ScrollDownArrow.Click();
  screen.ScrollDownArrow.Click();
  screen.ScrollUpArrow.Click();
  EXPECT_EQ(screen.FirstLine(), 2);
  EXPECT_EQ(page_.Host.ClickSounds, 3);
  // Three scrolls leave the whole screen in the list once, not three times.
  EXPECT_EQ(page_.Host.DirtyRects, (std::vector<TRect>{TRect{0, 0, 640, 480}}));
}

TEST_F(InstructionsScreenTest, ButtonsAndKeysLeadToTheirScreens) {
  TInstructionsScreen& screen = Make({"SNameEgg"});
  ASSERT_EQ(&screen.InformationButton, &screen.OtherPageButton);
  // Comes before other key presses because it expects Play to be the only screen shown so far.
  CheckButtonsAndKeys(TScreenId::GameInformation);

  // The tab order skips the four arrows.
  EXPECT_EQ(TabOrder(),
            (std::vector<const TMenuWidget*>{&screen.BackButton, &screen.InformationButton,
                                             &screen.PlayButton, &screen.BackButton}));
}

TEST_F(InstructionsScreenTest, GameArrowsAndTheirKeysStepOnlyWhereThereIsAGame) {
  Add(u"SInstructionA1", u"Aaa");
  Add(u"SInstructionB1", u"Bbb");
  Add(u"SInstructionC1", u"Ccc");
  struct {
    const char* what;
    int32_t count;
    int32_t from;
    TKeyCode key;
    int32_t to;
    bool prev;  // the arrows before the key
    bool next;
  } const cases[] = {
      {"one game, Left", 1, 0, platform::kKeyLeft, 0, false, false},
      {"one game, Right", 1, 0, platform::kKeyRight, 0, false, false},
      {"first game, Left", 3, 0, platform::kKeyLeft, 0, false, true},
      {"first game, Right", 3, 0, platform::kKeyRight, 1, false, true},
      {"middle game, Left", 3, 1, platform::kKeyLeft, 0, true, true},
      {"last game, Right", 3, 2, platform::kKeyRight, 2, true, false},
  };
  const std::vector<std::string> names = {"SNameA", "SNameB", "SNameC"};
  const Lines texts[] = {{u"~Aaa"}, {u"~Bbb"}, {u"~Ccc"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TInstructionsScreen& screen =
        Make(std::vector<std::string>(names.begin(), names.begin() + c.count), c.from);
    EXPECT_EQ(screen.PrevGameArrow.Visible(), c.prev);
    EXPECT_EQ(screen.NextGameArrow.Visible(), c.next);
    // A focus to lose: it tells a page shown again from a key that did nothing.
    screen.SetFocus(&screen.BackButton);
    Press(c.key);
    EXPECT_EQ(Settings->GameIndex, c.to);
    EXPECT_EQ(LinesOf(screen), texts[c.to]);
    // Only a step shows the page again, which clears the focus.
    EXPECT_EQ(screen.Focused() == nullptr, c.to != c.from);
  }
  // The arrows themselves step with a click sound.
  TInstructionsScreen& screen = Make(names, 1);
  // From 1 to 2, back to 1, then to 0, where no game comes before and the left arrow goes.
  screen.NextGameArrow.Click();
  EXPECT_EQ(Settings->GameIndex, 2);
  screen.PrevGameArrow.Click();
  screen.PrevGameArrow.Click();
  EXPECT_EQ(Settings->GameIndex, 0);
  EXPECT_EQ(page_.Host.ClickSounds, 3);
  EXPECT_FALSE(screen.PrevGameArrow.Visible());
}

TEST_F(InstructionsScreenTest, ItemsAndTextColumnFollowTheLogicalSize) {
  // Twenty words make two lines at either column width: 11 and 9 at 500 pixels, 14 and 6 at 660.
  // The first is thus a justified one at each size below.
  Add(u"SInstructionEgg1", Words(20));
  struct {
    int32_t width, height;
    int32_t textWidth;
    int32_t visibleLines;
    int32_t middle, play, next, scrollUp, scrollDown;  // lefts
    int32_t buttonsTop, arrowsTop, scrollTop;
    int32_t columnLeft, columnRight;  // pixels
    int32_t textTop;                  // pixels: two lines centred in the text area
  } const cases[] = {
      {640, 480, 500, 14, 256, 496, 608, 128, 384, 416, 176, 400, 70, 570, 222},
      // Wider than 4:3: 800 x 480 logical.
      {800, 480, 660, 14, 336, 656, 768, 181, 491, 416, 176, 400, 70, 730, 222},
      // Taller: 640 x 600 logical, the text area reaching down to 520.
      {640, 600, 500, 20, 256, 496, 608, 128, 384, 536, 236, 520, 70, 570, 282},
      // Twice the design size.
      {1280, 960, 500, 14, 256, 496, 608, 128, 384, 416, 176, 400, 140, 1140, 444},
  };
  // Room beyond 640 x 480 is shared out: at 800 wide the middle button moves by 80 and Play by
  // 160, at 600 high the buttons drop by 120 and the game arrows by 60. At 1280 x 960 the logical
  // size is unchanged, so the widget places stay and only the pixel positions double.
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
    page_.Resize(c.width, c.height);
    TInstructionsScreen& screen = Make({"SNameEgg"});
    EXPECT_EQ(screen.TextWidth(), c.textWidth);
    EXPECT_EQ(screen.VisibleLines(), c.visibleLines);
    Paint();
    EXPECT_EQ(screen.BackButton.Left(), 16);
    EXPECT_EQ(screen.InformationButton.Left(), c.middle);
    EXPECT_EQ(screen.PlayButton.Left(), c.play);
    EXPECT_EQ(screen.PrevGameArrow.Left(), 16);
    EXPECT_EQ(screen.NextGameArrow.Left(), c.next);
    EXPECT_EQ(screen.ScrollUpArrow.Left(), c.scrollUp);
    EXPECT_EQ(screen.ScrollDownArrow.Left(), c.scrollDown);
    for (const TMenuWidget* button :
         {&screen.BackButton, &screen.InformationButton, &screen.PlayButton})
      EXPECT_EQ(button->Top(), c.buttonsTop);
    EXPECT_EQ(screen.PrevGameArrow.Top(), c.arrowsTop);
    EXPECT_EQ(screen.NextGameArrow.Top(), c.arrowsTop);
    EXPECT_EQ(screen.ScrollUpArrow.Top(), c.scrollTop);
    EXPECT_EQ(screen.ScrollDownArrow.Top(), c.scrollTop);
    // The first line is justified across the column, centred on the buffer.
    const std::vector<int32_t> rows = page_.TextRows();
    ASSERT_EQ(rows.size(), 3u);  // the counter and the two lines
    // The middle of the text area less one line: (84 + 400) / 2 - 20 = 222, and with the area down
    // to 520 it is 282.
    EXPECT_EQ(rows[1], c.textTop);
    const auto glyphs = page_.GlyphsOnRow(rows[1]);
    EXPECT_EQ(glyphs.front().X, c.columnLeft);
    EXPECT_EQ(glyphs.back().X + glyphs.back().Width, c.columnRight);
  }
}

TEST_F(InstructionsScreenTest, ANewWindowSizeWrapsTheShownTextAgainKeepingItsPlace) {
  Add(u"SInstructionEgg1", Words(300));  // 28 lines at 500 pixels, 22 at 660
  TInstructionsScreen& screen = Make({"SNameEgg"});
  ASSERT_EQ(screen.Lines().Count(), 28);
  screen.ScrollBy(10);
  // Only the shown page wraps again.
  page_.Host.Current = TScreenId::Title;
  page_.Resize(800, 480);
  // Resize only changes the window; DisplayEnter is the call that makes the screen take it up, and
  // here another screen is current.
  screen.DisplayEnter();
  EXPECT_EQ(screen.TextWidth(), 500);
  EXPECT_EQ(screen.Lines().Count(), 28);

  page_.Host.Current = TScreenId::Instructions;
  page_.Resize(1280, 960);  // the same logical size
  // The focus must survive this, unlike a new Show, which clears it.
  screen.SetFocus(&screen.PlayButton);
  screen.DisplayEnter();
  EXPECT_EQ(screen.Lines().Count(), 28);
  EXPECT_EQ(screen.FirstLine(), 10);
  EXPECT_EQ(screen.Focused(), &screen.PlayButton);

  page_.Resize(800, 480);
  screen.DisplayEnter();
  EXPECT_EQ(screen.TextWidth(), 660);
  EXPECT_EQ(screen.Lines().Count(), 22);
  // As far down as the shorter text allows.
  EXPECT_EQ(screen.FirstLine(), 8);
}

TEST_F(InstructionsScreenTest, AbsurdGlyphHeightsNeitherDivideByZeroNorOverflow) {
  AddInstructionLines(3);
  for (const int32_t height : {0, -5, 1000, INT32_MAX}) {
    SCOPED_TRACE(height);
    // Set before Make, whose layout works with this height: taken as it is, 0 would divide by zero
    // and twice INT32_MAX would overflow 32 bits.
    page_.Host.Font.Header.GlyphHeight = height;
    TInstructionsScreen& screen = Make({"SNameEgg"});
    EXPECT_GE(screen.VisibleLines(), 0);
    Paint();
    Press(platform::kKeyPageDown);
    Press(platform::kKeyEnd, TShiftState{TShift::Ctrl});
    EXPECT_GE(screen.FirstLine(), 0);
    // The count itself is allowed, as a glyph height that leaves no line in view may let the text
    // scroll past its last line.
    EXPECT_LE(screen.FirstLine(), screen.Lines().Count());
    Paint();
  }
}

TEST_F(InstructionsScreenTest, WithoutAGameThePageIsEmptyAndPlayDoesNothing) {
  Add(u"SInstructionNotFound", u"Nothing");
  // Make brings a shelf with it, so the screen without one is built and shown by hand.
  screen_ = std::make_unique<TInstructionsScreen>(page_.Host, nullptr);
  // An index with no game behind it, which must end in the placeholder text, not in a lookup.
  Settings->GameIndex = 3;
  screen_->Show();
  EXPECT_EQ(screen_->GameTitle(), u"");
  EXPECT_EQ(LinesOf(*screen_), (Lines{u"~Nothing"}));
  Paint();
  Press(platform::kKeyEnter);
  screen_->PlayButton.Click();
  EXPECT_TRUE(page_.Host.Shown.empty());
}

}  // namespace
