// A main window in miniature for frame-loop tests: the scripted platform,
// the display control, the frame timer and a menu manager of recording
// screens, wired the way the program's main window wires them.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/display_control.h"
#include "app/frame_timer.h"
#include "app/menus/menu_manager.h"
#include "app/menus/menu_screen.h"
#include "app/resources/base_pictures.h"
#include "app/resources/screen_drawing.h"
#include "app/resources/settings.h"
#include "platform/test_platform.h"

namespace frame_test {

// Fills its scaled rectangle where dirty and records what reaches it.
class TRecordingItem final : public TMenuWidget {
 public:
  using TMenuWidget::TMenuWidget;

  void Draw(TScreenPainter& painter) override { painter.FillDirtyRect(ScaledRect(), Colour); }
  // The key is recorded before it is cleared. As it comes by reference, the caller sees 0
  // afterwards.
  void KeyDown(platform::TKeyCode& key, platform::TShiftState /*shift*/) override {
    Keys.push_back(key);
    key = 0;
  }

  uint32_t Colour = 0x00FF00;
  std::vector<platform::TKeyCode> Keys;
};

// A screen that logs every call and runs what a test hangs on it.
class TRecordingScreen final : public TMenuPage {
 public:
  // The log is held by reference and shared by all the screens of a harness, so its lines show the
  // order of calls across screens. It has to outlive the screen.
  TRecordingScreen(TMenuHost& host, TScreenId id, std::vector<std::string>& log)
      : TMenuPage(host), id_(static_cast<int>(id)), log_(log) {}

  void Show() override {
    Log("Show");
    TMenuPage::Show();
  }
  // The test's hook runs before the page's own update, so what it changes is seen by that update
  // in the same frame.
  void Update() override {
    Log("Update");
    if (OnUpdate) OnUpdate();
    TMenuPage::Update();
  }
  // The page's own Paint isn't called: the hook draws first and the items are painted over it.
  // Paints counts the call even when nothing is dirty.
  void Paint(TScreenPainter& painter) override {
    Log("Paint");
    ++Paints;
    if (OnPaint) OnPaint(painter);
    PaintItems(painter);
  }
  void KeyDown(platform::TKeyCode& key, platform::TShiftState shift) override {
    // Logged before the page handles the key, since a handler can clear it to 0 through the
    // reference.
    Log("KeyDown " + std::to_string(key));
    TMenuPage::KeyDown(key, shift);
  }
  void KeyUp(platform::TKeyCode& key, platform::TShiftState shift) override {
    Log("KeyUp " + std::to_string(key));
    TMenuPage::KeyUp(key, shift);
  }
  void MouseDown(platform::TMouseButton button, platform::TShiftState shift, int32_t x,
                 int32_t y) override {
    Log("MouseDown " + std::to_string(x) + "," + std::to_string(y));
    TMenuPage::MouseDown(button, shift, x, y);
  }
  void MouseUp(platform::TMouseButton button, platform::TShiftState shift, int32_t x,
               int32_t y) override {
    Log("MouseUp " + std::to_string(x) + "," + std::to_string(y));
    TMenuPage::MouseUp(button, shift, x, y);
  }
  void MouseMove(platform::TShiftState shift, int32_t x, int32_t y) override {
    // The suffix shows that some modifier or button state came with the move, without saying
    // which.
    Log("MouseMove " + std::to_string(x) + "," + std::to_string(y) +
        (shift.Empty() ? "" : " shift"));
    TMenuPage::MouseMove(shift, x, y);
  }
  // This handler and the three after it record the call and do nothing else, so the page's own
  // handling doesn't run.
  void MouseWheel(int32_t delta) override { Log("MouseWheel " + std::to_string(delta)); }
  void PicturesLoaded() override { Log("PicturesLoaded"); }
  void DisplayLeave() override { Log("DisplayLeave"); }
  void DisplayEnter() override { Log("DisplayEnter"); }

  std::function<void()> OnUpdate;
  std::function<void(TScreenPainter&)> OnPaint;
  int Paints = 0;

 private:
  // A line is the screen's id as a number, a space and the call, such as "0 KeyDown 66"; the tests
  // compare these strings exactly.
  void Log(const std::string& what) { log_.push_back(std::to_string(id_) + " " + what); }

  int id_;
  std::vector<std::string>& log_;
};

// By default the work area is the whole screen and the window has no frame, so the outer size
// equals the client size.
struct THarnessOptions {
  platform::TSize Screen{1366, 768};
  TRect WorkArea{0, 0, 1366, 768};
  TRect Frame{};
  bool FullScreen = false;
  int32_t Width = 640;
  int32_t Height = 480;
};

// Plays the main window: the platform calls its handlers, which pass ticks to the frame timer and
// input to the menu manager. Events records the display hooks and Log the calls on the screens. It
// owns the global Settings while it lives, so two harnesses at once share whichever was made last.
class TFrameHarness : public platform::TPlatformListener {
 public:
  explicit TFrameHarness(const THarnessOptions& options = {}) {
    // The screen, work area and frame are set first, because the display control and the window
    // placement below take their numbers from the platform.
    platform.SetScreen(options.Screen, options.WorkArea);
    platform.SetFrame(options.Frame);
    Settings = std::make_unique<TSettings>();
    Settings->Fullscreen = options.FullScreen;
    Settings->ScreenWidth = options.Width;
    Settings->ScreenHeight = options.Height;
    display = std::make_unique<TDisplayControl>(platform);
    timer = std::make_unique<TFrameTimer>(platform, *display);
    // The hooks capture the harness and look up its members when they run, so they can name the
    // manager although it is made further down.
    display->OnBeforeEnter = [this] {
      Events.push_back("BeforeEnter");
      display->PrepareDisplay(*Settings);
    };
    display->OnLoadPictures = [this] {
      Events.push_back("LoadPictures");
      // The loader of a test is optional. The progress bar is hidden after it, so a loader can
      // still draw the bar.
      if (LoadPictures) LoadPictures();
      display->ProgressVisible = false;
    };
    display->OnAfterEnter = [this] {
      Events.push_back("AfterEnter");
      manager->NotifyDisplayEnter();
    };
    display->OnLeave = [this] {
      Events.push_back("Leave");
      manager->NotifyDisplayLeave();
    };
    manager = std::make_unique<TAppMenuManager>([this](TAppMenuManager& m, TScreenId id) {
      return std::make_unique<TRecordingScreen>(m, id, Log);
    });
    manager->Display = display.get();
    manager->MenuLayer = &menuLayer;
    manager->BackgroundLayer = &backgroundLayer;
    manager->SegmentLayer = &segmentLayer;
    // ApplyScreenSettings reaches the control through this pointer and would do nothing without
    // it.
    Settings->DisplayControl = display.get();
    ApplyScreenSettings();
    display->OnPaint = [this] {
      // Before the entry there are no frames to repaint, so an expose then marks nothing as dirty.
      if (display->Active()) manager->InvalidateAll();
    };
    display->ApplyWindowMode(Settings->Fullscreen);
    timer->MenuManager = manager.get();
    // Comes last, so that no event reaches a handler before the manager and the timer are in
    // place.
    platform.SetListener(this);
  }

