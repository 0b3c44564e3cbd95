// The main window on the scripted platform over the generated packs: start-up,
// the window's place, Alt+Enter, mouse routing by activity, closing, and a
// game started from the menus.
#include "app/main_form.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "app/app_screens.h"
#include "app/menus/loading_screen.h"
#include "app/menus/play_screen.h"
#include "app/platform_game_timer.h"
#include "app/resources/base_pictures.h"
#include "app/resources/language_strings.h"
#include "app/resources/resource_manager.h"
#include "app/resources/settings.h"
#include "core/lists/utf8.h"
#include "core/streams/crc32.h"
#include "core/system/random_source.h"
#include "core/system/time_source.h"
#include "games/game_session.h"
#include "platform/test_platform.h"
#include "tests/app/content_tree.h"
#include "tests/app/frame_harness.h"

namespace {

using platform::TPlatformEvent;
using TKind = platform::TPlatformEvent::TKind;

class MainFormTest : public ::testing::Test {
 protected:
  void SetUp() override {
    tree = std::make_unique<TContentTree>();
    platform.SetScreen(platform::TSize{1366, 768}, MakeRect(0, 0, 1366, 768));
  }

  void TearDown() override {
    MainForm.reset();
    tree.reset();
    ResetBaseSpriteIndexes();
  }

  // The window as the program body makes it; with fakePictures every
  // picture is a small square and the Intro reads are counted.
  void Open(bool fakePictures = true, TAppMenuManager::TScreenFactory factory = {}) {
    tree->OpenResources();
    MainForm = std::make_unique<TMainForm>(platform, std::move(factory));
    if (fakePictures) {
      MainForm->Loader.ReadPictureFile = [this](TZipArchive*, std::u16string_view name,
                                                TPixelBuffer& picture) {
        if (name == u"Intro.bmp") ++introReads;
        FillTestPicture(picture, 4, 4, 0x406080);
      };
    }
    MainForm->FormCreate();
  }

  void Windowed(int32_t width, int32_t height) {
    tree->WriteSettings({"Fullscreen = 0", "ScreenWidth = " + std::to_string(width),
                         "ScreenHeight = " + std::to_string(height)});
  }

  // A key press with modifiers held, as the keyboard sends it.
  void Chord(uint64_t at, std::vector<platform::TKeyCode> modifiers, platform::TKeyCode key) {
    for (platform::TKeyCode m : modifiers) platform.ScheduleKey(at, m, true);
    platform.ScheduleKey(at, key, true);
    platform.ScheduleKey(at + 1, key, false);
    for (platform::TKeyCode m : modifiers) platform.ScheduleKey(at + 1, m, false);
  }

  void Schedule(uint64_t at, TKind kind) {
    TPlatformEvent event;
    event.Kind = kind;
    platform.Schedule(at, event);
  }

  TLoadingScreen& Loading() const {
    return dynamic_cast<TLoadingScreen&>(*MenuManager->Screen(TScreenId::Loading));
  }

