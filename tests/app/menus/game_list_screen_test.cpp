/*
 * Tests the list screen for choosing a game, whose rows are one glyph high and fill a fixed band
 * of the window. A fixture builds the screen for a game count and a starting index, and tests send
 * it keys, clicks and wheel steps. They then compare Settings->GameIndex, the first visible game
 * and the marked row, which have to agree after each change. The final test paints two games and
 * checks the pixels of their columns.
 */
#include "app/menus/game_list_screen.h"

#include <vector>

#include <gtest/gtest.h>

#include "tests/app/menus/game_select_test_support.h"
#include "tests/app/menus/game_shelf_test_support.h"
#include "tests/support/scripted_random.h"

namespace {

using platform::TMouseButton;
using platform::TShift;
using platform::TShiftState;

class GameListScreenTest : public testing::Test {
 protected:
  // The glyph height in host_ decides how many rows the new screen gets, so tests set it before
  // this call. The old screen and references to it are gone afterwards.
  TTestListScreen& Make(int32_t count, int32_t gameIndex = 0) {
    Settings->GameIndex = gameIndex;
    screen_ = std::make_unique<TTestListScreen>(host_, count);
    screen_->Show();
    return *screen_;
  }
  // The row marked as selected, or -1.
  int32_t SelectedRow() const {
    // Looks at every row, so a mark left on an old row is reported and not hidden by the first
    // match.
    int32_t selected = -1;
    for (const TGameListRow* row : screen_->Rows) {
      if (row->Selected()) {
        EXPECT_EQ(selected, -1) << "two rows marked";
        selected = row->RowIndex();
      }
    }
    return selected;
  }
  int32_t VisibleRows() const {
    int32_t visible = 0;
    for (const TGameListRow* row : screen_->Rows) visible += row->Visible() ? 1 : 0;
    return visible;
  }

  // The order of these three matters: the screen is destroyed first, then the host it uses, then
  // the settings.
  TSettingsScope settings_;
  TSelectHost host_;
  std::unique_ptr<TTestListScreen> screen_;
};

TEST_F(GameListScreenTest, RowsFillTheBandForTheGlyphHeight) {
  // The band is 288 high and starts at y 128. Whole rows that fit are used, and half of what is
  // left goes above them: height 25 gives 11 rows, 288 - 275 = 13, so the first row is at 128 + 6
  // = 134.
  struct {
    int32_t GlyphHeight;
    int32_t Rows;
    int32_t FirstTop;
  } const cases[] = {{24, 12, 128}, {25, 11, 134}, {30, 9, 137}, {288, 1, 128}, {400, 1, 272}};
  for (const auto& c : cases) {
    host_.Font.Header.GlyphHeight = c.GlyphHeight;
    TTestListScreen& screen = Make(30);
    ASSERT_EQ(screen.RowCount(), c.Rows) << c.GlyphHeight;
    EXPECT_EQ(screen.Rows[0]->Top(), c.FirstTop) << c.GlyphHeight;
    EXPECT_EQ(screen.Rows.back()->Top(), c.FirstTop + (c.Rows - 1) * c.GlyphHeight);
    EXPECT_EQ(screen.Rows[0]->Height(), c.GlyphHeight);
    EXPECT_EQ(screen.Rows[0]->Width(), 640);
    // Rows are not Tab stops; Tab walks through the buttons.
    EXPECT_FALSE(screen.Rows[0]->TabStop());
  }
}

TEST_F(GameListScreenTest, AbsurdGlyphHeightsNeitherDivideByZeroNorOverflow) {
  // Heights below 1 count as 1; a height beyond the band still leaves a row.
  const struct {
    int32_t height;
    int32_t rows;
    int32_t firstTop;
  } cases[] = {{0, 288, 128},
               {-24, 288, 128},
               {INT32_MIN, 288, 128},
               {1000, 1, 128 + 144},
               {INT32_MAX, 1, 128 + 144}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.height);
    host_.Font.Header.GlyphHeight = c.height;
    // Starts on the last of 30 games, so the first scroll position is worked out at both extremes,
    // with 288 rows and with one.
    TTestListScreen& screen = Make(30, 29);
    ASSERT_EQ(screen.RowCount(), c.rows);
    EXPECT_EQ(screen.Rows[0]->Top(), c.firstTop);
    // Page and row steps both depend on the row count, so they are tried with each height.
    PressKey(screen, platform::kKeyPageUp);
    PressKey(screen, platform::kKeyDown);
    TPaintFixture fixture;
    // The painter has a host and font of its own, which must carry the same height.
    fixture.Host.Font.Header.GlyphHeight = c.height;
    screen.Paint(*fixture.Painter);
    const TRect tile = screen.Rows[0]->ScaledRect();
    screen.MouseDown(platform::TMouseButton::Left, TShiftState{TShift::Left}, tile.Left + 1,
                     tile.Top + 1);
    // Which game row 0 holds depends on the scroll position, so only the valid range is checked.
    EXPECT_GE(Settings->GameIndex, 0);
    EXPECT_LT(Settings->GameIndex, 30);
  }
}