  // The listener is taken off first, so no event arrives while the parts go. The manager and its
  // screens are freed while the display, the layers and the log still exist. Settings and
  // CursorSprite are globals and would otherwise carry over into the next test.
  ~TFrameHarness() override {
    platform.SetListener(nullptr);
    manager.reset();
    Settings.reset();
    CursorSprite = -1;
  }

  TRecordingScreen& Screen(TScreenId id) const {
    // The cast holds because the factory above makes nothing but recording screens.
    return static_cast<TRecordingScreen&>(*manager->Screen(id));
  }
  // Counts exact matches in Events, the display hooks; calls on the screens are in Log and aren't
  // counted here.
  int Count(const std::string& event) const {
    int n = 0;
    for (const std::string& e : Events) n += e == event ? 1 : 0;
    return n;
  }

  // A 4 x 4 cursor of red with a magenta key in its top-left pixel.
  void AddCursor() {
    // The manager owns the sprite, and the global CursorSprite keeps its index. The one magenta
    // pixel equals the transparent colour, so what lies beneath shows through there and the other
    // 15 pixels are red.
    TSprite& sprite = manager->NewMenuSprite();
    SetBitmapFormat(*sprite.Bitmap, 4, 4, 0);
    FillBitmapRect(*sprite.Bitmap, MakeRect(0, 0, 4, 4), 0x0000FF);
    FillBitmapRect(*sprite.Bitmap, MakeRect(0, 0, 1, 1), 0xFF00FF);
    sprite.Transparent = true;
    sprite.TransparentColor = 0xFF00FF;
    CursorSprite = sprite.Index;
    manager->CursorWidth = 4;
    manager->CursorHeight = 4;
  }

  // The pointer at a client position of the window.
  void SetPointerClient(int32_t x, int32_t y) {
    const TRect f = platform.FrameExtents();
    const TRect b = platform.Bounds();
    platform.SetPointer(platform::TPoint{b.Left + f.Left + x, b.Top + f.Top + y});
  }

  uint32_t WindowPixel(int32_t x, int32_t y) const { return platform.WindowPixels().Pixel(x, y); }

  // --- the main window's handlers
  void Tick() override {
    ++Ticks;
    timer->FrameTimerTick();
  }
  void KeyDown(platform::TKeyCode key, platform::TShiftState shift) override {
    // Contains lets other modifiers be held along with Alt. The early return keeps this Enter from
    // the screens, but its release is still routed to them by KeyUp.
    if (shift.Contains(platform::TShift::Alt) && key == platform::kKeyEnter) {
      display->ToggleFullScreen(*Settings);
      return;
    }
    manager->RouteKeyDown(key, shift);
  }
  void KeyUp(platform::TKeyCode key, platform::TShiftState shift) override {
    manager->RouteKeyUp(key, shift);
  }
  void MouseDown(platform::TMouseButton button, platform::TShiftState shift, int32_t x,
                 int32_t y) override {
    // Mouse input is dropped unless the display is active, while keys are routed in either state.
    if (display->Active()) manager->RouteMouseDown(button, shift, x, y);
  }
  void MouseUp(platform::TMouseButton button, platform::TShiftState shift, int32_t x,
               int32_t y) override {
    if (display->Active()) manager->RouteMouseUp(button, shift, x, y);
  }
  void MouseMove(platform::TShiftState shift, int32_t x, int32_t y) override {
    if (display->Active()) manager->RouteMouseMove(shift, x, y);
  }
  void MouseWheel(platform::TShiftState /*shift*/, int32_t delta, int32_t /*x*/,
                  int32_t /*y*/) override {
    if (display->Active()) manager->RouteMouseWheel(delta);
  }
  void Expose() override { display->Paint(); }

  // Members are destroyed in reverse order, so the platform comes first here: the display and the
  // timer refer to it and must go before it.
  platform::TTestPlatform platform;
  std::unique_ptr<TDisplayControl> display;
  std::unique_ptr<TFrameTimer> timer;
  TSpriteLayer menuLayer;
  TSpriteLayer backgroundLayer;
  TSpriteLayer segmentLayer;
  std::unique_ptr<TAppMenuManager> manager;
  std::vector<std::string> Log;
  std::vector<std::string> Events;
  std::function<void()> LoadPictures;
  int Ticks = 0;
};

}  // namespace frame_test
