/*
 * Drives the language screen through a fake host and settings environment and checks how it lays
 * out, pages, selects, accepts and paints languages. A test first fills the environment with
 * languages and the configured index, then builds and shows the screen, which takes its starting
 * selection from there. Keys, clicks and wheel turns move a selection that stays pending until it
 * is accepted; the environment's list of calls tells whether anything was stored. Further tests
 * paint into a small bitmap and lay the tiles out with damaged font heights.
 */
#include "app/menus/language_screen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "tests/app/menus/settings_test_support.h"

using platform::TKeyCode;

namespace {

class LanguageScreenTest : public testing::Test {
 protected:
  // Makes the screen for count languages, the configured one first, and
  // shows it.
  TLanguageScreen& Make(int32_t count, int32_t configured = 0) {
    // The list is appended to, not replaced, so a test that calls Make again has to clear it
    // first. The two picture numbers, 10 + i and 20 + i, differ from language to language.
    for (int32_t i = 0; i < count; ++i) {
      fx.Env.Languages.push_back(
          TLanguageChoice{u"Language" + std::u16string(1, u'A' + i), 10 + i, 20 + i});
    }
    fx.Env.Values.LanguageIndex = configured;
    screen = std::make_unique<TLanguageScreen>(fx.Host, fx.Env);
    // Show takes the configured language as the selection, so it comes before the frame that
    // settles what the tests read.
    screen->Show();
    fx.Frame(*screen);
    return *screen;
  }

  // Slots of the page, not language numbers: with language 6 selected on the second page this
  // gives 0. It is empty while the selected language is on another page.
  std::vector<int32_t> SelectedSlots() const {
    std::vector<int32_t> slots;
    for (int32_t s = 0; s < kLanguageTilesPerPage; ++s) {
      if (screen->Tile(s).Selected()) slots.push_back(s);
    }
    return slots;
  }

