// The picture loader over the generated packs: the cursor size per back
// buffer, the progress steps and bar, pictures that fail while the rest
// loads on, and the running game's pictures and segment rectangles.
#include "app/picture_loader.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/display_control.h"
#include "app/menus/menu_manager.h"
#include "app/resources/base_pictures.h"
#include "app/resources/bitmap_font.h"
#include "app/resources/logical_scale.h"
#include "app/resources/resource_manager.h"
#include "app/resources/settings.h"
#include "core/lists/utf8.h"
#include "games/game_session.h"
#include "platform/test_platform.h"
#include "tests/app/content_tree.h"

namespace {

// A picture request as the loader made it.
struct TRead {
  // Identifies the archive by address, so a test can tell which pack a name was read from when
  // several packs use the same file names.
  const TZipArchive* Pack;
  std::string Name;
  int32_t Percent;    // the progress shown when it was asked for
  uint32_t BarPixel;  // the window where the bar starts, at that time
};

class PictureLoaderTest : public ::testing::Test {
 protected:
  // Order matters here. The tree opens the resources first, the manager needs the display and
  // layers, and the loader takes references to both display and layers. The size comes last
  // because it is applied through the display.
  void SetUp() override {
    tree = std::make_unique<TContentTree>();
    tree->OpenResources();
    tree->CreateWindowObjects();
    display = std::make_unique<TDisplayControl>(platform);
    manager = std::make_unique<TAppMenuManager>(TAppMenuManager::TScreenFactory{});
    manager->Display = display.get();
    manager->MenuLayer = &menuLayer;
    manager->BackgroundLayer = &backgroundLayer;
    manager->SegmentLayer = &segmentLayer;
    loader = std::make_unique<TPictureLoader>(*display, menuLayer, backgroundLayer, segmentLayer);
    loader->Menus = manager.get();
    // Both callbacks read the fixture's members when called, so a test can start a game or set
    // busy after SetUp without wiring the loader again.
    loader->RunningSession = [this] { return session.get(); };
    loader->LoadingBusy = [this] { return busy; };
    SetSize(640, 480);
  }

  // The loader goes first because its callbacks and pointers reach the session and the manager.
  // The session is built on an archive of the resources, so it must go before the tree. The base
  // sprite indexes are globals and would otherwise carry over into the next test.
  void TearDown() override {
    loader.reset();
    session.reset();
    manager.reset();
    ResetBaseSpriteIndexes();
    tree.reset();
  }

  // Back buffer and window of one size, as the window mode makes them.
  void SetSize(int32_t width, int32_t height) {
    display->SetScreenSize(width, height);
    display->ApplyWindowMode(false);
  }

  // Every picture is a small grey square, except the names in failing.
  void UseFakePictures() {
    loader->ReadPictureFile = [this](TZipArchive* pack, std::u16string_view name,
                                     TPixelBuffer& picture) {
      const std::string text = Utf16ToUtf8(name);
      // This is the point where the progress bar begins. At 640 x 480 the bar is 480 / 32 = 15
      // high, so the point is (160, 232).
      const int32_t barLeft = display->Width() / 4;
      const int32_t barTop = (display->Height() - display->Height() / 32) / 2;
      // The read is logged before the failure check, so a picture that throws still appears in
      // reads, along with the progress shown at that moment.
      reads.push_back(TRead{pack, text, display->ProgressPercent,
                            platform.WindowPixels().Pixel(barLeft, barTop)});
      for (const auto& [failName, failPack] : failing) {
        if (failName == text && (failPack == nullptr || failPack == pack))
          throw std::runtime_error(text);
      }
      // All fake pictures are 4 x 4, so any other sprite size in a test must come from the
      // loader's scaling and not from the source.
      FillTestPicture(picture, 4, 4, 0x808080);
    };
  }

  void StartGame(int32_t index) {
    // The session is built on the pack's own archive, not on a copy, which is what lets a test
    // match reads and failures by address.
    session = std::make_unique<TGameSession>(Resources->GetGamePack(index)->Archive, nullptr);
  }

  int32_t ReadsOf(const std::string& name) const {
    int32_t n = 0;
    for (const TRead& r : reads) n += r.Name == name ? 1 : 0;
    return n;
  }

  TPictureFit Fit() const { return loader->SessionPictureFit(*session); }

