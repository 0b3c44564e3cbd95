/*
 * Runs the loading screen frame by frame over packs with a chosen number of segments and a loader
 * that records its calls. Showing the play screen starts a game and switches to the loading
 * screen. From then on Paint does the work in small steps: it begins the pictures, loads one
 * segment a frame, ends them and shows the play screen again. State and NextSegment carry the
 * progress from frame to frame, and ProgressWidth turns it into the length of the bar. Other tests
 * check where captions and bar land in buffers of several shapes, and load a generated pack.
 */
#include "app/menus/loading_screen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/menus/game_picture_loader.h"
#include "app/menus/play_screen.h"
#include "app/resources/base_pictures.h"
#include "core/lists/int_math.h"
#include "tests/app/menus/game_select_test_support.h"
#include "tests/app/menus/play_test_support.h"

namespace {

using platform::TKeyCode;
using platform::TMouseButton;
using platform::TShift;
using platform::TShiftState;

// Notes its calls as text, so that a test can compare the order of a whole load at once. A segment
// is noted before the throw, so a second try at it would show up as a second entry.
class TRecordingLoader final : public TGamePictureLoader {
 public:
  void BeginGamePictures() override { Calls.push_back("Begin"); }
  void LoadSegmentPicture(int32_t index) override {
    Calls.push_back("Segment " + std::to_string(index));
    if (index == ThrowAt) throw std::runtime_error("damaged segment");
  }
  void EndGamePictures() override { Calls.push_back("End"); }

  std::vector<std::string> Calls;
  // -1 matches no segment, so nothing throws unless a test asks for it.
  int32_t ThrowAt = -1;
};

// The loading and play screens of one host, over packs whose segment
// counts the test chooses.
class LoadingScreenTest : public ::testing::Test {
 protected:
  explicit LoadingScreenTest(int32_t segments = 71, int32_t width = 640, int32_t height = 480)
      : shelf_({Game(segments)}),
        env_(&shelf_),
        host_(width, height),
        play_(host_, &env_),
        loading_(host_, &loader_),
        paint_(host_) {
    // The loading screen reaches the game through the play screen, and the two switch to each
    // other by id through the host, so these links have to stand before StartGame.
    loading_.SetPlayScreen(&play_);
    host_.ById[TScreenId::Play] = &play_;
    host_.ById[TScreenId::Loading] = &loading_;
    // Play is shown at the start and again after the load. The later call overwrites the earlier
    // one, so what remains is the state at the end of the load.
    host_.OnShowScreen = [this](TScreenId id) {
      if (id == TScreenId::Play) stateWhenPlayShown_ = loading_.State;
    };
  }

  static TPlayGameSpec Game(int32_t segments) {
    TPlayGameSpec game;
    game.SegmentCount = segments;
    return game;
  }

  // The play screen starts the game and shows the loading screen.
  void StartGame() {
    host_.ShowScreen(TScreenId::Play);
    ASSERT_EQ(host_.Current, TScreenId::Loading);
  }

  // Frames as the menu manager draws them, until the loading screen is no
  // longer current; the progress width of each frame. Like the frame loop,
  // it lets no exception out of a frame.
  std::vector<int32_t> RunFrames(int32_t limit = 1000) {
    std::vector<int32_t> widths;
    // The limit ends the loop if a load never finishes.
    while (host_.Current == TScreenId::Loading && static_cast<int32_t>(widths.size()) < limit) {
      loading_.Update();
      // Taken before Paint, so it shows what earlier frames have loaded and not the step this
      // frame is about to do.
      widths.push_back(loading_.ProgressWidth());
      try {
        loading_.Paint(*paint_.Painter);
      } catch (const std::exception&) {
        // A frame that threw has already added its width, so it counts like the others, and the
        // loop goes on with the next.
        ++failedFrames_;
      }
    }
    return widths;
  }

