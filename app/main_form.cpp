// The main window.
#include "app/main_form.h"

#include <utility>

#include "app/app_screens.h"
#include "app/menus/play_screen.h"
#include "app/platform_game_timer.h"
#include "app/resources/bitmap_font.h"
#include "app/resources/language_strings.h"
#include "app/resources/resource_manager.h"
#include "app/resources/settings.h"

// Connects the platform's events to the display, the picture loader, the game timers and the
// menus. The constructor only builds and wires the components; FormCreate must follow to make the
// settings, the string table and the menu manager, which live in globals. From then on each tick
// steps the game timers and then the frame timer, whose first tick enters the display and so runs
// PrepareDisplay and the loader. Input handlers test the globals first, since events may come
// before FormCreate or after FormDestroy. FormDestroy saves the settings and takes the global
// objects down while the components still exist.
std::unique_ptr<TMainForm> MainForm;

// Members are initialised in the order the class declares them, not the order written here.
// Display must stay ahead of FrameTimer, which takes a reference to it, and the three layers ahead
// of Loader.
TMainForm::TMainForm(platform::TPlatform& platform, TAppMenuManager::TScreenFactory makeScreen)
    : Display(std::make_unique<TDisplayControl>(platform)),
      FrameTimer(std::make_unique<TFrameTimer>(platform, *Display)),
      Loader(*Display, MenuLayer, BackgroundLayer, SegmentLayer),
      // On the ticks' own grid: a game step keeps 10 ms to the step before
      // it whatever the moment the tick woke up.
      GameTimers(std::make_unique<TGameTimerService>([&platform] { return platform.TickTime(); })),
      platform_(platform),
      makeScreen_(std::move(makeScreen)) {
  // No maximise button: the window is never resizable by the user (the
  // window mode makes it single-bordered); its pixels start black.
  platform_.SetCaption(kMainFormCaption);
  Display->OnBeforeEnter = [this] { PrepareDisplay(); };
  Display->OnLoadPictures = [this] { Loader.LoadAllPictures(); };
  // This handler and the next look up the global menu manager at each call, because it does not
  // exist yet when they are assigned.
  Display->OnAfterEnter = [] {
    if (MenuManager) MenuManager->NotifyDisplayEnter();
  };
  Display->OnLeave = [] {
    if (MenuManager) MenuManager->NotifyDisplayLeave();
  };
  Loader.LoadingBusy = [this] { return LoadingScreenBusy(); };
  Loader.RunningSession = []() -> TGameSession* {
    return MenuManager ? RunningGameSession(*MenuManager) : nullptr;
  };
  // It cannot fire before the event loop runs.
  FrameTimer->Enabled = true;
  // The play environment is shared and holds a plain pointer, so the destructor has to clear it
  // again.
  AppPlayEnvironment().GameTimers = GameTimers.get();
  // Listening starts last, so that no event reaches a window whose components and callbacks are
  // only partly set up.
  platform_.SetListener(this);
}

TMainForm::~TMainForm() {
  FormDestroy();
  // Detached before the members are destroyed; a later event would otherwise reach freed
  // components.
  platform_.SetListener(nullptr);
  // Cleared only while it still points to this window's service, so a service that someone else
  // has put there is left alone.
  if (AppPlayEnvironment().GameTimers == GameTimers.get())
    AppPlayEnvironment().GameTimers = nullptr;
}

void TMainForm::FormCreate() {
  LanguageStrings = std::make_unique<TLanguageStrings>();
  Settings = std::make_unique<TSettings>();
  // Before the file is read, so that its shortcut lines are understood.
  Settings->ShortCutTexts = &ShortCutTexts;
  Settings->LoadSettings();
  // Without a resource manager both the language choice and the font description are skipped. The
  // language needs the index just loaded, so this cannot move above LoadSettings.
  if (Resources) {
    Resources->SetLanguage(Settings->LanguageIndex);
    LoadFontInfo(Resources->FilePack(kFontInfoFileName), kFontInfoFileName, FontInfo);
  }
  // A factory given to the constructor wins; otherwise the program's screens are made with this
  // window's own loader.
  MenuManager =
      std::make_unique<TAppMenuManager>(makeScreen_ ? makeScreen_ : AppScreenFactory(&Loader));
  MenuManager->Display = Display.get();
  MenuManager->MenuLayer = &MenuLayer;
  MenuManager->BackgroundLayer = &BackgroundLayer;
  MenuManager->SegmentLayer = &SegmentLayer;
  MenuManager->OnQuit = [this] { Close(); };
  Loader.Menus = MenuManager.get();
  FrameTimer->MenuManager = MenuManager.get();
  // The call below reaches the display through this pointer and does nothing while it is null.
  Settings->DisplayControl = Display.get();
  ::ApplyScreenSettings();
  Display->OnPaint = [this] { DisplayPaint(); };
  // Comes after the back buffer has its size, because a window's bounds are computed from that
  // buffer.
  ApplyWindowMode(Settings->Fullscreen);
}

