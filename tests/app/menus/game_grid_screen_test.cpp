/*
 * Tests the grid screen for choosing a game, which shows six tiles a page and keeps its page and
 * selected tile in step with Settings->GameIndex. Most tests build a screen from a game count and
 * a starting index, drive it with keys, the mouse or direct handler calls, then read the index,
 * the tile flags and what the host recorded. Settings is shared state and has to hold the starting
 * index before Show is called. The closing test paints two named games at a tenth of the design
 * size and compares single pixels.
 */
#include "app/menus/game_grid_screen.h"

#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/app/menus/game_select_test_support.h"
#include "tests/app/menus/game_shelf_test_support.h"
#include "tests/support/scripted_random.h"

namespace {

using platform::TMouseButton;
using platform::TShift;
using platform::TShiftState;

// Each test works on one host and one current screen. The host's counters and its list of shown
// screens keep growing across several Make calls, so tests that count events reset them first.
class GameGridScreenTest : public testing::Test {
 protected:
  // Replaces the current screen, so a reference from an earlier call dangles afterwards. The index
  // is written before Show, which moves an index outside the games back to 0.
  TTestGridScreen& Make(int32_t count, int32_t gameIndex = 0) {
    Settings->GameIndex = gameIndex;
    screen_ = std::make_unique<TTestGridScreen>(host_, count);
    screen_->Show();
    return *screen_;
  }

  // Reads the flags in tile order through screen_, so Make has to run first.
  std::vector<bool> VisibleTiles() const {
    std::vector<bool> visible;
    for (const TGameTile* tile : screen_->Tiles) visible.push_back(tile->Visible());
    return visible;
  }
  // The tile marked as selected, or -1.
  int32_t SelectedTile() const {
    // Scans every tile instead of stopping at the first marked one, so that a second mark left
    // behind by a selection change fails the test.
    int32_t selected = -1;
    for (const TGameTile* tile : screen_->Tiles) {
      if (tile->Selected()) {
        EXPECT_EQ(selected, -1) << "two tiles marked";
        selected = tile->TileIndex();
      }
    }
    return selected;
  }