  // Members are built in this order and destroyed in reverse. The environment points to the shelf,
  // the screens use the host, and loading_ points to the loader, so what is pointed to comes
  // first.
  TSettingsScope settings_;
  TPlayShelf shelf_;
  TFakePlayEnvironment env_;
  TPlayHost host_;
  TPlayScreen play_;
  TRecordingLoader loader_;
  TLoadingScreen loading_;
  TPlayPaintFixture paint_;
  int32_t stateWhenPlayShown_ = -1;
  int32_t failedFrames_ = 0;
};

TEST_F(LoadingScreenTest, LoadsAGameOfSSegmentsInSPlusFourFrames) {
  StartGame();
  EXPECT_TRUE(loading_.Busy);
  EXPECT_EQ(loading_.State, 0);
  const std::vector<int32_t> widths = RunFrames();
  // Two frames pass before the first segment and two after the last, with one frame for each
  // segment between: 2 + 71 + 2 = 75.
  ASSERT_EQ(widths.size(), 75u);
  EXPECT_EQ(host_.Current, TScreenId::Play);
  EXPECT_FALSE(loading_.Busy);
  EXPECT_EQ(loading_.State, 4);
  // The state was final before the play screen showed, and the play
  // screen kept its game.
  EXPECT_EQ(stateWhenPlayShown_, 4);
  // A single timer shows that the return to the play screen did not start a second game.
  EXPECT_EQ(env_.Timers.size(), 1u);

  std::vector<std::string> expected = {"Begin"};
  for (int32_t i = 0; i < 71; ++i) expected.push_back("Segment " + std::to_string(i));
  expected.push_back("End");
  EXPECT_EQ(loader_.Calls, expected);

  // 160 logical units until the first segment is in, 480 once all are.
  EXPECT_EQ(widths.front(), 160);
  EXPECT_EQ(widths[2], 160);
  // Segment 0 loads in the third frame, so the fourth, at index 3, is the first to show a longer
  // bar.
  EXPECT_EQ(widths[3], 160 + MulDiv(320, 1, 71));
  // Segment 70 loads in the frame at index 72, so the last two frames, 73 and 74, both show the
  // full bar.
  EXPECT_EQ(widths[widths.size() - 2], 480);
  EXPECT_EQ(widths.back(), 480);
  EXPECT_TRUE(std::is_sorted(widths.begin(), widths.end()));
}

TEST_F(LoadingScreenTest, ALoadThatThrowsOutOfItsFrameIsNotTriedAgain) {
  loader_.ThrowAt = 5;
  StartGame();
  const std::vector<int32_t> widths = RunFrames();
  EXPECT_EQ(failedFrames_, 1);
  // The throwing frame uses up its segment and the next one goes on with segment 6, so the count
  // stays at 75. If the screen moved on only after a successful load, it would try segment 5 until
  // the limit of 1000 frames.
  EXPECT_EQ(widths.size(), 75u);
  EXPECT_EQ(std::count(loader_.Calls.begin(), loader_.Calls.end(), "Segment 5"), 1);
  // Begin, 71 segments and End; the damaged segment is among them because it is noted before it
  // throws.
  EXPECT_EQ(loader_.Calls.size(), 73u);
  EXPECT_EQ(host_.Current, TScreenId::Play);
}

TEST_F(LoadingScreenTest, DoesNothingOnceDoneOrBeforeItIsShown) {
  // Painted before its first Show, the screen has no load to advance.
  loading_.Paint(*paint_.Painter);
  EXPECT_TRUE(loader_.Calls.empty());
  StartGame();
  RunFrames();
  const size_t calls = loader_.Calls.size();
  // Set directly, since Show would start the load over.
  host_.Current = TScreenId::Loading;
  loading_.Paint(*paint_.Painter);
  EXPECT_EQ(loader_.Calls.size(), calls);
  EXPECT_EQ(loading_.State, 4);
}

TEST_F(LoadingScreenTest, KeysAndClicksChangeNothing) {
  StartGame();
  // Three frames bring the load into its segments with the first one loaded, so input that
  // skipped, restarted or ended it would change State, NextSegment or the current screen.
  RunFrames(3);
  const uint8_t state = loading_.State;
  const int32_t next = loading_.NextSegment;
  for (TKeyCode key : {platform::kKeyEsc, platform::kKeyEnter, platform::kKeySpace,
                       platform::kKeyTab, platform::kKeyPause}) {
    loading_.KeyDown(key, TShiftState{});
  }
  TKeyCode enter = platform::kKeyEnter;
  loading_.KeyDown(enter, TShiftState{TShift::Alt});
  loading_.MouseDown(TMouseButton::Left, TShiftState{TShift::Left}, 320, 240);
  loading_.MouseUp(TMouseButton::Left, TShiftState{}, 320, 240);
  loading_.MouseMove(TShiftState{}, 10, 10);
  loading_.MouseWheel(120);
  EXPECT_EQ(host_.Current, TScreenId::Loading);
  EXPECT_EQ(loading_.State, state);
  EXPECT_EQ(loading_.NextSegment, next);
  // Esc does not lead back to the menu while a load runs.
  EXPECT_EQ(host_.MenuCalls, 0);
}

TEST_F(LoadingScreenTest, ShowRestartsWithoutTheDefaultShowAndUpdateDirtiesEverything) {
  // Stands for the remains of an earlier load, which Show has to clear so that the next game
  // begins with segment 0.
  loading_.State = 3;
  loading_.NextSegment = 9;
  host_.DirtyRects.clear();
  loading_.Show();
  EXPECT_TRUE(loading_.Busy);
  EXPECT_EQ(loading_.State, 0);
  EXPECT_EQ(loading_.NextSegment, 0);
  // Show marks nothing itself; the frame's Update then marks the whole buffer.
  EXPECT_TRUE(host_.DirtyRects.empty());
  loading_.Update();
  EXPECT_EQ(host_.DirtyRects, (std::vector<TRect>{TRect{0, 0, 640, 480}}));
}

class LoadingScreenZeroSegmentsTest : public LoadingScreenTest {
 protected:
  LoadingScreenZeroSegmentsTest() : LoadingScreenTest(0) {}
};

TEST_F(LoadingScreenZeroSegmentsTest, GoesStraightToTheEndWithTheProgressOnePixelShort) {
  StartGame();
  // With no segments to load, the 2 + 2 frames around them remain. The bar is 160 - 1 = 159 in all
  // four.
  const std::vector<int32_t> widths = RunFrames();
  // MulDiv by a count of 0 is -1.
  EXPECT_EQ(widths, (std::vector<int32_t>{159, 159, 159, 159}));
  EXPECT_EQ(loader_.Calls, (std::vector<std::string>{"Begin", "End"}));
  EXPECT_EQ(host_.Current, TScreenId::Play);
}

// The progress picture's columns tell where each pixel came from.
class LoadingScreenPaintTest : public LoadingScreenTest {
 protected:
  // Four segments are enough, as the tests on this fixture paint a single frame. The pictures are
  // made at the buffer's scale: at 1.5 the 200 x 40 caption becomes 300 x 60 pixels.
  LoadingScreenPaintTest(int32_t width, int32_t height) : LoadingScreenTest(4, width, height) {
    const TLogicalScale scale = host_.Scale();
    gameLoading_ = TPlayPaintFixture::AddSolid(paint_.MenuLayer, scale.ScaleLogicalX(200),
                                               scale.ScaleLogicalY(40), 0x00AA00);
    pleaseWait_ = TPlayPaintFixture::AddSolid(paint_.MenuLayer, scale.ScaleLogicalX(100),
                                              scale.ScaleLogicalY(20), 0x0000BB);
    progress_ = TPlayPaintFixture::AddPattern(paint_.MenuLayer, scale.ScaleLogicalX(640),
                                              scale.ScaleLogicalY(32), 0x100000);
  }

