/*
 * Tests the page that describes one game in eight rows of caption and value: the texts, the widths
 * of the two columns, the painted positions and the steps from game to game. The fixture supplies
 * a shelf of games and the translated strings, and Settings->GameIndex chooses the game. Tests
 * that change a text or the index themselves show the page again before they read its rows. The
 * last test puts this page and the game grid under one menu manager, as both depend on the same
 * index.
 */
#include "app/menus/game_information_screen.h"

#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <string>
#include <vector>

#include "app/menus/game_grid_screen.h"
#include "app/menus/menu_manager.h"
#include "app/resources/language_strings.h"
#include "games/game_description.h"
#include "tests/app/menus/game_shelf_test_support.h"
#include "tests/app/menus/info_test_support.h"

namespace {

using platform::TKeyCode;
using platform::TShiftState;
using Texts = std::array<std::u16string, TGameInfoScreen::kRowCount>;

// The shelf's packs hold "Series", "Maker", "Similar", "Photographer" and
// "Programmer" besides the texts each test gives.
class GameInfoScreenTest : public TGamePageTest<TGameInfoScreen> {
 protected:
  // Fills the strings before a test makes its page. Tests that need other captions clear the table
  // first, because a key added twice keeps its first text.
  GameInfoScreenTest() {
    // Only the first pair names its type. It fixes the element type of the list, and the other
    // braces convert to it.
    for (const auto& [key, text] :
         {std::pair<const char16_t*, const char16_t*>{u"SGameName", u"Name"},
          {u"SGameModel", u"Model"},
          {u"SGameSeries", u"Series"},
          {u"SGameManufacturer", u"Maker"},
          {u"SGameYear", u"Year"},
          {u"SGameSimilarTo", u"Like"},
          {u"SGamePhotographer", u"Photo"},
          {u"SGameProgrammer", u"Code"},
          {u"SNameEgg", u"Egg"},
          {u"SNameFire", u"Fire"},
          {u"SNameNone", u"none"},
          {u"SModelIM02", u"IM-02"}})
      LanguageStrings->Add(key, text);
  }
};

TEST_F(GameInfoScreenTest, RowsTranslateCaptionsAndValuesThatAreKeys) {
  // The first game's name is a key with a translation; "Rocket" has none and has to appear as it
  // stands.
  TGameInfoScreen& screen = Make({{"SNameEgg", "EG-26", "1981"}, {"Rocket", "", ""}});
  EXPECT_EQ(screen.InfoLabels(),
            (Texts{u"Name", u"Model", u"Series", u"Maker", u"Year", u"Like", u"Photo", u"Code"}));
  EXPECT_EQ(screen.InfoValues(), (Texts{u"Egg", u"EG-26", u"Series", u"Maker", u"1981", u"Similar",
                                        u"Photographer", u"Programmer"}));
  // Widest: "Series" 60 and "Photographer" 120 pixels.
  EXPECT_EQ(screen.LabelWidth(), 60);
  EXPECT_EQ(screen.ValueWidth(), 120);

  // A similar game that is a key is translated, an empty one is none; an
  // empty model and year get their placeholders; a missing caption shows
  // its key.
  shelf_->Pack(1).Info[kInfoSimilarTo] = u"SNameFire";
  LanguageStrings->Add(u"SGameProgrammer", u"ignored: the first one wins");
  // The changed shelf and index are read by the Show that follows.
  Settings->GameIndex = 1;
  screen.Show();
  EXPECT_EQ(screen.InfoValues()[kInfoName], u"Rocket");
  EXPECT_EQ(screen.InfoValues()[kInfoModel], u"IM-..");
  EXPECT_EQ(screen.InfoValues()[kInfoYear], u"19..");
  EXPECT_EQ(screen.InfoValues()[kInfoSimilarTo], u"Fire");
  shelf_->Pack(1).Info[kInfoSimilarTo] = u"";
  // Empties the captions as well, so that row 0 has only its key to show. The text for an empty
  // similar game is put back because the next check needs it.
  LanguageStrings->Clear();
  LanguageStrings->Add(u"SNameNone", u"none");
  screen.Show();
  EXPECT_EQ(screen.InfoValues()[kInfoSimilarTo], u"none");
  EXPECT_EQ(screen.InfoLabels()[0], u"SGameName");
}

TEST_F(GameInfoScreenTest, ColumnsShareTheWidthInThreeWays) {
  // The columns share avail less sep, here 485. Both get the width of the widest text if that fits
  // twice: 2 * 242 + 15 = 499 does, 2 * 243 + 15 = 501 does not. Then the value keeps its width
  // and the caption takes the rest, 485 - 243 = 242. If the caption needs more than that, the
  // space is halved into 242 and 243, the odd pixel going to the value.
  struct {
    const char* what;
    // label and value are the widest text of each column; caption and valueColumn below are the
    // widths granted.
    int32_t sep, avail, label, value;
    int32_t caption, valueColumn;
  } const cases[] = {
      {"both as wide as the widest", 15, 500, 100, 200, 200, 200},
      {"equal columns just fit", 15, 500, 100, 242, 242, 242},
      {"one more: the caption column takes the rest", 15, 500, 100, 243, 242, 243},
      {"the captions just fit the rest", 15, 500, 242, 243, 242, 243},
      {"wide captions too: halves", 15, 500, 243, 243, 242, 243},
      {"a long value: halves", 15, 500, 60, 600, 242, 243},
      {"no room at all", 15, 10, 5, 5, -2, -3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // A static calculation that needs no page. Without room it returns negative widths: 10 - 15 =
    // -5 splits into -2 and -3.
    const TGameInfoScreen::TColumns columns =
        TGameInfoScreen::ColumnWidths(c.sep, c.avail, c.label, c.value);
    EXPECT_EQ(columns.Caption, c.caption);
    EXPECT_EQ(columns.Value, c.valueColumn);
  }
}

TEST_F(GameInfoScreenTest, TheTableStandsCentredWithValuesRightAligned) {
  Make({{"SNameEgg", "EG-26", "1981"}});
  Paint();
  // Columns of 120 with the 15 of " : " between: from 192 to 447. The rows
  // stand centred in the height, from 160.
  const std::vector<int32_t> rows = page_.TextRows();
  // Eight rows of the table and the page counter above them.
  ASSERT_EQ(rows.size(), 9u);
  EXPECT_EQ(rows[0], 22);  // the page counter
  EXPECT_EQ(page_.TextOnRow(22), u"1/1");
  // Rows are 20 high, so eight of them take 160 of the 480 and leave 160 above.
  for (int32_t r = 0; r < 8; ++r) EXPECT_EQ(rows[static_cast<size_t>(r) + 1], 160 + 20 * r);
  EXPECT_EQ(page_.TextOnRow(160), u"Name : Egg");
  const auto glyphs = page_.GlyphsOnRow(160);
  // The table is 120 + 15 + 120 = 255 wide, and (640 - 255) / 2 is rounded down to 192.
  EXPECT_EQ(glyphs[0].X, 192);
  // The separator starts where the caption column ends, 192 + 120, however short the caption is.
  // This keeps the colons in one line.
  EXPECT_EQ(glyphs[4].X, 312);  // the separator's blank
  EXPECT_EQ(glyphs[5].X, 317);
  EXPECT_EQ(glyphs[7].X, 417);  // "Egg" ends at 447
  const auto longest = page_.GlyphsOnRow(160 + 20 * kInfoPhotographer);
  // "Photographer" is as wide as its column and fills it from 327 to 447.
  EXPECT_EQ(longest.back().X + longest.back().Width, 447);
  for (const auto& glyph : glyphs) EXPECT_TRUE(glyph.Font1);
  EXPECT_FALSE(page_.GlyphsOnRow(22).front().Font1);
}

TEST_F(GameInfoScreenTest, TooLongTextsAreShortenedWithAnEllipsis) {
  // Without this the caption from the constructor would win over the long one added next.
  LanguageStrings->Clear();
  LanguageStrings->Add(u"SGameProgrammer", std::u16string(30, u'C'));
  Make({{"SNameEgg", "EG-26", "1981"}});
  shelf_->Pack(0).Info[kInfoProgrammer] = std::u16string(60, u'p');
  // Make has already shown the page with the old text, so it has to be shown again to measure the
  // new one.
  screen_->Show();
  Paint();
  // Halves of 500 - 15: the caption column from 70 to 312, the value
  // column from 327 to 570.
  const auto row = page_.GlyphsOnRow(160 + 20 * kInfoProgrammer);
  // Thirty and sixty letters are cut to 23 and an ellipsis, 240 pixels in all. One letter more
  // would make 250, too wide for columns of 242 and 243.
  ASSERT_EQ(page_.TextOnRow(160 + 20 * kInfoProgrammer),
            std::u16string(23, u'C') + kEllipsis + u" : " + std::u16string(23, u'p') + kEllipsis);
  EXPECT_EQ(row.front().X, 70);
  EXPECT_EQ(row[24].X, 312);
  // The value is right aligned in its column, so the 3 pixels left over from 243 stand before it:
  // 327 + 3.
  EXPECT_EQ(row[27].X, 330);
  EXPECT_EQ(row.back().X + row.back().Width, 570);
  // Shorter values still end at the right edge.
  const auto year = page_.GlyphsOnRow(160 + 20 * kInfoYear);
  EXPECT_EQ(year.back().X + year.back().Width, 570);
}

TEST_F(GameInfoScreenTest, LeftAndRightStepWhetherOrNotTheArrowsShow) {
  struct {
    const char* what;
    int32_t count;
    int32_t from;
    TKeyCode key;
    int32_t to;
    // The arrows expected before the key is pressed: one shows only if there is a game on its
    // side.
    bool prev;
    bool next;
  } const cases[] = {
      {"one game, Left", 1, 0, platform::kKeyLeft, 0, false, false},
      {"one game, Right", 1, 0, platform::kKeyRight, 0, false, false},
      {"first game, Left", 3, 0, platform::kKeyLeft, 0, false, true},
      {"first game, Right", 3, 0, platform::kKeyRight, 1, false, true},
      {"last game, Right", 3, 2, platform::kKeyRight, 2, true, false},
      {"last game, Left", 3, 2, platform::kKeyLeft, 1, true, false},
  };
  const std::vector<TPackShelf::TGameTexts> games = {
      {"SNameEgg", "A", "1"}, {"SNameFire", "B", "2"}, {"Third", "C", "3"}};
  const std::u16string names[] = {u"Egg", u"Fire", u"Third"};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Takes the first count games of the same list, so names can be looked up by index.
    TGameInfoScreen& screen = Make({games.begin(), games.begin() + c.count}, c.from);
    Paint();
    EXPECT_EQ(screen.PrevGameArrow.Visible(), c.prev);
    EXPECT_EQ(screen.NextGameArrow.Visible(), c.next);
    // Every step shows the page again, which clears the focus.
    screen.SetFocus(&screen.PlayButton);
    Press(c.key);
    EXPECT_EQ(Settings->GameIndex, c.to);
    EXPECT_EQ(screen.InfoValues()[kInfoName], names[c.to]);
    // Also holds where the index cannot move: a step at either end still shows the page again.
    EXPECT_EQ(screen.Focused(), nullptr);
  }
  // The arrows step with a click sound.
  TGameInfoScreen& screen = Make(games, 1);
  // Making the pages above used the same host, so its count starts again here.
  page_.Host.ClickSounds = 0;
  screen.NextGameArrow.Click();
  EXPECT_EQ(Settings->GameIndex, 2);
  screen.PrevGameArrow.Click();
  EXPECT_EQ(Settings->GameIndex, 1);
  EXPECT_EQ(page_.Host.ClickSounds, 2);
}

TEST_F(GameInfoScreenTest, ButtonsKeysAndWheel) {
  TSelectHost& host = page_.Host;
  TGameInfoScreen& screen = Make({{"SNameEgg", "A", "1"}, {"SNameFire", "B", "2"}});
  // Two names for one button, so the shared checks reach it through OtherPageButton.
  ASSERT_EQ(&screen.InstructionsButton, &screen.OtherPageButton);
  CheckButtonsAndKeys(TScreenId::Instructions);
  // The wheel does nothing here.
  screen.MouseWheel(120);
  screen.MouseWheel(-120);
  EXPECT_EQ(Settings->GameIndex, 0);
  // The three screens come from the shared checks above; the wheel must add none and leave the
  // game alone.
  EXPECT_EQ(host.Shown.size(), 3u);

  // Back stands at the end again because the order wraps. The arrows are not stops.
  EXPECT_EQ(TabOrder(),
            (std::vector<const TMenuWidget*>{&screen.BackButton, &screen.InstructionsButton,
                                             &screen.PlayButton, &screen.BackButton}));
}

TEST_F(GameInfoScreenTest, AWiderWindowSpreadsTheButtonsAndKeepsTheTableCentred) {
  page_.Resize(800, 480);
  TGameInfoScreen& screen = Make({{"SNameEgg", "EG-26", "1981"}});
  Paint();
  EXPECT_EQ(screen.BackButton.Left(), 16);
  EXPECT_EQ(screen.InstructionsButton.Left(), 336);
  EXPECT_EQ(screen.PlayButton.Left(), 656);
  EXPECT_EQ(screen.NextGameArrow.Left(), 768);
  // The table keeps its width of 255 and only moves, to 272.
  EXPECT_EQ(page_.GlyphsOnRow(160).front().X, (800 - 255) / 2);

  // A new window size measures the shown page again.
  page_.Resize(1280, 960);
  // While another screen is current, entering a new display mode leaves this page's widths as they
  // were.
  page_.Host.Current = TScreenId::Title;
  screen.DisplayEnter();
  EXPECT_EQ(screen.LabelWidth(), 60);
  page_.Host.Current = TScreenId::GameInformation;
  screen.DisplayEnter();
  // Twice the size of 640 x 480 doubles the measured pixels: 60 becomes 120 and 120 becomes 240.
  EXPECT_EQ(screen.LabelWidth(), 120);
  EXPECT_EQ(screen.ValueWidth(), 240);
}

TEST_F(GameInfoScreenTest, ATallerWindowCentresTheRowsInItsHeight) {
  page_.Resize(640, 600);
  TGameInfoScreen& screen = Make({{"SNameEgg", "EG-26", "1981"}});
  Paint();
  // 640 x 600 logical: the eight rows from (600 - 160) / 2 = 220.
  const std::vector<int32_t> rows = page_.TextRows();
  ASSERT_EQ(rows.size(), 9u);
  EXPECT_EQ(rows[0], 22);
  // Only the table follows the middle of the window. The page counter stays on row 22.
  for (int32_t r = 0; r < 8; ++r) EXPECT_EQ(rows[static_cast<size_t>(r) + 1], 220 + 20 * r);
  EXPECT_EQ(screen.BackButton.Top(), 536);
  EXPECT_EQ(screen.PrevGameArrow.Top(), 236);
}

TEST_F(GameInfoScreenTest, ShowFocusesWhatIsUnderThePointerWhereThePageLaysItOut) {
  // 800 x 480: Play stands at 656, not at the 496 it was made at.
  page_.Resize(800, 480);
  // Set before Make, because it is Show that looks for the item under the pointer.
  page_.Host.Pointer = {700, 440};
  TGameInfoScreen& screen = Make({{"SNameEgg", "A", "1"}, {"SNameFire", "B", "2"}});
  EXPECT_EQ(screen.Focused(), &screen.PlayButton);

  // Stepping onto the first game hides the arrow under the pointer before
  // the page looks for the item there.
  Settings->GameIndex = 1;
  screen.Show();
  // Lies on the arrow to the previous game, which is visible while game 1 is shown.
  page_.Host.Pointer = {20, 240};
  screen.PrevGameArrow.Click();
  EXPECT_EQ(Settings->GameIndex, 0);
  EXPECT_FALSE(screen.PrevGameArrow.Visible());
  EXPECT_EQ(screen.Focused(), nullptr);
}

TEST_F(GameInfoScreenTest, WithoutAGameTheRowsHaveNoValuesAndPlayDoesNothing) {
  // There is one game, so these are the index below the first, the one just past the last and the
  // largest possible one.
  for (const int32_t index : {-1, 1, INT32_MAX}) {
    SCOPED_TRACE(index);
    TGameInfoScreen& screen = Make({{"SNameEgg", "A", "1"}}, index);
    EXPECT_EQ(screen.InfoLabels()[0], u"Name");
    // Captions are still translated, but every value stays empty. Unlike the grid, the page does
    // not replace a bad index when it is shown.
    EXPECT_EQ(screen.InfoValues(), Texts{});
    Paint();
    Press(platform::kKeyEnter);
    EXPECT_TRUE(page_.Host.Shown.empty());
  }
  // Stepping brings the index back to the games.
  Press(platform::kKeyRight);
  EXPECT_EQ(Settings->GameIndex, 0);
  EXPECT_EQ(screen_->InfoValues()[0], u"Egg");
}

TEST(GamePageStepping, GoesThroughTheGameGridSoThatItShowsTheNewGame) {
  TSettingsScope settings;
  TCountedShelf games(7);
  // Builds each screen by its id, null for any other. The shelf is captured by reference and
  // declared earlier, so it outlives the manager and its screens.
  TAppMenuManager manager(
      [&games](TAppMenuManager& m, TScreenId id) -> std::unique_ptr<TMenuScreen> {
        if (id == TScreenId::GameGrid) return std::make_unique<TGameGridScreen>(m, &games);
        if (id == TScreenId::GameInformation) return std::make_unique<TGameInfoScreen>(m, &games);
        return nullptr;
      });
  // The casts rely on the function above returning exactly these types for the two ids.
  auto& grid = static_cast<TGameGridScreen&>(*manager.Screen(TScreenId::GameGrid));
  auto& info = static_cast<TGameInfoScreen&>(*manager.Screen(TScreenId::GameInformation));
  // Game 5 is the last tile of the first page, so one step on forces the grid to turn.
  Settings->GameIndex = 5;
  manager.ShowScreen(TScreenId::GameInformation);
  info.NextGameArrow.Click();
  EXPECT_EQ(Settings->GameIndex, 6);
  // The grid has turned to the page of the seventh game.
  EXPECT_EQ(grid.FirstVisible(), 6);
  EXPECT_TRUE(grid.Tiles[0]->Selected());
  TKeyCode key = platform::kKeyRight;
  info.KeyDown(key, TShiftState{});
  // Game 6 is the last of seven, so the key has nowhere to go.
  EXPECT_EQ(Settings->GameIndex, 6);
}

}  // namespace