  // Declared first, and so destroyed last: Make and the screen work on Settings while the scope is
  // alive.
  TSettingsScope settings_;
  TSelectHost host_;
  // Declared after host_, so the screen is gone before the host it reports to.
  std::unique_ptr<TTestGridScreen> screen_;
};

TEST_F(GameGridScreenTest, PagesOfSevenGames) {
  // Seven games need two pages: games 0 to 5 fill the first, game 6 stands alone on the second.
  TTestGridScreen& screen = Make(7, 0);
  EXPECT_EQ(VisibleTiles(), std::vector<bool>(6, true));
  EXPECT_FALSE(screen.LeftArrow.Visible());
  EXPECT_TRUE(screen.RightArrow.Visible());
  EXPECT_EQ(SelectedTile(), 0);

  screen.PageRightClick(screen.RightArrow);
  // FirstVisible counts games, not pages, so the second page reads 6.
  EXPECT_EQ(screen.FirstVisible(), 6);
  EXPECT_EQ(VisibleTiles(), (std::vector<bool>{true, false, false, false, false, false}));
  EXPECT_TRUE(screen.LeftArrow.Visible());
  EXPECT_FALSE(screen.RightArrow.Visible());
  // Paging keeps the selection, which is not on this page.
  EXPECT_EQ(Settings->GameIndex, 0);
  EXPECT_EQ(SelectedTile(), -1);

  screen.PageLeftClick(screen.LeftArrow);
  EXPECT_EQ(screen.FirstVisible(), 0);
  // The index never left game 0, so turning back is enough to show the mark again.
  EXPECT_EQ(SelectedTile(), 0);
}

TEST_F(GameGridScreenTest, TilesAndArrowsFollowTheGameCount) {
  struct {
    int32_t Count;
    int32_t GameIndex;
    // First game of the page that holds GameIndex, a multiple of six: index 8 gives 8 / 6 * 6 = 6.
    int32_t First;
    // The games left from First on, at most six: 13 games from 6 leave 7 and fill the page, 7
    // games from 6 leave one.
    int32_t VisibleTiles;
    // The left arrow shows when First is above 0, the right one when First + 6 is below Count.
    // With 13 games and First 6 both show; with 12 games the right one is hidden, as 6 + 6 reaches
    // the end.
    bool Left;
    bool Right;
  } const cases[] = {
      {1, 0, 0, 1, false, false},  {5, 4, 0, 5, false, false}, {6, 5, 0, 6, false, false},
      {7, 6, 6, 1, true, false},   {13, 8, 6, 6, true, true},  {13, 12, 12, 1, true, false},
      {12, 11, 6, 6, true, false},
  };
  for (const auto& c : cases) {
    TTestGridScreen& screen = Make(c.Count, c.GameIndex);
    int32_t visible = 0;
    for (const TGameTile* tile : screen.Tiles) visible += tile->Visible() ? 1 : 0;
    EXPECT_EQ(screen.FirstVisible(), c.First) << c.Count << " " << c.GameIndex;
    EXPECT_EQ(visible, c.VisibleTiles) << c.Count << " " << c.GameIndex;
    EXPECT_EQ(screen.LeftArrow.Visible(), c.Left) << c.Count << " " << c.GameIndex;
    EXPECT_EQ(screen.RightArrow.Visible(), c.Right) << c.Count << " " << c.GameIndex;
    // Tiles are numbered within the page: game 8 on the page from 6 is tile 2.
    EXPECT_EQ(SelectedTile(), c.GameIndex - c.First);
  }
}

TEST_F(GameGridScreenTest, KeysMoveTheSelectionAndShowItsPage) {
  // Tiles run down the columns, two to a column. Up and Down therefore move by one game, Left and
  // Right by two and the page keys by six. The target is clamped to the games: 17 + 6 = 23 becomes
  // 19 in a list of 20.
  struct {
    int32_t Count;
    int32_t From;
    platform::TKeyCode Key;
    int32_t To;
    int32_t First;
  } const cases[] = {
      {7, 5, platform::kKeyRight, 6, 6},   // 7 clamped to the last game
      {7, 1, platform::kKeyLeft, 0, 0},    // -1 clamped to the first
      {20, 2, platform::kKeyRight, 4, 0},  // one column on
      {20, 6, platform::kKeyLeft, 4, 0},   // one column back, previous page
      {20, 5, platform::kKeyDown, 6, 6},   // down off the page
      {20, 6, platform::kKeyUp, 5, 0},     // up off the page
      {20, 0, platform::kKeyUp, 0, 0},
      {20, 3, platform::kKeyPageDown, 9, 6},  // one page on
      {20, 17, platform::kKeyPageDown, 19, 18},
      {20, 9, platform::kKeyPageUp, 3, 0},
      {20, 11, platform::kKeyHome, 0, 0},
      {20, 3, platform::kKeyEnd, 19, 18},
  };
  for (const auto& c : cases) {
    TTestGridScreen& screen = Make(c.Count, c.From);
    // host_ outlives the screens of the loop, so the count has to start again for each case.
    host_.ClickSounds = 0;
    PressKey(screen, c.Key);
    EXPECT_EQ(Settings->GameIndex, c.To) << c.From << " key " << c.Key;
    EXPECT_EQ(screen.FirstVisible(), c.First) << c.From << " key " << c.Key;
    EXPECT_EQ(SelectedTile(), c.To - c.First);
    // Also holds where the key cannot move the selection, as for Up on game 0.
    EXPECT_EQ(host_.ClickSounds, 1);
  }
}

TEST_F(GameGridScreenTest, ShowPutsAnOutOfRangeSelectionBackToTheFirstGame) {
  // With ten games, 10 is the first index past the end, 57 lies far outside and -3 below the
  // start. All of them go to game 0, not to the nearest valid game.
  for (const int32_t stored : {57, 10, -3}) {
    Make(10, stored);
    EXPECT_EQ(Settings->GameIndex, 0) << stored;
    EXPECT_EQ(screen_->FirstVisible(), 0);
    EXPECT_EQ(SelectedTile(), 0);
  }
  // The last valid index is kept, and its page starts at 9 / 6 * 6 = 6.
  Make(10, 9);
  EXPECT_EQ(Settings->GameIndex, 9);
  EXPECT_EQ(screen_->FirstVisible(), 6);
}

TEST_F(GameGridScreenTest, ShowLeavesNothingFocusedUntilThePointerMoves) {
  // The pointer rests on the Play button.
  host_.Pointer = {520, 440};
  TTestGridScreen& screen = Make(10, 3);
  // Show ignores the pointer here, unlike the information page, which focuses the item below it at
  // once.
  EXPECT_EQ(screen.Focused(), nullptr);
  screen.MouseMove(TShiftState{}, 520, 440);
  EXPECT_EQ(screen.Focused(), &screen.PlayButton);
}

TEST_F(GameGridScreenTest, TabCyclesThroughTheSevenButtonsOnly) {
  TTestGridScreen& screen = Make(10);
  // The first Tab starts from no focus and lands on Exit. Exit stands in the list again at the end
  // to prove the wrap; tiles and arrows are no stops.
  const std::vector<TMenuWidget*> order = {&screen.ExitButton,        &screen.SettingsButton,
                                           &screen.RandomButton,      &screen.PlayButton,
                                           &screen.InformationButton, &screen.InstructionsButton,
                                           &screen.ViewButton,        &screen.ExitButton};
  for (TMenuWidget* expected : order) {
    PressKey(screen, platform::kKeyTab);
    EXPECT_EQ(screen.Focused(), expected);
  }
  // Exit has the focus after the loop, so stepping backwards has to wrap to View.
  PressKey(screen, platform::kKeyTab, TShiftState{TShift::Shift});
  EXPECT_EQ(screen.Focused(), &screen.ViewButton);
}

TEST_F(GameGridScreenTest, EnterPlaysWhateverIsFocusedAndSpaceClicksTheButton) {
  TTestGridScreen& screen = Make(10, 4);
  // Two Tabs from no focus pass Exit and reach Settings, a button that does not play, so Enter and
  // Space can be told apart.
  PressKey(screen, platform::kKeyTab);
  PressKey(screen, platform::kKeyTab);
  ASSERT_EQ(screen.Focused(), &screen.SettingsButton);
  PressKey(screen, platform::kKeyEnter);
  EXPECT_EQ(host_.Shown, std::vector<TScreenId>{TScreenId::Play});
  EXPECT_EQ(Settings->GameIndex, 4);
  PressKey(screen, platform::kKeySpace);
  EXPECT_EQ(host_.Shown.back(), TScreenId::GraphicsSettings);
}

TEST_F(GameGridScreenTest, ButtonsLeadToTheirScreens) {
  TTestGridScreen& screen = Make(10, 2);
  const struct {
    TBitmapButton* Button;
    TScreenId Screen;
  } cases[] = {
      {&screen.ExitButton, TScreenId::Exit},
      {&screen.SettingsButton, TScreenId::GraphicsSettings},
      {&screen.PlayButton, TScreenId::Play},
      {&screen.InformationButton, TScreenId::GameInformation},
      {&screen.InstructionsButton, TScreenId::Instructions},
  };
  for (const auto& c : cases) {
    host_.Shown.clear();
    host_.ClickSounds = 0;
    // One pixel in from the corner is inside the button wherever the layout has put it.
    const TRect r = c.Button->ScaledRect();
    screen.MouseDown(TMouseButton::Left, TShiftState{TShift::Left}, r.Left + 1, r.Top + 1);
    EXPECT_EQ(host_.Shown, std::vector<TScreenId>{c.Screen});
    EXPECT_EQ(host_.ClickSounds, 1) << "one sound per click";
  }
  host_.Shown.clear();
  PressKey(screen, platform::kKeyEsc);
  EXPECT_EQ(host_.Shown, std::vector<TScreenId>{TScreenId::Exit});
  // None of the buttons, nor Esc, may change the selected game on the way out.
  EXPECT_EQ(Settings->GameIndex, 2);
}

TEST_F(GameGridScreenTest, RandomPicksAGameAndPlaysIt) {
  TTestGridScreen& screen = Make(10, 1);
  TScriptedRandom random;
  // Scripts one draw out of ten, the game count, with the result 8. A draw over another range
  // would not match the script.
  random.Expect(10, 8);
  screen.RandomClick(&screen.RandomButton);
  EXPECT_EQ(Settings->GameIndex, 8);
  EXPECT_EQ(screen.FirstVisible(), 6);
  // Game 8 is on the page from 6, so it is tile 8 - 6 = 2.
  EXPECT_EQ(SelectedTile(), 2);
  EXPECT_EQ(host_.Shown, std::vector<TScreenId>{TScreenId::Play});
  // Nothing left in the script means the draw was really made.
  EXPECT_EQ(random.Pending(), 0u);
}

TEST_F(GameGridScreenTest, ViewSwitchesBetweenGridAndList) {
  TTestGridScreen& screen = Make(10);
  // Each click flips MenuIndex between 0 and 1 and asks the host once for the menu; the second
  // click brings the old value back.
  screen.ViewClick(&screen.ViewButton);
  EXPECT_EQ(Settings->MenuIndex, 1);
  EXPECT_EQ(host_.MenuCalls, 1);
  screen.ViewClick(&screen.ViewButton);
  EXPECT_EQ(Settings->MenuIndex, 0);
  EXPECT_EQ(host_.MenuCalls, 2);
}

TEST_F(GameGridScreenTest, ClickSelectsATileAndDoubleClickPlaysIt) {
  TTestGridScreen& screen = Make(20, 7);
  // Tile 3 of page 6 is at (248, 284).
  screen.MouseDown(TMouseButton::Left, TShiftState{TShift::Left}, 250, 300);
  // Game 7 put the page at 6, so tile 3 is game 6 + 3 = 9.
  EXPECT_EQ(Settings->GameIndex, 9);
  EXPECT_EQ(SelectedTile(), 3);
  EXPECT_TRUE(host_.Shown.empty());
  // A double click is an ordinary press with the Double flag. It follows the single click, so the
  // tile is already selected when it plays.
  screen.MouseDown(TMouseButton::Left, TShiftState{TShift::Left, TShift::Double}, 250, 300);
  EXPECT_EQ(host_.Shown, std::vector<TScreenId>{TScreenId::Play});
  EXPECT_EQ(Settings->GameIndex, 9);
}

TEST_F(GameGridScreenTest, WheelAwayFromTheUserSelectsThePreviousGame) {
  TTestGridScreen& screen = Make(10, 4);
  // The sign of the delta gives the direction: positive goes back one game, negative forward, and
  // 0 must not count as either. The index runs 4, 3, 4, 5 and then stays.
  screen.MouseWheel(120);
  EXPECT_EQ(Settings->GameIndex, 3);
  screen.MouseWheel(-120);
  screen.MouseWheel(-120);
  EXPECT_EQ(Settings->GameIndex, 5);
  screen.MouseWheel(0);
  EXPECT_EQ(Settings->GameIndex, 5);
}

TEST_F(GameGridScreenTest, FocusingATileIsSilent) {
  TTestGridScreen& screen = Make(10);
  // The point lies inside tile 0, which takes the focus without a sound; the move to Exit below
  // makes the first one.
  screen.MouseMove(TShiftState{}, 60, 150);
  EXPECT_EQ(screen.Focused(), screen.Tiles[0]);
  EXPECT_EQ(host_.FocusSounds, 0);
  screen.MouseMove(TShiftState{}, 30, 430);
  EXPECT_EQ(screen.Focused(), &screen.ExitButton);
  EXPECT_EQ(host_.FocusSounds, 1);
}

TEST_F(GameGridScreenTest, ADirtyTileAddsItselfAndItsNameBand) {
  TTestGridScreen& screen = Make(10);
  // Show leaves tiles waiting to be drawn. Flushing them and emptying the host's list makes sure
  // that only the change to tile 2 is recorded.
  for (TGameTile* tile : screen.Tiles) tile->FlushDirty();
  host_.DirtyRects.clear();
  screen.Tiles[2]->SetSelected(true);
  screen.Tiles[2]->FlushDirty();
  // The name band is 200 wide and the tile 144, both centred on x 320. The band sticks out by 28
  // on each side, so the tile's rectangle alone would leave the ends of the name undrawn.
  EXPECT_THAT(host_.DirtyRects,
              testing::UnorderedElementsAre(TRect{248, 140, 392, 260}, TRect{220, 236, 420, 260}));
  EXPECT_FALSE(screen.Tiles[2]->Dirty());
}

TEST_F(GameGridScreenTest, AbsurdGlyphHeightsNeitherDivideByZeroNorOverflow) {
  for (const int32_t height : {0, -24, 1000, INT32_MAX, INT32_MIN}) {
    SCOPED_TRACE(height);
    // Set before Make so that the screen is built with this height.
    host_.Font.Header.GlyphHeight = height;
    TTestGridScreen& screen = Make(10, 3);
    EXPECT_GE(screen.Tiles[0]->Height(), 96);
    TPaintFixture fixture;
    // The painter comes from a fixture with a host and font of its own, which needs the same
    // height for painting to meet it too.
    fixture.Host.Font.Header.GlyphHeight = height;
    screen.Paint(*fixture.Painter);
    // Marks every tile so that Update goes through the partial redraw as well as the full Paint
    // above.
    for (TGameTile* tile : screen.Tiles) tile->MarkDirty();
    screen.Update();
    screen.MouseDown(TMouseButton::Left, TShiftState{TShift::Left}, 60, 150);
    // Layout still has to put tile 0 under the point: the click moves the selection from 3 to 0.
    EXPECT_EQ(Settings->GameIndex, 0);
  }
}

TEST_F(GameGridScreenTest, PaintCentresTheTilesAndSpreadsTheButtons) {
  TPaintFixture fixture;
  TSelectHost wide(800, 480);
  wide.Font.Header.GlyphHeight = 24;
  TTestGridScreen screen(wide, 10);
  screen.Show();
  screen.Paint(*fixture.Painter);
  std::vector<int32_t> bottom;
  for (const TBitmapButton* b :
       {&screen.ExitButton, &screen.SettingsButton, &screen.RandomButton, &screen.PlayButton}) {
    bottom.push_back(b->Left());
    EXPECT_EQ(b->Top(), 416);
  }
  // Four buttons share the span from 16 to 656 in steps of 640 / 3 = 213.3, which gives 229.3 and
  // 442.7 before rounding.
  EXPECT_EQ(bottom, (std::vector<int32_t>{16, 229, 443, 656}));
  EXPECT_EQ(screen.InformationButton.Left(), 16);
  EXPECT_EQ(screen.InstructionsButton.Left(), 229);
  EXPECT_EQ(screen.ViewButton.Left(), 656);
  EXPECT_EQ(screen.ViewButton.Top(), 64);
  EXPECT_EQ(screen.RightArrow.Left(), 784);
  EXPECT_EQ(screen.RightArrow.Top(), 176);
  EXPECT_EQ(screen.Tiles[0]->Left(), 130);
  EXPECT_EQ(screen.Tiles[5]->Left(), 525);
  EXPECT_EQ(screen.Tiles[5]->Top(), 284);

  // The window is 120 higher than 480. The bottom buttons move by all of it, 416 to 536, the
  // arrows and tiles by half, 176 to 236 and 284 to 344.
  TSelectHost tall(640, 600);
  tall.Font.Header.GlyphHeight = 24;
  TTestGridScreen high(tall, 10);
  high.Show();
  high.Paint(*fixture.Painter);
  EXPECT_EQ(high.PlayButton.Left(), 496);
  EXPECT_EQ(high.PlayButton.Top(), 536);
  EXPECT_EQ(high.LeftArrow.Top(), 236);
  EXPECT_EQ(high.Tiles[1]->Top(), 344);
}

}  // namespace