TEST_F(GameListScreenTest, OnlyRowsWithAGameAreVisible) {
  for (const int32_t count : {1, 5, 12, 30}) {
    Make(count);
    // There are twelve rows at the host's default glyph height; with fewer games the rest stay
    // hidden.
    EXPECT_EQ(VisibleRows(), std::min(count, 12)) << count;
    EXPECT_EQ(SelectedRow(), 0);
  }
}

TEST_F(GameListScreenTest, KeysMoveTheSelectionAndScrollAsLittleAsNeeded) {
  // With twelve rows, a target above the view becomes the top row and one below it the bottom row,
  // where First is To - 11: 12 gives 1 and 29 gives 18. Otherwise the list does not scroll. Page
  // keys move by 11, so one row of the old view stays visible.
  struct {
    int32_t From;
    int32_t FirstBefore;
    platform::TKeyCode Key;
    int32_t To;
    int32_t First;
  } const cases[] = {
      {11, 0, platform::kKeyDown, 12, 1},  // bottom row: one row on
      {5, 0, platform::kKeyDown, 6, 0},
      {0, 0, platform::kKeyUp, 0, 0},         // nothing before the first
      {29, 18, platform::kKeyDown, 29, 18},   // nothing after the last
      {0, 0, platform::kKeyPageDown, 11, 0},  // a page less one row
      {11, 0, platform::kKeyPageDown, 22, 11},
      {25, 14, platform::kKeyPageDown, 29, 18},  // capped at the last
      {20, 9, platform::kKeyPageUp, 9, 9},       // top row stays in view
      {13, 2, platform::kKeyPageUp, 2, 2},
      {8, 0, platform::kKeyPageUp, 0, 0},
      {20, 9, platform::kKeyUp, 19, 9},
      {9, 9, platform::kKeyUp, 8, 8},  // top row: one row back
      {3, 0, platform::kKeyEnd, 29, 18},
      {29, 18, platform::kKeyHome, 0, 0},
  };
  for (const auto& c : cases) {
    TTestListScreen& screen = Make(30, c.From);
    // Show picks a scroll position of its own, so the one for this case is set afterwards.
    screen.SetFirstVisible(c.FirstBefore);
    // Makes sure the case starts on the intended row before the key is sent.
    ASSERT_EQ(SelectedRow(), c.From - c.FirstBefore);
    host_.ClickSounds = 0;
    PressKey(screen, c.Key);
    EXPECT_EQ(Settings->GameIndex, c.To) << c.From << " key " << c.Key;
    EXPECT_EQ(screen.FirstVisible(), c.First) << c.From << " key " << c.Key;
    EXPECT_EQ(SelectedRow(), c.To - c.First) << c.From << " key " << c.Key;
    // A key that cannot move the selection still clicks.
    EXPECT_EQ(host_.ClickSounds, 1);
  }
}

TEST_F(GameListScreenTest, ShowKeepsTheSelectedGameInView) {
  Make(30, 57);
  EXPECT_EQ(Settings->GameIndex, 0);
  EXPECT_EQ(screen_->FirstVisible(), 0);
  Settings->GameIndex = 20;
  screen_->Show();
  // Game 20 is below the view from 0, so the list scrolls until it is the bottom row: 20 - 11 = 9.
  EXPECT_EQ(screen_->FirstVisible(), 9);
  EXPECT_EQ(SelectedRow(), 11);
  EXPECT_EQ(VisibleRows(), 12);
  // Near the end fewer games than rows remain.
  screen_->SetFirstVisible(25);
  // Scrolling directly does not follow the selection: games 25 to 29 fill five rows, and game 20
  // is out of view without a mark.
  EXPECT_EQ(VisibleRows(), 5);
  EXPECT_EQ(SelectedRow(), -1);
}

TEST_F(GameListScreenTest, ClickSelectsARowAndDoubleClickPlaysIt) {
  TTestListScreen& screen = Make(30, 15);
  // Game 15 is on the bottom row, so the view starts at 15 - 11 = 4 and row 2 holds game 6.
  ASSERT_EQ(screen.FirstVisible(), 4);
  // Row 2 spans y 176 to 200.
  screen.MouseDown(TMouseButton::Left, TShiftState{TShift::Left}, 300, 180);
  EXPECT_EQ(Settings->GameIndex, 6);
  EXPECT_EQ(SelectedRow(), 2);
  EXPECT_EQ(screen.FirstVisible(), 4);
  // A click on a row selects without taking the focus.
  EXPECT_EQ(screen.Focused(), nullptr);
  EXPECT_TRUE(host_.Shown.empty());
  screen.MouseDown(TMouseButton::Left, TShiftState{TShift::Left, TShift::Double}, 300, 180);
  EXPECT_EQ(host_.Shown, std::vector<TScreenId>{TScreenId::Play});
}