  // Declared before the screen, so the host and environment outlive the screen built on them.
  TScreenFixture fx;
  std::unique_ptr<TLanguageScreen> screen;
};

TEST_F(LanguageScreenTest, PlacesTheTilesByTheNumberOfAllLanguages) {
  // Slots fill column by column, top before bottom. A tile alone in its column stands at 180,
  // midway between the rows at 108 and 252; so of five languages the first stands alone and the
  // others form two pairs.
  struct {
    int32_t count;
    std::vector<std::pair<int32_t, int32_t>> points;
  } const cases[] = {
      {1, {{248, 180}}},
      {2, {{117, 180}, {379, 180}}},
      {3, {{50, 180}, {248, 180}, {461, 180}}},
      {4, {{117, 108}, {117, 252}, {379, 108}, {379, 252}}},
      {5, {{50, 180}, {248, 108}, {248, 252}, {445, 108}, {445, 252}}},
      {6, {{50, 108}, {50, 252}, {248, 108}, {248, 252}, {445, 108}, {445, 252}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.count << " languages");
    fx.Env.Languages.clear();
    Make(c.count);
    for (int32_t s = 0; s < kLanguageTilesPerPage; ++s) {
      const bool shown = s < c.count;
      EXPECT_EQ(screen->Tile(s).Visible(), shown) << "slot " << s;
      if (!shown) continue;
      EXPECT_EQ(screen->Tile(s).Left(), c.points[static_cast<size_t>(s)].first) << "slot " << s;
      EXPECT_EQ(screen->Tile(s).Top(), c.points[static_cast<size_t>(s)].second) << "slot " << s;
      // The name starts 102 below the tile's top and takes one glyph height, here 24.
      EXPECT_EQ(screen->Tile(s).Height(), 24 + 102);
      EXPECT_FALSE(screen->Tile(s).TabStop());
    }
    // Up to six languages fit on one page, so there is nothing to turn to, and the selection is
    // still the configured language, so there is nothing to accept.
    EXPECT_FALSE(screen->PrevPageArrow().Visible());
    EXPECT_FALSE(screen->NextPageArrow().Visible());
    EXPECT_FALSE(screen->AcceptButton().Visible());
  }
}

TEST_F(LanguageScreenTest, SevenLanguagesPageByKeysAndArrows) {
  // Seven is the smallest count that needs a second page: languages 0 to 5 fill the first, and 6
  // stands alone on the second.
  Make(7);
  EXPECT_TRUE(screen->NextPageArrow().Visible());
  EXPECT_TRUE(screen->NextPageArrow().TabStop());
  EXPECT_EQ(SelectedSlots(), std::vector<int32_t>{0});

  // Up on the first language changes nothing.
  fx.Key(*screen, platform::kKeyUp);
  EXPECT_EQ(screen->SelectedLanguage(), 0);

  fx.Key(*screen, platform::kKeyEnd);
  fx.Frame(*screen);
  EXPECT_EQ(screen->SelectedLanguage(), 6);
  EXPECT_EQ(screen->FirstVisible(), 6);
  EXPECT_TRUE(screen->Tile(0).Visible());
  EXPECT_FALSE(screen->Tile(1).Visible());
  // The lone tile keeps its place in the six-tile layout. Placed by the number of tiles on its own
  // page, it would stand at (248, 180).
  EXPECT_EQ(screen->Tile(0).Left(), 50);
  EXPECT_EQ(screen->Tile(0).Top(), 108);
  EXPECT_TRUE(screen->PrevPageArrow().Visible());
  EXPECT_FALSE(screen->NextPageArrow().Visible());
  EXPECT_EQ(SelectedSlots(), std::vector<int32_t>{0});
  EXPECT_TRUE(screen->AcceptButton().Visible());

  // Down on the last language changes nothing.
  fx.Key(*screen, platform::kKeyDown);
  EXPECT_EQ(screen->SelectedLanguage(), 6);

  // The left arrow turns the page but keeps the selection: no tile lit.
  fx.Click(*screen, 8, 240);
  fx.Frame(*screen);
  EXPECT_EQ(screen->FirstVisible(), 0);
  EXPECT_EQ(screen->SelectedLanguage(), 6);
  EXPECT_TRUE(SelectedSlots().empty());
  EXPECT_TRUE(screen->Tile(5).Visible());

  // A step starts from the selection the one before it left. Right and Left move by a column,
  // which is two languages: 0 to 2, then 3 to 1. Page Down from 1 ends on 6, the last language,
  // and Left on 0 stays there.
  struct {
    TKeyCode key;
    int32_t selected;
  } const steps[] = {
      {platform::kKeyHome, 0}, {platform::kKeyRight, 2},    {platform::kKeyDown, 3},
      {platform::kKeyLeft, 1}, {platform::kKeyPageDown, 6}, {platform::kKeyPageUp, 0},
      {platform::kKeyLeft, 0},
  };
  for (const auto& s : steps) {
    fx.Key(*screen, s.key);
    EXPECT_EQ(screen->SelectedLanguage(), s.selected) << "key " << s.key;
    // The first visible language is a multiple of the page size: 3 / 6 * 6 is 0, and 6 / 6 * 6 is
    // 6.
    EXPECT_EQ(screen->FirstVisible(), s.selected / 6 * 6);
  }
  // A negative turn goes to the next language, a positive one back. A turn of 0 has to do nothing:
  // taken as a downward one it would end on 1.
  screen->MouseWheel(-120);
  EXPECT_EQ(screen->SelectedLanguage(), 1);
  screen->MouseWheel(120);
  screen->MouseWheel(0);
  EXPECT_EQ(screen->SelectedLanguage(), 0);
  // Browsing by key, arrow or wheel stores nothing; that is left to accepting.
  EXPECT_TRUE(fx.Env.Calls.empty());
}

TEST_F(LanguageScreenTest, AcceptsOnlyAnotherLanguageAndStays) {
  Make(3, 1);
  EXPECT_EQ(SelectedSlots(), std::vector<int32_t>{1});
  fx.Key(*screen, platform::kKeyEnter);
  EXPECT_TRUE(fx.Env.Calls.empty());

  // Away from the configured language the button appears, and back on it the button goes, with
  // nothing stored in between.
  fx.Key(*screen, platform::kKeyDown);
  fx.Frame(*screen);
  EXPECT_TRUE(screen->AcceptButton().Visible());
  fx.Key(*screen, platform::kKeyUp);
  fx.Frame(*screen);
  EXPECT_FALSE(screen->AcceptButton().Visible());

  fx.Key(*screen, platform::kKeyDown);
  fx.Key(*screen, platform::kKeyEnter);
  // The order matters: the language is set before the save, so that the save includes it.
  EXPECT_EQ(fx.Env.Calls, (std::vector<std::string>{"SetLanguage 2", "Save", "Leave", "Enter"}));
  EXPECT_EQ(fx.Host.Current, TScreenId::Title);
  // Language 2 now counts as the configured one, so the next frame has no change to offer.
  fx.Frame(*screen);
  EXPECT_FALSE(screen->AcceptButton().Visible());
}

TEST_F(LanguageScreenTest, ClickSelectsAndDoubleClickOnAnotherTileAccepts) {
  Make(2);
  // Tile 1 at (379, 180).
  fx.Click(*screen, 400, 200);
  EXPECT_EQ(screen->SelectedLanguage(), 1);
  EXPECT_EQ(SelectedSlots(), std::vector<int32_t>{1});
  EXPECT_TRUE(fx.Env.Calls.empty());
  EXPECT_EQ(fx.Host.FocusSounds, 0);

  fx.Click(*screen, 130, 200);
  fx.Click(*screen, 130, 200, true);
  // Language 0 is the configured one: accepting it changes nothing.
  EXPECT_EQ(screen->SelectedLanguage(), 0);
  EXPECT_TRUE(fx.Env.Calls.empty());
}

TEST_F(LanguageScreenTest, DoubleClickAcceptsTheClickedLanguage) {
  Make(2);
  fx.Click(*screen, 400, 200);
  // The first click has selected language 1, and the double click accepts it without the button.
  fx.Click(*screen, 400, 200, true);
  EXPECT_EQ(fx.Env.Calls, (std::vector<std::string>{"SetLanguage 1", "Save", "Leave", "Enter"}));
}

TEST_F(LanguageScreenTest, BackAndEscReturnToGraphicsAndShowForgetsTheChoice) {
  Make(3);
  fx.Key(*screen, platform::kKeyDown);
  fx.Key(*screen, platform::kKeyEsc);
  EXPECT_EQ(fx.Host.Current, TScreenId::GraphicsSettings);
  // Esc left language 1 pending; a new Show drops it and starts again from the configured
  // language.
  screen->Show();
  EXPECT_EQ(screen->SelectedLanguage(), 0);
  // Set back by hand, so that the check after the click on the back button can't pass on the value
  // Esc left.
  fx.Host.Current = TScreenId::Language;
  fx.Frame(*screen);
  fx.Click(*screen, 20, 440);
  EXPECT_EQ(fx.Host.Current, TScreenId::GraphicsSettings);
  EXPECT_TRUE(fx.Env.Calls.empty());
}

TEST(LanguageScreenWide, TilesStayCentredAndButtonsFollowTheEdges) {
  // The scale is 720 / 480 = 1.5, so the logical width is 213 more than the design's 640. Half of
  // that, rounded down to 106, moves the tiles.
  TScreenFixture fx(1280, 720);  // logical 853 x 480
  for (int i = 0; i < 7; ++i) fx.Env.Languages.push_back(TLanguageChoice{u"L", -1, -1});
  fx.Env.Values.LanguageIndex = 0;
  TLanguageScreen screen(fx.Host, fx.Env);
  screen.Show();
  // Selects another language than the configured one, so that there is something to accept.
  fx.Key(screen, platform::kKeyDown);
  fx.Frame(screen);
  EXPECT_EQ(screen.Tile(0).Left(), 50 + 106);
  EXPECT_EQ(screen.Tile(5).Left(), 445 + 106);
  EXPECT_EQ(screen.Tile(0).Top(), 108);
  EXPECT_EQ(screen.AcceptButton().Left(), 853 - 144);
  EXPECT_EQ(screen.NextPageArrow().Left(), 853 - 16);
  EXPECT_EQ(screen.BackButton().Left(), 16);
  EXPECT_EQ(screen.PrevPageArrow().Left(), 0);
  EXPECT_EQ(screen.NextPageArrow().Top(), 176);
}

// At a tenth of the design size, with the small font of the paint fixture.
TEST(LanguageTileDrawTest, TilesShowFlagAndNameAndTheSelectionIsHighlighted) {
  TPaintFixture paint;
  // "1" in the cell of A, "/" in that of the blank, "3" in that of C.
  paint.Host.Font.FontGlyphs.insert(paint.Host.Font.FontGlyphs.begin() + 1,
                                    {{u'/', 70, 0, 10}, {u'1', 0, 0, 20}, {u'3', 50, 0, 20}});
  TFakeSettingsEnvironment env;
  const int32_t a1 = paint.AddSolid(14, 9, 0x0000A1);
  const int32_t a2 = paint.AddSolid(14, 9, 0x0000A2);
  const int32_t b1 = paint.AddSolid(14, 9, 0x0000B1);
  const int32_t b2 = paint.AddSolid(14, 9, 0x0000B2);
  // The third language has no flag pictures.
  env.Languages = {{u"A", a1, a2}, {u"BC", b1, b2}, {u"C", -1, -1}};
  env.Values.LanguageIndex = 0;
  TLanguageScreen screen(paint.Host, env);
  screen.Show();
  screen.Paint(*paint.Painter);

  // Tiles at (50, 180), (248, 180) and (461, 180): pixels 5, 24 and 46,
  // row 18; their names at S(282) = 28, centred in S(144) = 14 pixels.
  EXPECT_EQ(paint.At(5, 18), 0x0000A2u) << "the selected language's second flag";
  // The flag is 14 x 9 pixels from (5, 18), so this is its last pixel.
  EXPECT_EQ(paint.At(18, 26), 0x0000A2u);
  EXPECT_EQ(paint.At(24, 18), 0x0000B1u);
  // With picture numbers of -1 the flag's place stays blank, while the name below is still drawn.
  EXPECT_EQ(paint.At(46, 18), 0u);
  // "A" (2 wide) from 5 + 6 in the highlight font; "BC" (5) from 24 + 4
  // and "C" from 46 + 6 in the plain one.
  EXPECT_EQ(paint.At(11, 28), TPaintFixture::Glyph(TPaintFixture::kFont1Base, 0));
  EXPECT_EQ(paint.At(10, 28), 0u);
  EXPECT_EQ(paint.At(28, 28), TPaintFixture::Glyph(TPaintFixture::kFont0Base, 2));
  EXPECT_EQ(paint.At(31, 28), TPaintFixture::Glyph(TPaintFixture::kFont0Base, 5));
  EXPECT_EQ(paint.At(52, 28), TPaintFixture::Glyph(TPaintFixture::kFont0Base, 5));
  // The page text "1/3" in the plain font at (S(10), S((64 - 40) / 2)).
  EXPECT_EQ(paint.Run(1, 1, 5),
            (std::vector<uint32_t>{TPaintFixture::Glyph(TPaintFixture::kFont0Base, 0),
                                   TPaintFixture::Glyph(TPaintFixture::kFont0Base, 1),
                                   TPaintFixture::Glyph(TPaintFixture::kFont0Base, 7),
                                   TPaintFixture::Glyph(TPaintFixture::kFont0Base, 5),
                                   TPaintFixture::Glyph(TPaintFixture::kFont0Base, 6)}));

  // Moving the selection swaps both marks: "A" falls back to its first flag and the plain font,
  // "BC" gets its second flag and the highlight font.
  screen.SelectLanguage(1);
  screen.Paint(*paint.Painter);
  EXPECT_EQ(paint.At(5, 18), 0x0000A1u);
  EXPECT_EQ(paint.At(24, 18), 0x0000B2u);
  EXPECT_EQ(paint.At(11, 28), TPaintFixture::Glyph(TPaintFixture::kFont0Base, 0));
  EXPECT_EQ(paint.At(28, 28), TPaintFixture::Glyph(TPaintFixture::kFont1Base, 2));
}

}  // namespace

// The glyph height is clamped before 102 is added, as INT32_MAX + 102 would overflow. Heights of 0
// and INT32_MIN both count as 1 and give tiles of 103.
TEST_F(LanguageScreenTest, ADamagedFontHeightKeepsTheTilesInRange) {
  for (const int32_t height : {0, INT32_MIN, INT32_MAX}) {
    SCOPED_TRACE(height);
    fx.Host.Font.Header.GlyphHeight = height;
    fx.Env.Languages.clear();
    Make(3);
    EXPECT_EQ(screen->Tile(0).Height(), std::clamp(height, 1, kMaxLayoutGlyphHeight) + 102);
    fx.Frame(*screen);
  }
}