namespace {

// The fixture's font, with digits and the slash for the page counter: "1"
// in the cell of A, "/" in that of the blank, "2" in that of B.
void AddCounterGlyphs(TFontInfo& font) {
  // Placed after the first glyph and before the letters, the new ones keep rising code order. At a
  // tenth of the size "1" covers sheet columns 0 and 1, "/" column 7 and "2" columns 2 to 4, the
  // columns the counter check below expects.
  font.FontGlyphs.insert(font.FontGlyphs.begin() + 1,
                         {{u'/', 70, 0, 10}, {u'1', 0, 0, 20}, {u'2', 20, 0, 30}});
}

TEST(GameGridDrawTest, TilesShowPreviewAndNameOfTheirGame) {
  TSettingsScope settings;
  TPaintFixture fixture;
  AddCounterGlyphs(fixture.Host.Font);
  TPackShelf shelf({{"A", "Game: AB01", "1981"}, {"BC", "Game: AB02", "1982"}});
  const int32_t first = fixture.AddSolid(14, 9, 0x0000AA);
  const int32_t second = fixture.AddSolid(14, 9, 0x0000BB);
  // Only the first game gets previews. They differ in colour, so a pixel tells which of the two
  // was drawn.
  shelf.Pack(0).PreviewSprites = {first, second};
  TGameGridScreen screen(fixture.Host, &shelf);
  screen.Show();
  screen.Paint(*fixture.Painter);

  // At a tenth of the design size tile 0 is at (5, 14), tile 1 at (5, 28).
  EXPECT_EQ(fixture.At(5, 14), 0x0000BBu) << "the selected game's second preview";
  // Last pixel of the 14 x 9 preview drawn from (5, 14): 5 + 13 and 14 + 8.
  EXPECT_EQ(fixture.At(18, 22), 0x0000BBu);
  // Its name centred below in the highlight font; the other in the plain
  // one.
  EXPECT_EQ(fixture.At(11, 23), TPaintFixture::Glyph(TPaintFixture::kFont1Base, 0));
  // "BC" starts at 9: B is three pixels wide, so C follows at 12.
  EXPECT_EQ(fixture.At(9, 38), TPaintFixture::Glyph(TPaintFixture::kFont0Base, 2));
  EXPECT_EQ(fixture.At(12, 38), TPaintFixture::Glyph(TPaintFixture::kFont0Base, 5));
  // The second game has no previews loaded: nothing is drawn there.
  EXPECT_EQ(fixture.At(5, 28), 0u);
  // The page counter "1/2".
  EXPECT_EQ(fixture.Run(1, 1, 5),
            (std::vector<uint32_t>{TPaintFixture::Glyph(TPaintFixture::kFont0Base, 0),
                                   TPaintFixture::Glyph(TPaintFixture::kFont0Base, 1),
                                   TPaintFixture::Glyph(TPaintFixture::kFont0Base, 7),
                                   TPaintFixture::Glyph(TPaintFixture::kFont0Base, 2),
                                   TPaintFixture::Glyph(TPaintFixture::kFont0Base, 3)}));

  // Moves the selection to game 1, so previews, fonts and counter all have to change over.
  PressKey(screen, platform::kKeyDown);
  screen.Paint(*fixture.Painter);
  EXPECT_EQ(fixture.At(5, 14), 0x0000AAu) << "the first preview once not selected";
  EXPECT_EQ(fixture.At(11, 23), TPaintFixture::Glyph(TPaintFixture::kFont0Base, 0));
  EXPECT_EQ(fixture.At(9, 38), TPaintFixture::Glyph(TPaintFixture::kFont1Base, 2));
  EXPECT_EQ(fixture.At(1, 1), TPaintFixture::Glyph(TPaintFixture::kFont0Base, 2)) << "2/2";
}

}  // namespace