  platform::TTestPlatform platform;
  std::unique_ptr<TContentTree> tree;
  std::unique_ptr<TDisplayControl> display;
  TSpriteLayer menuLayer;
  TSpriteLayer backgroundLayer;
  TSpriteLayer segmentLayer;
  std::unique_ptr<TAppMenuManager> manager;
  std::unique_ptr<TPictureLoader> loader;
  std::unique_ptr<TGameSession> session;
  bool busy = false;
  std::vector<TRead> reads;
  // Names that throw, from one pack or (none) from every pack.
  std::vector<std::pair<std::string, const TZipArchive*>> failing;
};

TEST(PictureLoaderCursorTest, CursorSizeFollowsTheBackBuffer) {
  const struct {
    int32_t Width;
    int32_t Height;
    int32_t Scaled;
    int32_t Size;
  } cases[] = {
      {640, 480, 32, 32},    {1024, 768, 51, 48}, {1920, 1080, 72, 64},
      {2560, 1600, 106, 96}, {320, 240, 16, 24},
  };
  for (const auto& c : cases) {
    const int32_t scaled = TLogicalScale(c.Width, c.Height).ScaleLogicalX(32);
    EXPECT_EQ(scaled, c.Scaled) << c.Width << "x" << c.Height;
    EXPECT_EQ(TPictureLoader::CursorSize(scaled), c.Size) << c.Width << "x" << c.Height;
  }
}

TEST_F(PictureLoaderTest, LoadsTheCursorPictureOfItsSizeUnscaled) {
  UseFakePictures();
  const struct {
    int32_t Width;
    int32_t Height;
    const char* File;
    int32_t Size;
  } cases[] = {{640, 480, "Mouses/MouseCursor32.bmp", 32},
               {320, 240, "Mouses/MouseCursor24.bmp", 24},
               {1024, 768, "Mouses/MouseCursor48.bmp", 48}};
  for (const auto& c : cases) {
    SetSize(c.Width, c.Height);
    // Earlier loads are dropped, so that front() is the first picture of this load, which has to
    // be the cursor.
    reads.clear();
    loader->LoadAllPictures();
    ASSERT_FALSE(reads.empty());
    EXPECT_EQ(reads.front().Name, c.File);
    EXPECT_EQ(manager->CursorWidth, c.Size);
    EXPECT_EQ(manager->CursorHeight, c.Size);
    // The cursor keeps the picture's own size, with magenta as its key.
    const TSprite* cursor = menuLayer.Sprites.GetSprite(CursorSprite);
    ASSERT_NE(cursor, nullptr);
    // The fake picture is 4 wide while CursorWidth says 32, so a width of 4 shows that the sprite
    // was not stretched to the nominal size.
    EXPECT_EQ(SpriteWidth(*cursor), 4);
    EXPECT_TRUE(cursor->Transparent);
    EXPECT_EQ(cursor->TransparentColor, 0xFF00FFu);
  }
}

TEST_F(PictureLoaderTest, CountsAStepPerPictureGameAndLanguageAndDrawsTheBarFromTheSecondStep) {
  UseFakePictures();
  const int32_t games = Resources->GameCount();
  const int32_t languages = Resources->LanguageCount();
  ASSERT_GT(games, 1);
  ASSERT_GT(languages, 1);
  // A game or a language counts as one step although two pictures are read for it, so the number
  // of steps is lower than the number of reads.
  EXPECT_EQ(loader->CountPicturesToLoad(), 66 + games + languages);
  display->ProgressVisible = true;  // as the display's entry starts it
  loader->LoadAllPictures();
  EXPECT_EQ(loader->LoadCount, 66 + games + languages);
  EXPECT_FALSE(display->ProgressVisible);

  // Read i comes after i steps: the first step reports 0 % and draws
  // nothing; the second reports 1 % and the bar appears.
  ASSERT_GT(reads.size(), 3u);
  EXPECT_NE(reads[1].BarPixel, 0xFFFFFFu);
  // Integer division: with 70 steps, for instance, the second step reports 1 x 100 / 70 = 1. The
  // read at index 2 is the first one made after that step.
  EXPECT_EQ(reads[2].Percent, 100 / (66 + games + languages));
  EXPECT_EQ(reads[2].BarPixel, 0xFFFFFFu);
  // Two previews per game, two flags per language, each from its own pack.
  EXPECT_EQ(ReadsOf("Preview1.bmp"), games);
  EXPECT_EQ(ReadsOf("Preview2.bmp"), games);
  // The first 66 reads, indexes 0 to 65, are the base pictures, so index 66 is the first preview
  // and must come from the first game's pack.
  EXPECT_EQ(reads[66].Pack, &Resources->GetGamePack(0)->Archive);
  for (int32_t i = 0; i < games; ++i) {
    for (int32_t slot : Resources->GetGamePack(i)->PreviewSprites)
      EXPECT_NE(menuLayer.Sprites.GetSprite(slot), nullptr);
  }
  for (int32_t i = 0; i < languages; ++i) {
    EXPECT_NE(menuLayer.Sprites.GetSprite(Resources->GetLanguage(i)->FlagSprite1), nullptr);
    EXPECT_NE(menuLayer.Sprites.GetSprite(Resources->GetLanguage(i)->FlagSprite2), nullptr);
  }
}

TEST_F(PictureLoaderTest, ScalesMenuPicturesByTheLogicalScaleAndFontPicturesToTheirScaledSize) {
  UseFakePictures();
  SetSize(1280, 720);  // wide: 1.5 pixels per unit
  loader->LoadAllPictures();
  const TSprite* intro = menuLayer.Sprites.GetSprite(IntroSprite);
  ASSERT_NE(intro, nullptr);
  // The scale is the smaller of 1280 / 640 = 2 and 720 / 480 = 1.5, so the 640 x 480 title picture
  // becomes 960 x 720 and leaves the sides of the wide buffer free.
  EXPECT_EQ(SpriteWidth(*intro), 960);
  EXPECT_EQ(SpriteHeight(*intro), 720);
  EXPECT_FALSE(intro->Transparent);
  const TSprite* preview =
      menuLayer.Sprites.GetSprite(Resources->GetGamePack(0)->PreviewSprites[0]);
  ASSERT_NE(preview, nullptr);
  // Dividing by 1.5 gives the preview's logical size, 144 x 96.
  EXPECT_EQ(SpriteWidth(*preview), 216);
  EXPECT_EQ(SpriteHeight(*preview), 144);
  const TSprite* font = menuLayer.Sprites.GetSprite(Font0Sprite);
  ASSERT_NE(font, nullptr);
  // Font pictures scale from the size in the font header, not from the file's own size.
  // Multiplying before dividing keeps the fraction 720 / 480 from being cut to 1.
  EXPECT_EQ(SpriteWidth(*font), FontInfo.Header.PictureWidth * 720 / 480);
  EXPECT_EQ(SpriteHeight(*font), FontInfo.Header.PictureHeight * 720 / 480);
  EXPECT_TRUE(font->Transparent);
  EXPECT_EQ(font->TransparentColor, 0u);
}

TEST_F(PictureLoaderTest, ALanguageWithoutFlagsLoadsNoFlagsButCountsAStep) {
  // The old tree is destroyed explicitly first. A plain assignment would build the new tree while
  // the old one still lived and run the old destructor afterwards.
  tree.reset();
  tree = std::make_unique<TContentTree>();
  tree->AddPlainLanguage("Plain.ovk", "Plain", "9");
  tree->OpenResources();
  tree->CreateWindowObjects();
  UseFakePictures();
  const int32_t languages = Resources->LanguageCount();
  // The added language is expected at the end of the list, and the two assertions below stop the
  // test if it is not.
  TLanguagePack* plain = Resources->GetLanguage(languages - 1);
  ASSERT_EQ(plain->Name, u"Plain");
  ASSERT_TRUE(plain->FlagFile1.empty());
  const int32_t flagReads = ReadsOf("Flag1.bmp");
  loader->LoadAllPictures();
  EXPECT_EQ(loader->LoadCount, 66 + Resources->GameCount() + languages);
  // All languages but the plain one read their first flag, while LoadCount above still includes a
  // step for the plain one, so the progress total stays true.
  EXPECT_EQ(ReadsOf("Flag1.bmp") - flagReads, languages - 1);
  EXPECT_EQ(plain->FlagSprite1, -1);
  EXPECT_EQ(plain->FlagSprite2, -1);
  for (const TRead& r : reads) EXPECT_NE(r.Pack, plain->Pack);
}

TEST_F(PictureLoaderTest, APictureThatThrowsLeavesItsSlotEmptyAndTheLoadGoesOn) {
  UseFakePictures();
  // The first load succeeds and gives both slots real indexes. Only then can the second load show
  // that a failed picture resets its slot to -1 instead of leaving a stale index.
  loader->LoadAllPictures();
  ASSERT_GE(ButtonPlay0Sprite, 0);
  const TGamePack* first = Resources->GetGamePack(0);
  ASSERT_GE(first->PreviewSprites[1], 0);

  // A second load in which a base picture and one game's second preview
  // fail: neither keeps an index of the cleared layer.
  failing = {{"Buttons/Play_0.bmp", nullptr}, {"Preview2.bmp", &first->Archive}};
  loader->LoadAllPictures();
  EXPECT_EQ(ButtonPlay0Sprite, -1);
  EXPECT_NE(menuLayer.Sprites.GetSprite(ButtonPlay1Sprite), nullptr);
  EXPECT_NE(menuLayer.Sprites.GetSprite(Down1Sprite), nullptr);
  EXPECT_NE(first->PreviewSprites[0], -1);
  EXPECT_EQ(first->PreviewSprites[1], -1);
  EXPECT_NE(Resources->GetGamePack(1)->PreviewSprites[1], -1);
  // Failed pictures count as steps too, otherwise the progress would stop short of its total.
  EXPECT_EQ(loader->LoadCount, loader->CountPicturesToLoad());
}

TEST_F(PictureLoaderTest, ARunningGameAddsAStepPerSegmentAndTheLoadingScreenSkipsTheMenuPictures) {
  UseFakePictures();
  StartGame(0);
  const int32_t segments = static_cast<int32_t>(session->Description.Segments.size());
  ASSERT_GT(segments, 0);
  const int32_t all = 66 + Resources->GameCount() + Resources->LanguageCount() + segments;
  EXPECT_EQ(loader->CountPicturesToLoad(), all);
  loader->LoadAllPictures();
  EXPECT_EQ(loader->LoadCount, all);
  EXPECT_EQ(segmentLayer.Sprites.Count(), segments);
  EXPECT_EQ(static_cast<int32_t>(manager->SegmentRects.size()), segments);
  // The two sprites are the device's background and its pressed picture.
  EXPECT_EQ(backgroundLayer.Sprites.Count(), 2);
  // The kept copy of the background serves the segments while they load, and it is released once
  // the game's pictures are done.
  EXPECT_EQ(loader->KeptBackground.Memory, nullptr);

  // While the loading screen works, only flags and the game are loaded.
  busy = true;
  const int32_t cursor = CursorSprite;
  const int32_t menuSprites = menuLayer.Sprites.Count();
  reads.clear();
  // The 66 base pictures and the step per game drop out of the count, while the languages and
  // segments stay.
  EXPECT_EQ(loader->CountPicturesToLoad(), Resources->LanguageCount() + segments);
  loader->LoadAllPictures();
  EXPECT_EQ(loader->LoadCount, Resources->LanguageCount() + segments);
  EXPECT_EQ(CursorSprite, cursor);
  EXPECT_EQ(ReadsOf("Intro.bmp"), 0);
  // The menu layer is not cleared in this mode, which keeps CursorSprite valid. The flags are
  // loaded again and appended, two for each language.
  EXPECT_EQ(menuLayer.Sprites.Count(), menuSprites + 2 * Resources->LanguageCount());
}

TEST_F(PictureLoaderTest, SegmentRectanglesAndSizesComeFromOneRoundedFactor) {
  UseFakePictures();
  StartGame(1);
  SetSize(1024, 768);
  loader->LoadAllPictures();
  const TGameArtwork& art = session->Description.Artwork;
  const TPictureFit fit = Fit();
  ASSERT_GT(fit.W, 0);
  // One factor, the fitted width over the picture's width, serves both axes, so segments keep
  // their proportions. The product is widened to 64 bits and rounded to the nearest pixel, with
  // halves going away from zero.
  const auto k = [&](int64_t v) {
    return static_cast<int32_t>(std::lround(static_cast<double>(v) * fit.W / art.PictureWidth));
  };
  const auto& segments = session->Description.Segments;
  ASSERT_EQ(manager->SegmentRects.size(), segments.size());
  for (size_t i = 0; i < segments.size(); ++i) {
    const TLcdSegmentInfo& s = segments[i];
    const int32_t x = k(int64_t{s.X} + art.SegmentOffsetX);
    const int32_t y = k(int64_t{s.Y} + art.SegmentOffsetY);
    // Position and size are rounded separately and then added. At a factor of 1.5, x 1 and width 1
    // give 2 + 2 = 4 for the right edge, whereas rounding the edge itself would give 3. This keeps
    // the rectangle exactly as large as the sprite.
    const TRect expected =
        MakeRect(fit.X + x, fit.Y + y, fit.X + x + k(s.Width), fit.Y + y + k(s.Height));
    EXPECT_EQ(manager->SegmentRects[i], expected) << "segment " << i;
    // A segment's sprite index equals its place in the description, so rectangles, sprites and
    // segments can be matched by one index.
    EXPECT_EQ(s.SpriteIndex, static_cast<int32_t>(i));
    const TSprite* sprite = segmentLayer.Sprites.GetSprite(s.SpriteIndex);
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(SpriteWidth(*sprite), k(s.Width));
    EXPECT_EQ(SpriteHeight(*sprite), k(s.Height));
    EXPECT_TRUE(sprite->Transparent);
    EXPECT_EQ(sprite->TransparentColor, 0xFFFFFFu);
  }
  const TLcdSegmentInfo& last = segments.back();
  EXPECT_EQ(loader->CurrentSegmentRect.Width, k(last.Width));
  // This rectangle is relative to the scaled picture: unlike SegmentRects, it does not include
  // fit.X. After a full load it still holds the last segment.
  EXPECT_EQ(loader->CurrentSegmentRect.Left, k(int64_t{last.X} + art.SegmentOffsetX));
  const TSprite* background = backgroundLayer.Sprites.GetSprite(session->BackgroundSprite);
  ASSERT_NE(background, nullptr);
  EXPECT_EQ(SpriteWidth(*background), fit.W);
  EXPECT_EQ(SpriteHeight(*background), fit.H);
  EXPECT_NE(backgroundLayer.Sprites.GetSprite(session->PressedSprite), nullptr);
}

TEST_F(PictureLoaderTest, ReenteringWithAGameReloadsItsPicturesAtTheNewSizeInOneGo) {
  UseFakePictures();
  StartGame(0);
  loader->LoadAllPictures();
  // A copy is needed here, since the second load replaces the manager's rectangles.
  const std::vector<TRect> small = manager->SegmentRects;
  SetSize(1280, 960);
  loader->LoadAllPictures();
  ASSERT_EQ(manager->SegmentRects.size(), small.size());
  // Equal counts show that the second load cleared the segment layer first. Appending would have
  // doubled the count.
  EXPECT_EQ(segmentLayer.Sprites.Count(), static_cast<int32_t>(small.size()));
  EXPECT_EQ(backgroundLayer.Sprites.Count(), 2);
  EXPECT_NE(manager->SegmentRects, small);
  const TSprite* background = backgroundLayer.Sprites.GetSprite(session->BackgroundSprite);
  ASSERT_NE(background, nullptr);
  EXPECT_EQ(SpriteWidth(*background), Fit().W);
}

TEST_F(PictureLoaderTest, ASegmentThatThrowsKeepsItsRectangleAndPlace) {
  UseFakePictures();
  StartGame(0);
  auto& segments = session->Description.Segments;
  ASSERT_GT(segments.size(), 4u);
  failing = {{Utf16ToUtf8(segments[2].BitmapName), &session->Archive()}};
  // The three stages are called one by one, as opposed to the single LoadAllPictures call: begin,
  // then each segment in ascending order, then end. Stopping between them makes the kept
  // background visible to the test.
  loader->BeginGamePictures();
  // The device picture at its size on screen, for the segments' edges.
  EXPECT_NE(loader->KeptBackground.Memory, nullptr);
  EXPECT_EQ(loader->KeptBackground.Width, Fit().W);
  EXPECT_EQ(loader->KeptBackground.Height, Fit().H);
  for (int32_t i = 0; i < static_cast<int32_t>(segments.size()); ++i) loader->LoadSegmentPicture(i);
  loader->EndGamePictures();
  EXPECT_EQ(loader->KeptBackground.Memory, nullptr);
  EXPECT_EQ(manager->SegmentRects.size(), segments.size());
  EXPECT_EQ(segmentLayer.Sprites.Count(), static_cast<int32_t>(segments.size()));
  EXPECT_EQ(segments[2].SpriteIndex, -1);
  // The failed segment leaves an empty sprite of width 0 in the layer. Without this placeholder
  // segment 3 would get index 2, and all later segments would be off by one.
  EXPECT_EQ(SpriteWidth(*segmentLayer.Sprites.GetSprite(2)), 0);
  EXPECT_EQ(segments[3].SpriteIndex, 3);
  // Out of range: nothing happens.
  loader->LoadSegmentPicture(-1);
  loader->LoadSegmentPicture(static_cast<int32_t>(segments.size()));
  EXPECT_EQ(manager->SegmentRects.size(), segments.size());
}

TEST_F(PictureLoaderTest, FailingDevicePicturesLeaveTheirSlotsEmpty) {
  UseFakePictures();
  StartGame(0);
  // With no pack given, the pressed picture fails wherever it is read. The background before it
  // and the segments after it must still load.
  failing = {{Utf16ToUtf8(session->Description.Artwork.PressedPicture), nullptr}};
  loader->LoadAllPictures();
  EXPECT_NE(session->BackgroundSprite, -1);
  EXPECT_EQ(session->PressedSprite, -1);
  EXPECT_EQ(static_cast<int32_t>(manager->SegmentRects.size()),
            static_cast<int32_t>(session->Description.Segments.size()));
}

// The packs themselves, decoded and scaled as the program does it.
TEST_F(PictureLoaderTest, LoadsTheGeneratedPictures) {
  // ReadPictureFile is left as the loader set it, so this load decodes the generated files instead
  // of the 4 x 4 squares.
  StartGame(0);
  loader->LoadAllPictures();
  for (const TBaseSpriteEntry& entry : BaseSpriteTable) {
    EXPECT_NE(menuLayer.Sprites.GetSprite(*entry.SpriteIndex), nullptr)
        << Utf16ToUtf8(entry.FileName);
  }
  const TSprite* cursor = menuLayer.Sprites.GetSprite(CursorSprite);
  ASSERT_NE(cursor, nullptr);
  EXPECT_EQ(SpriteWidth(*cursor), 32);
  EXPECT_EQ(SpriteHeight(*cursor), 32);
  const TSprite* intro = menuLayer.Sprites.GetSprite(IntroSprite);
  ASSERT_NE(intro, nullptr);
  EXPECT_EQ(SpriteWidth(*intro), 640);
  for (const TLcdSegmentInfo& s : session->Description.Segments) EXPECT_GE(s.SpriteIndex, 0);
  // Failures are counted as steps as well, so this only shows that the loader went through all its
  // steps. The sprite checks above show that the pictures really loaded.
  EXPECT_EQ(loader->LoadCount, loader->CountPicturesToLoad());
}

// At the smallest back buffer some segments scale to nothing; every game
// still loads, with one rectangle and one sprite per segment.
TEST_F(PictureLoaderTest, LoadsEveryGameAtTheSmallestBackBuffer) {
  SetSize(kMinScreenSide, kMinScreenSide);
  for (int32_t game = 0; game < Resources->GameCount(); ++game) {
    StartGame(game);
    loader->LoadAllPictures();
    const size_t segments = session->Description.Segments.size();
    // A segment scaled to nothing must still add its rectangle and sprite, or the indexes of the
    // segments after it would shift.
    EXPECT_EQ(manager->SegmentRects.size(), segments) << game;
    EXPECT_EQ(segmentLayer.Sprites.Count(), static_cast<int32_t>(segments)) << game;
    session.reset();
  }
}

// The largest back buffer the settings keep, square and wide: every
// picture of every pack still scales within the picture limits, so such a
// size never keeps the program from starting.
TEST_F(PictureLoaderTest, LoadsEveryPictureAtTheLargestBackBuffer) {
  for (const auto& [width, height] :
       {std::pair{kMaxScreenSide, kMaxScreenSide}, std::pair{kMaxScreenSide, 1024}}) {
    SCOPED_TRACE(std::to_string(width) + " x " + std::to_string(height));
    SetSize(width, height);
    // busy is still true from the size before, so it is cleared to let the first game's load bring
    // in the menu pictures at the new size too.
    busy = false;
    for (int32_t game = 0; game < Resources->GameCount(); ++game) {
      StartGame(game);
      loader->LoadAllPictures();
      if (game == 0) {
        for (const TBaseSpriteEntry& entry : BaseSpriteTable) {
          EXPECT_NE(menuLayer.Sprites.GetSprite(*entry.SpriteIndex), nullptr)
              << Utf16ToUtf8(entry.FileName);
        }
        // The menu pictures are done: from now on, as the loading screen
        // does, only each game's own pictures.
        busy = true;
      }
      EXPECT_NE(backgroundLayer.Sprites.GetSprite(session->BackgroundSprite), nullptr) << game;
      EXPECT_NE(backgroundLayer.Sprites.GetSprite(session->PressedSprite), nullptr) << game;
      // A picture that fails to load leaves -1 behind without raising an error here, so the index
      // is what reveals a segment that went over the limits.
      for (const TLcdSegmentInfo& s : session->Description.Segments) EXPECT_GE(s.SpriteIndex, 0);
      session.reset();
    }
  }
}

}  // namespace