TEST_F(GameListScreenTest, SharedKeysButtonsAndWheel) {
  TTestListScreen& screen = Make(30, 5);
  screen.MouseWheel(120);
  EXPECT_EQ(Settings->GameIndex, 4);
  // Only the sign of the delta counts: -1 moves a whole game, just as 120 did.
  screen.MouseWheel(-1);
  EXPECT_EQ(Settings->GameIndex, 5);

  PressKey(screen, platform::kKeyTab);
  EXPECT_EQ(screen.Focused(), &screen.ExitButton);
  // Plays the selected game even though Exit has the focus.
  PressKey(screen, platform::kKeyEnter);
  PressKey(screen, platform::kKeyEsc);
  EXPECT_EQ(host_.Shown, (std::vector<TScreenId>{TScreenId::Play, TScreenId::Exit}));

  TScriptedRandom random;
  // One scripted draw out of the 30 games, with the result 27.
  random.Expect(30, 27);
  screen.RandomClick(&screen.RandomButton);
  EXPECT_EQ(Settings->GameIndex, 27);
  // The drawn game is scrolled in as the bottom row, 27 - 11 = 16.
  EXPECT_EQ(screen.FirstVisible(), 16);
  EXPECT_EQ(host_.Shown.back(), TScreenId::Play);

  // The list is the view for MenuIndex 1, so the click has to lead back to 0.
  Settings->MenuIndex = 1;
  screen.ViewClick(&screen.ViewButton);
  EXPECT_EQ(Settings->MenuIndex, 0);
  EXPECT_EQ(host_.MenuCalls, 1);
}

TEST_F(GameListScreenTest, PaintSpansTheRowsOverTheLogicalSpace) {
  TPaintFixture fixture;
  TSelectHost tall(640, 600);
  tall.Font.Header.GlyphHeight = 24;
  TTestListScreen high(tall, 30);
  high.Show();
  high.Paint(*fixture.Painter);
  // The window is 120 higher than 480, and half of that moves the band from 128 to 188. Row 11
  // follows at 188 + 11 * 24 = 452.
  EXPECT_EQ(high.Rows[0]->Top(), 188);
  EXPECT_EQ(high.Rows[11]->Top(), 452);

  TSelectHost wide(800, 480);
  wide.Font.Header.GlyphHeight = 24;
  TTestListScreen broad(wide, 30);
  broad.Show();
  broad.Paint(*fixture.Painter);
  // Rows stretch over the full width, while their height and position stay as at 640: row 3 is at
  // 128 + 3 * 24 = 200.
  EXPECT_EQ(broad.Rows[3]->Width(), 800);
  EXPECT_EQ(broad.Rows[3]->Left(), 0);
  EXPECT_EQ(broad.Rows[3]->Top(), 200);
  EXPECT_EQ(broad.RandomButton.Left(), 443);
}

}  // namespace

namespace {

TEST(GameListDrawTest, RowsShowNameModelAndYearInTheirColumns) {
  TSettingsScope settings;
  TPaintFixture fixture;
  TPackShelf shelf({{"A", "B", "CC"}, {"B", "C", "CCC"}});
  TGameListScreen screen(fixture.Host, &shelf);
  // A glyph height of 40 leaves 7 rows from y 132, 40 apart.
  ASSERT_EQ(screen.RowCount(), 7);
  screen.Show();
  screen.Paint(*fixture.Painter);
  // The colour expected for one column of the glyph sheet. font0 is the plain font and font1 the
  // one for the selected row, so a match proves both letter and font.
  const auto font0 = [](int32_t column) {
    return TPaintFixture::Glyph(TPaintFixture::kFont0Base, column);
  };
  const auto font1 = [](int32_t column) {
    return TPaintFixture::Glyph(TPaintFixture::kFont1Base, column);
  };
  // Row 0, selected, at pixel row 13: name at 1, model at 33, year ending
  // at 63.
  EXPECT_EQ(fixture.At(1, 13), font1(0));
  EXPECT_EQ(fixture.At(33, 13), font1(2));
  // "CC" is two glyphs of two columns, so it starts at 59 to end at 63.
  EXPECT_EQ(fixture.Run(59, 13, 4),
            (std::vector<uint32_t>{font1(5), font1(6), font1(5), font1(6)}));
  // Row 1 at pixel row 17; its year is cut to fit its column of 5.
  EXPECT_EQ(fixture.At(1, 17), font0(2));
  EXPECT_EQ(fixture.At(33, 17), font0(5));
  // "CCC" would need 6 pixels. One C and the two-pixel ellipsis take 4, still right aligned from
  // 59.
  EXPECT_EQ(fixture.Run(59, 17, 4),
            (std::vector<uint32_t>{font0(5), font0(6), font0(8), font0(9)}));
}

}  // namespace