  // The first row and column, and the extent, of a colour in the back buffer.
  TRect Find(uint32_t pixel) const {
    // Starts inside out, so the first match sets all four edges. A colour found nowhere leaves it
    // so, which equals no expected rectangle. Right and Bottom are exclusive, hence the + 1.
    TRect r{INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN};
    for (int32_t y = 0; y < paint_.BackBuffer.Height(); ++y) {
      for (int32_t x = 0; x < paint_.BackBuffer.Width(); ++x) {
        if (paint_.At(x, y) != pixel) continue;
        r.Left = std::min(r.Left, x);
        r.Top = std::min(r.Top, y);
        r.Right = std::max(r.Right, x + 1);
        r.Bottom = std::max(r.Bottom, y + 1);
      }
    }
    return r;
  }

  int32_t gameLoading_ = -1;
  int32_t pleaseWait_ = -1;
  int32_t progress_ = -1;
};

// Expected places in buffer pixels. The bar's width is not listed, because the test asks the
// screen for it.
struct TCentringCase {
  int32_t Width, Height;
  TRect GameLoading, PleaseWait;
  int32_t ProgressLeft, ProgressTop, ProgressHeight;
};

class LoadingScreenCentringTest : public LoadingScreenPaintTest,
                                  public ::testing::WithParamInterface<TCentringCase> {
 protected:
  // GetParam is static, so it can be called here before the bases are built.
  LoadingScreenCentringTest() : LoadingScreenPaintTest(GetParam().Width, GetParam().Height) {}
};

TEST_P(LoadingScreenCentringTest, CentresCaptionsAndProgressOnTheWholeBuffer) {
  const TCentringCase& c = GetParam();
  const TSpriteSlotScope a(CaptionGameLoadingSprite, gameLoading_);
  const TSpriteSlotScope b(CaptionPleaseWaitSprite, pleaseWait_);
  const TSpriteSlotScope p(ProgressSprite, progress_);
  StartGame();
  // One frame loads no segment yet, so the width read below is the one this frame was drawn with.
  loading_.Paint(*paint_.Painter);
  EXPECT_EQ(Find(0x00AA00), c.GameLoading);
  EXPECT_EQ(Find(0x0000BB), c.PleaseWait);
  // The progress picture's first column and row at the progress place.
  const int32_t width = loading_.ProgressWidth();
  EXPECT_EQ(paint_.At(c.ProgressLeft, c.ProgressTop), 0x100000u);
  // A pattern pixel holds its column in the low byte and its row in the next one. Finding the
  // matching column at the bar's last pixel shows that the picture is cut off there, not squeezed.
  // At scale 1.5 the bar is 240 pixels wide, so column 239 still fits in the byte.
  EXPECT_EQ(paint_.At(c.ProgressLeft + width - 1, c.ProgressTop + c.ProgressHeight - 1),
            0x100000u | static_cast<uint32_t>(c.ProgressHeight - 1) << 8 |
                static_cast<uint32_t>(width - 1));
  EXPECT_EQ(paint_.At(c.ProgressLeft + width, c.ProgressTop), 0u);
  // A bar that starts at column 0 has no pixel to its left to look at.
  if (c.ProgressLeft > 0) {
    EXPECT_EQ(paint_.At(c.ProgressLeft - 1, c.ProgressTop), 0u);
  }
  EXPECT_EQ(paint_.At(c.ProgressLeft, c.ProgressTop - 1), 0u);
}

// In the second case the 640 units of the full bar are 960 pixels, which leaves (1280 - 960) / 2 =
// 160 on the left, and its top is 284 * 1.5 = 426. In the third, (640 - 480) / 2 = 80 is added to
// the tops, so 100 becomes 180 and 284 becomes 364.
INSTANTIATE_TEST_SUITE_P(
    Buffers, LoadingScreenCentringTest,
    ::testing::Values(
        // 4:3 at design size.
        TCentringCase{640, 480, {220, 100, 420, 140}, {270, 252, 370, 272}, 0, 284, 32},
        // Wider: scale 1.5 from the height, centred on the whole width.
        TCentringCase{1280, 720, {490, 150, 790, 210}, {565, 378, 715, 408}, 160, 426, 48},
        // Taller: logical height 640, the design moved down by 80.
        TCentringCase{640, 640, {220, 180, 420, 220}, {270, 332, 370, 352}, 0, 364, 32}));

TEST(LoadingScreenGeneratedContentTest, LoadsTheGeneratedEggGameInItsFrameCount) {
  const std::filesystem::path pack =
      std::filesystem::path(ORVANE_BINARY_DIR) / "bin" / "Games" / "EG26_Egg.ovk";
  if (!std::filesystem::exists(pack)) {
    GTEST_SKIP() << "the generated content tree is absent: build the target orvane_content_tree";
  }
  TSettingsScope settings;
  TGamePack game(pack.u16string());

  // A one-pack environment over the generated pack.
  class TOnePack final : public TPlayEnvironment {
   public:
    explicit TOnePack(TGamePack& pack) : pack_(pack) {}
    // Index 0 is the one game and other indexes give null. The timer, key table and segment
    // rectangles are null too, so the load has to get by without them.
    TGamePack* GamePack(int32_t index) const override { return index == 0 ? &pack_ : nullptr; }
    std::unique_ptr<TGameTimer> MakeGameTimer() override { return nullptr; }
    const platform::TKeyStateTable* KeyState(const TMenuHost&) const override { return nullptr; }
    const std::vector<TRect>* SegmentRects(const TMenuHost&) const override { return nullptr; }

   private:
    TGamePack& pack_;
  } env(game);

  TPlayHost host;
  TPlayScreen play(host, &env);
  TRecordingLoader loader;
  TLoadingScreen loading(host, &loader);
  loading.SetPlayScreen(&play);
  host.ById[TScreenId::Play] = &play;
  host.ById[TScreenId::Loading] = &loading;
  TPlayPaintFixture paint(host);
  host.ShowScreen(TScreenId::Play);
  // Read after the play screen was shown, since the count comes from the game session which that
  // starts.
  const int32_t segments = loading.SegmentCount();
  EXPECT_EQ(segments, static_cast<int32_t>(play.GameSession()->Description.Segments.size()));
  EXPECT_GT(segments, 0);
  int32_t frames = 0;
  // No Update is called here: painting alone advances the load. The bound keeps a load that never
  // ends from hanging the test.
  while (host.Current == TScreenId::Loading && frames < 1000) {
    loading.Paint(*paint.Painter);
    ++frames;
  }
  EXPECT_EQ(frames, segments + 4);
  // Begin and End come on top of the segments.
  EXPECT_EQ(static_cast<int32_t>(loader.Calls.size()), segments + 2);
  EXPECT_EQ(host.Current, TScreenId::Play);
  EXPECT_EQ(play.TouchAreas.size(), play.GameSession()->Description.TouchAreas.size());
}

}  // namespace