  platform::TTestPlatform platform;
  std::unique_ptr<TContentTree> tree;
  int32_t introReads = 0;
};

TEST_F(MainFormTest, StartsWithNothingLoadedAndEntersTheDisplayOnTheFirstTick) {
  Windowed(640, 480);
  Open();
  EXPECT_EQ(platform.Caption(), u"Orvane (Linux 32)");
  ASSERT_NE(Settings, nullptr);
  EXPECT_FALSE(Settings->Fullscreen);
  EXPECT_EQ(Settings->DisplayControl, MainForm->Display.get());
  ASSERT_NE(LanguageStrings, nullptr);
  EXPECT_GT(LanguageStrings->Count(), 0);
  EXPECT_EQ(Settings->LanguageIndex, 0);
  ASSERT_NE(MenuManager, nullptr);
  EXPECT_EQ(MenuManager->CurrentScreenId(), TScreenId::Title);
  for (int id = 0; id < kScreenCount; ++id)
    EXPECT_NE(MenuManager->Screen(static_cast<TScreenId>(id)), nullptr) << id;
  EXPECT_EQ(MainForm->Display->BackBufferWidth(), 640);
  EXPECT_EQ(platform.ClientSize(), (platform::TSize{640, 480}));
  EXPECT_FALSE(MainForm->Display->Active());
  EXPECT_EQ(introReads, 0);

  platform.RunUntil(15);
  EXPECT_TRUE(MainForm->Display->Active());
  EXPECT_EQ(introReads, 1);
  EXPECT_GE(CursorSprite, 0);
  // The first frame drew the title picture.
  EXPECT_EQ(platform.WindowPixels().Pixel(320, 240), 0x406080u);
}

TEST_F(MainFormTest, TheWindowIsCentredOnTheWorkAreaButNeverBeyondItsCorner) {
  const TRect desktop = MakeRect(0, 0, 1366, 768);
  // Below a panel and beside a dock: an odd shortfall halves toward zero.
  const TRect offset = MakeRect(50, 30, 1366, 768);
  const struct {
    int32_t Width;
    int32_t Height;
    TRect WorkArea;
    TRect Bounds;
  } cases[] = {
      {640, 480, desktop, MakeRect(359, 130, 359 + 648, 130 + 508)},
      {1600, 1000, desktop, MakeRect(0, 0, 1608, 1028)},
      {1000, 900, desktop, MakeRect(179, 0, 179 + 1008, 928)},
      {1309, 741, offset, MakeRect(50, 15, 50 + 1317, 15 + 769)},
  };
  for (const auto& c : cases) {
    platform.SetScreen(platform::TSize{1366, 768}, c.WorkArea);
    platform.SetFrame(MakeRect(4, 24, 4, 4));
    Windowed(c.Width, c.Height);
    Open();
    EXPECT_EQ(platform.Bounds(), c.Bounds) << c.Width << "x" << c.Height;
    EXPECT_EQ(platform.ClientSize(), (platform::TSize{c.Width, c.Height}));
    EXPECT_EQ(platform.BorderStyle(), platform::TBorderStyle::Single);
    MainForm.reset();
  }
}

TEST_F(MainFormTest, AltEnterSwitchesTheWindowModeAndReloadsUnlessTheLoadingScreenIsBusy) {
  Windowed(640, 480);
  Open();
  platform.RunUntil(50);
  ASSERT_EQ(introReads, 1);

  Chord(100, {platform::kKeyLeftAlt}, platform::kKeyEnter);
  platform.RunUntil(150);
  EXPECT_TRUE(Settings->Fullscreen);
  // The title leaves on Enter: the key went no further than the window.
  EXPECT_EQ(MenuManager->CurrentScreenId(), TScreenId::Title);
  EXPECT_EQ(platform.BorderStyle(), platform::TBorderStyle::None);
  EXPECT_EQ(platform.Bounds(), MakeRect(0, 0, 1366, 768));
  EXPECT_EQ(MainForm->Display->BackBufferWidth(), 1366);
  EXPECT_EQ(introReads, 2);
  EXPECT_TRUE(MainForm->Display->Active());

  // Other modifiers do not matter; the desktop size stays the window size.
  Chord(200, {platform::kKeyLeftCtrl, platform::kKeyRightAlt}, platform::kKeyEnter);
  platform.RunUntil(250);
  EXPECT_FALSE(Settings->Fullscreen);
  EXPECT_EQ(platform.BorderStyle(), platform::TBorderStyle::Single);
  EXPECT_EQ(introReads, 3);
  EXPECT_EQ(MenuManager->CurrentScreenId(), TScreenId::Title);

  Loading().Busy = true;
  Chord(300, {platform::kKeyLeftAlt}, platform::kKeyEnter);
  platform.RunUntil(350);
  EXPECT_FALSE(Settings->Fullscreen);
  EXPECT_EQ(introReads, 3);
  EXPECT_EQ(MenuManager->CurrentScreenId(), TScreenId::Title);
  Loading().Busy = false;

  // Enter alone goes to the screen: the title leads on to the selection.
  Chord(400, {}, platform::kKeyEnter);
  platform.RunUntil(450);
  EXPECT_EQ(MenuManager->CurrentScreenId(), TScreenId::GameGrid);
  EXPECT_EQ(introReads, 3);
}

TEST_F(MainFormTest, MovesReachTheScreensOnlyWhileActiveButClicksAlways) {
  Windowed(640, 480);
  std::vector<std::string> log;
  Open(true, [&log](TAppMenuManager& m, TScreenId id) {
    return std::make_unique<frame_test::TRecordingScreen>(m, id, log);
  });
  // Before the display is entered nothing reaches a screen; after it,
  // clicks and turns of the wheel do while another program is active.
  platform.ScheduleMouse(5, TKind::MouseDown, 1, 1);
  platform.ScheduleMouse(50, TKind::MouseMove, 10, 10);
  platform.ScheduleMouse(60, TKind::MouseDown, 20, 20);
  platform.ScheduleMouse(61, TKind::MouseUp, 20, 20);
  TPlatformEvent wheelDown;
  wheelDown.Kind = TKind::MouseWheel;
  wheelDown.WheelDelta = -120;
  platform.Schedule(62, wheelDown);
  platform.RunUntil(70);
  const auto logged = [&log](const std::string& entry) {
    return std::find(log.begin(), log.end(), entry) != log.end();
  };
  EXPECT_FALSE(logged("0 MouseDown 1,1"));
  EXPECT_FALSE(logged("0 MouseMove 10,10"));
  EXPECT_TRUE(logged("0 MouseDown 20,20"));
  EXPECT_TRUE(logged("0 MouseUp 20,20"));
  EXPECT_TRUE(logged("0 MouseWheel -120"));

  // The software cursor follows the pointer all the same.
  const TRect b = platform.Bounds();
  platform.SetPointer(platform::TPoint{b.Left + 100, b.Top + 90});
  platform.RunUntil(80);
  EXPECT_EQ(MenuManager->CursorX, 100);
  EXPECT_EQ(MenuManager->CursorY, 90);

  Schedule(90, TKind::FocusGained);
  platform.ScheduleMouse(95, TKind::MouseMove, 30, 30);
  TPlatformEvent wheel;
  wheel.Kind = TKind::MouseWheel;
  wheel.WheelDelta = 120;
  platform.Schedule(96, wheel);
  platform.RunUntil(100);
  EXPECT_TRUE(logged("0 MouseMove 30,30"));
  EXPECT_TRUE(logged("0 MouseWheel 120"));
  EXPECT_FALSE(platform.CursorVisible());

  Schedule(110, TKind::FocusLost);
  platform.RunUntil(120);
  EXPECT_TRUE(platform.CursorVisible());
}

// A game step falls on its tick, not after a frame of whatever length, and
// the tick's frame shows it.
TEST_F(MainFormTest, GameTimersFireBeforeTheFrameOfTheirTick) {
  Windowed(640, 480);
  std::vector<std::string> log;
  Open(true, [&log](TAppMenuManager& m, TScreenId id) {
    return std::make_unique<frame_test::TRecordingScreen>(m, id, log);
  });
  platform.RunUntil(20);
  std::unique_ptr<TGameTimer> timer = MainForm->GameTimers->MakeTimer();
  timer->SetOnTimer([&] { log.push_back("step " + std::to_string(platform.TickCount())); });
  timer->SetEnabled(true);
  log.clear();
  platform.RunUntil(50);
  std::vector<std::string> order;
  std::copy_if(log.begin(), log.end(), std::back_inserter(order), [](const std::string& e) {
    return e == "0 Update" || e.starts_with("step");
  });
  EXPECT_EQ(order, (std::vector<std::string>{"step 30", "0 Update", "step 40", "0 Update",
                                             "step 50", "0 Update"}));
}

TEST_F(MainFormTest, ExposureMarksTheWholeWindowDirtyOnlyWhileTheDisplayIsEntered) {
  Windowed(640, 480);
  Open();
  MainForm->Expose();
  EXPECT_TRUE(MenuManager->DirtyRects().empty());
  platform.RunUntil(15);
  MainForm->Expose();
  ASSERT_EQ(MenuManager->DirtyRects().size(), 1u);
  EXPECT_EQ(MenuManager->DirtyRects()[0], MakeRect(0, 0, 640, 480));
}

TEST_F(MainFormTest, ClosingTheWindowWritesTheSettingsThatAltEnterOnlyChangedInMemory) {
  Windowed(640, 480);
  Open();
  Chord(100, {platform::kKeyLeftAlt}, platform::kKeyEnter);
  Schedule(200, TKind::Close);
  platform.RunUntil(150);
  EXPECT_NE(tree->ReadSettings().find("Fullscreen = 0"), std::string::npos);
  platform.RunUntil(10000);
  EXPECT_TRUE(platform.QuitRequested());
  EXPECT_LT(platform.TickCount(), 300u);
  MainForm.reset();
  EXPECT_EQ(Settings, nullptr);
  EXPECT_EQ(MenuManager, nullptr);
  EXPECT_EQ(LanguageStrings, nullptr);
  const std::string saved = tree->ReadSettings();
  EXPECT_NE(saved.find("Fullscreen = 1\r\n"), std::string::npos);
  EXPECT_NE(saved.find("ScreenWidth = 1366\r\n"), std::string::npos);
  EXPECT_NE(saved.find("GameAShortCut = \"A\"\r\n"), std::string::npos);
}

TEST_F(MainFormTest, QuittingFromTheMenusClosesTheWindow) {
  Windowed(640, 480);
  Open();
  platform.RunUntil(20);
  MenuManager->QuitApplication();
  EXPECT_TRUE(platform.QuitRequested());
}

// The whole road with the real pictures: title, selection, the loading
// screen's steps, and the game on the play screen.
TEST_F(MainFormTest, EnterOnTheSelectionLoadsAndPlaysTheSelectedGame) {
  Windowed(800, 600);
  Open(false);
  Chord(100, {}, platform::kKeyEnter);
  Chord(200, {}, platform::kKeyEnter);
  platform.RunUntil(210);
  ASSERT_EQ(MenuManager->CurrentScreenId(), TScreenId::Loading);
  EXPECT_TRUE(Loading().Busy);
  // Alt+Enter is ignored while the loading screen works.
  Chord(220, {platform::kKeyLeftAlt}, platform::kKeyEnter);
  platform.RunUntil(5000);
  EXPECT_FALSE(Settings->Fullscreen);
  ASSERT_EQ(MenuManager->CurrentScreenId(), TScreenId::Play);
  EXPECT_FALSE(Loading().Busy);
  TGameSession* session = RunningGameSession(*MenuManager);
  ASSERT_NE(session, nullptr);
  const size_t segments = session->Description.Segments.size();
  EXPECT_EQ(MenuManager->SegmentRects.size(), segments);
  EXPECT_EQ(MainForm->SegmentLayer.Sprites.Count(), static_cast<int32_t>(segments));
  for (const TLcdSegmentInfo& s : session->Description.Segments) EXPECT_GE(s.SpriteIndex, 0);
  EXPECT_NE(MainForm->BackgroundLayer.Sprites.GetSprite(session->BackgroundSprite), nullptr);
  EXPECT_EQ(MainForm->Loader.KeptBackground.Memory, nullptr);
  // The device picture is on the window.
  const TPictureFit fit = MainForm->Loader.SessionPictureFit(*session);
  EXPECT_NE(platform.WindowPixels().Pixel(fit.X + fit.W / 10, fit.Y + fit.H / 3), 0u);

  // Re-entering the display reloads the running game's pictures with it.
  Chord(5100, {platform::kKeyLeftAlt}, platform::kKeyEnter);
  platform.RunUntil(5200);
  EXPECT_TRUE(Settings->Fullscreen);
  EXPECT_EQ(MenuManager->SegmentRects.size(), segments);
  EXPECT_EQ(MainForm->Loader.LoadCount, MainForm->Loader.CountPicturesToLoad());
}

// What the window showed after one frame that copied anything.
struct TShownFrame {
  uint64_t At;
  TScreenId Screen;
  uint32_t Crc;
  bool operator==(const TShownFrame&) const = default;
};

// The program over the real pictures in a wide window, through every
// screen: the pointer sweeps each one (the cursor and the focus follow it),
// a few keys move the focus and change values, and on the play screen a
// game runs. Everything runs on the virtual clock with one seed, so two runs
// differ only by how the frames are painted.
std::vector<TShownFrame> ShowEveryScreen(const TContentTree& tree, TPaintScope scope) {
  tree.WriteSettings({"Fullscreen = 0", "ScreenWidth = 960", "ScreenHeight = 540"});
  platform::TTestPlatform platform;
  platform.SetScreen(platform::TSize{1366, 768}, MakeRect(0, 0, 1366, 768));
  SetTimeSource(&platform.TimeSource());
  SeedRandom(1234);
  tree.OpenResources();
  MainForm = std::make_unique<TMainForm>(platform);
  MainForm->FormCreate();
  MenuManager->PaintScope = scope;
  std::vector<TShownFrame> shown;
  platform.OnPresent = [&] {
    const platform::TSurface& window = platform.WindowPixels();
    const uint32_t crc = Crc32Update(0, window.Row(0), window.Width() * window.Height() * 4);
    shown.push_back(TShownFrame{platform.TickCount(), MenuManager->CurrentScreenId(), crc});
  };

  uint64_t t = 0;
  const auto runTo = [&](uint64_t at) {
    platform.RunUntil(at);
    t = at;
  };
  const auto press = [&](platform::TKeyCode key) {
    platform.ScheduleKey(t + 1, key, true);
    platform.ScheduleKey(t + 2, key, false);
    runTo(t + 30);
  };
  const auto sweepPointer = [&](int32_t steps) {
    for (int32_t k = 0; k < steps; ++k) {
      const int32_t x = (k * 97 + 13) % 960;
      const int32_t y = (k * 61 + 7) % 540;
      platform.SetPointer(platform::TPoint{platform.Bounds().Left + x, platform.Bounds().Top + y});
      platform.ScheduleMouse(t + 1, TKind::MouseMove, x, y);
      runTo(t + 20);
    }
  };
  TPlatformEvent focus;
  focus.Kind = TKind::FocusGained;
  platform.Schedule(0, focus);
  runTo(100);
  for (const TScreenId id :
       {TScreenId::Title, TScreenId::Language, TScreenId::GameGrid, TScreenId::GameList,
        TScreenId::GameInformation, TScreenId::Instructions, TScreenId::Exit, TScreenId::Credits,
        TScreenId::GraphicsSettings, TScreenId::SoundSettings, TScreenId::ControlsSettings,
        TScreenId::AdvancedSettings}) {
    MenuManager->ShowScreen(id);
    sweepPointer(24);
    for (const platform::TKeyCode key : {platform::kKeyTab, platform::kKeyTab, platform::kKeyDown,
                                         platform::kKeyRight, platform::kKeyDown})
      press(key);
    runTo(t + 300);
  }
  // The loading screen, then a game of Game A with a pause in it.
  MenuManager->ShowScreen(TScreenId::Play);
  runTo(t + 5000);
  EXPECT_EQ(MenuManager->CurrentScreenId(), TScreenId::Play);
  platform.ScheduleKey(t + 1, 'A', true);
  platform.ScheduleKey(t + 60, 'A', false);
  runTo(t + 1000);
  sweepPointer(40);
  press(platform::kKeyPause);
  runTo(t + 200);
  press(platform::kKeyPause);
  runTo(t + 2000);

  platform.OnPresent = nullptr;
  MainForm.reset();
  SetTimeSource(nullptr);
  return shown;
}

// Drawing only inside the dirty rectangles and clearing only them puts, on
// every frame, the pixels on the window that clearing and drawing whole
// puts there.
TEST_F(MainFormTest, EveryScreenShowsTheSameFramesAsWhenTheWholeBufferIsPainted) {
  const std::vector<TShownFrame> whole = ShowEveryScreen(*tree, TPaintScope::WholeBuffer);
  ResetBaseSpriteIndexes();
  const std::vector<TShownFrame> dirty = ShowEveryScreen(*tree, TPaintScope::DirtyRectangles);
  for (int id = 0; id < kScreenCount; ++id) {
    EXPECT_TRUE(std::any_of(whole.begin(), whole.end(),
                            [id](const TShownFrame& f) { return static_cast<int>(f.Screen) == id; }))
        << "no frame of screen " << id;
  }
  ASSERT_EQ(dirty.size(), whole.size());
  for (size_t i = 0; i < whole.size(); ++i) {
    ASSERT_EQ(dirty[i], whole[i]) << "frame " << i << " at " << whole[i].At << " ms on screen "
                                  << static_cast<int>(whole[i].Screen);
  }
}

}  // namespace