void TMainForm::FormDestroy() {
  // The destructor calls this too, so an explicit earlier call must not save or free a second
  // time.
  if (destroyed_) return;
  destroyed_ = true;
  if (Settings) Settings->SaveSettings();
  Settings.reset();
  // The frame timer and the loader hold plain pointers to the menu manager. Both are cleared
  // before it is freed, so neither is left with a dangling one.
  FrameTimer->MenuManager = nullptr;
  Loader.Menus = nullptr;
  MenuManager.reset();
  LanguageStrings.reset();
}

bool TMainForm::LoadingScreenBusy() const {
  // The leading colons pick the free function; without them the name would find this member, which
  // takes no argument.
  return MenuManager && ::LoadingScreenBusy(*MenuManager);
}

void TMainForm::FormKeyDown(platform::TKeyCode key, platform::TShiftState shift) {
  if (shift.Contains(platform::TShift::Alt) && key == platform::kKeyEnter) {
    // The loading screen's steps must not meet a reload of every picture.
    if (LoadingScreenBusy() || !Settings) return;
    Display->ToggleFullScreen(*Settings);
    // The Enter press of the shortcut ends here and is not passed on, so no menu item is triggered
    // by it. The release still goes to the menus through FormKeyUp.
    return;
  }
  if (MenuManager) MenuManager->RouteKeyDown(key, shift);
}

void TMainForm::FormKeyUp(platform::TKeyCode key, platform::TShiftState shift) {
  if (MenuManager) MenuManager->RouteKeyUp(key, shift);
}

void TMainForm::DisplayMouseDown(platform::TMouseButton button, platform::TShiftState shift,
                                 int32_t x, int32_t y) {
  // Clicks are dropped while the display is left, when the pictures may not match the current
  // size.
  if (MenuManager && Display->Active()) MenuManager->RouteMouseDown(button, shift, x, y);
}

void TMainForm::DisplayMouseUp(platform::TMouseButton button, platform::TShiftState shift,
                               int32_t x, int32_t y) {
  if (MenuManager && Display->Active()) MenuManager->RouteMouseUp(button, shift, x, y);
}

void TMainForm::DisplayMouseMove(platform::TShiftState shift, int32_t x, int32_t y) {
  // The frame still moves the software cursor: it reads the pointer itself.
  if (platform_.IsActive() && MenuManager && Display->Active())
    MenuManager->RouteMouseMove(shift, x, y);
}

bool TMainForm::DisplayMouseWheel(platform::TShiftState /*shift*/, int32_t wheelDelta) {
  if (MenuManager && Display->Active()) MenuManager->RouteMouseWheel(wheelDelta);
  return true;
}

void TMainForm::DisplayPaint() {
  // Nothing is drawn here; marking everything as changed leaves the copying to the next frame.
  if (MenuManager && Display->Active()) MenuManager->InvalidateAll();
}

void TMainForm::AppActivate() {
  platform_.SetCursorVisible(false);
}

void TMainForm::AppDeactivate() {
  // Another application may now be in front, so the system pointer is shown again until
  // AppActivate hides it.
  platform_.SetCursorVisible(true);
}

void TMainForm::ApplyWindowMode(bool fullScreen) {
  Display->ApplyWindowMode(fullScreen);
}

void TMainForm::PrepareDisplay() {
  // Before FormCreate and after FormDestroy there are no settings to take the window mode from, so
  // an entry then leaves the window as it is.
  if (Settings) Display->PrepareDisplay(*Settings);
}

void TMainForm::Close() {
  // Only asks the event loop to end. Saving and freeing are left to FormDestroy, so a menu screen
  // can call this through OnQuit without being destroyed under its own feet.
  platform_.Quit();
}

void TMainForm::Tick() {
  // The game steps first: its step falls on the tick, not after a frame of
  // whatever length, and the frame then shows it.
  GameTimers->Tick();
  // Returns at once for a tick that arrives inside a frame or a display entry; the game timers
  // have already been stepped by then.
  FrameTimer->FrameTimerTick();
}

void TMainForm::KeyDown(platform::TKeyCode key, platform::TShiftState shift) {
  FormKeyDown(key, shift);
}

void TMainForm::KeyUp(platform::TKeyCode key, platform::TShiftState shift) {
  FormKeyUp(key, shift);
}

void TMainForm::MouseDown(platform::TMouseButton button, platform::TShiftState shift, int32_t x,
                          int32_t y) {
  DisplayMouseDown(button, shift, x, y);
}

void TMainForm::MouseUp(platform::TMouseButton button, platform::TShiftState shift, int32_t x,
                        int32_t y) {
  DisplayMouseUp(button, shift, x, y);
}

void TMainForm::MouseMove(platform::TShiftState shift, int32_t x, int32_t y) {
  DisplayMouseMove(shift, x, y);
}

void TMainForm::MouseWheel(platform::TShiftState shift, int32_t wheelDelta, int32_t /*x*/,
                           int32_t /*y*/) {
  DisplayMouseWheel(shift, wheelDelta);
}

void TMainForm::Expose() {
  // Goes through OnPaint to DisplayPaint, and does nothing until FormCreate has assigned that
  // handler.
  Display->Paint();
}

void TMainForm::Activate() {
  AppActivate();
}

void TMainForm::Deactivate() {
  AppDeactivate();
}

void TMainForm::CloseRequested() {
  Close();
}

void TMainForm::FrameChanged() {
  Display->WindowFrameChanged();
}
