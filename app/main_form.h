// The program's one window: it owns the display control, the frame timer,
// the three sprite layers, the picture loader and the game timers; it makes
// and frees the settings, the string table and the menu manager, and hands
// every event of the platform to the menus.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "app/display_control.h"
#include "app/frame_timer.h"
#include "app/menus/menu_manager.h"
#include "app/picture_loader.h"
#include "app/platform_shortcut_texts.h"
#include "app/resources/sprites.h"
#include "platform/platform.h"

class TGameTimerService;

inline constexpr std::u16string_view kMainFormCaption = u"Orvane (Linux 32)";

class TMainForm final : public platform::TPlatformListener {
 public:
  // Builds the window and its components and starts listening to the
  // platform; nothing is loaded. Without a factory the menus get the
  // program's fourteen screens.
  explicit TMainForm(platform::TPlatform& platform,
                     TAppMenuManager::TScreenFactory makeScreen = {});
  // FormDestroy, then the owned components.
  ~TMainForm() override;
  TMainForm(const TMainForm&) = delete;
  TMainForm& operator=(const TMainForm&) = delete;

  // The create handler: string table, settings (loaded from their file),
  // language, font description, menu manager, back buffer size and window
  // mode. The display is not entered: the first frame tick does that.
  void FormCreate();
  // The destroy handler: saves the settings, then frees the settings, the
  // menu manager (with any running game) and the string table. Runs once.
  void FormDestroy();

  // Alt+Enter (with any other modifiers) switches between window and full
  // screen, unless the loading screen is busy; every other key goes to the
  // menus.
  void FormKeyDown(platform::TKeyCode key, platform::TShiftState shift);
  void FormKeyUp(platform::TKeyCode key, platform::TShiftState shift);
  // Routed while the display is entered; moves only while the program is
  // the active application.
  void DisplayMouseDown(platform::TMouseButton button, platform::TShiftState shift, int32_t x,
                        int32_t y);
  void DisplayMouseUp(platform::TMouseButton button, platform::TShiftState shift, int32_t x,
                      int32_t y);
  void DisplayMouseMove(platform::TShiftState shift, int32_t x, int32_t y);
  // Always reports the turn as handled.
  bool DisplayMouseWheel(platform::TShiftState shift, int32_t wheelDelta);
  // The window was exposed: the next frame copies everything.
  void DisplayPaint();
  // The menus draw their own pointer while the program is active.
  void AppActivate();
  void AppDeactivate();
  void ApplyWindowMode(bool fullScreen);
  // The display's OnBeforeEnter: window mode first, then the progress bar
  // starts.
  void PrepareDisplay();
  // Ends the event loop, as the close box and the exit screen do.
  void Close();

  // True while the loading screen loads a game.
  bool LoadingScreenBusy() const;

  platform::TPlatform& Platform() const { return platform_; }

  // --- TPlatformListener
  void Tick() override;
  void KeyDown(platform::TKeyCode key, platform::TShiftState shift) override;
  void KeyUp(platform::TKeyCode key, platform::TShiftState shift) override;
  void MouseDown(platform::TMouseButton button, platform::TShiftState shift, int32_t x,
                 int32_t y) override;
  void MouseUp(platform::TMouseButton button, platform::TShiftState shift, int32_t x,
               int32_t y) override;
  void MouseMove(platform::TShiftState shift, int32_t x, int32_t y) override;
  void MouseWheel(platform::TShiftState shift, int32_t wheelDelta, int32_t x, int32_t y) override;
  void Expose() override;
  void Activate() override;
  void Deactivate() override;
  void CloseRequested() override;
  void FrameChanged() override;

  // The components, in the order they are made; the loader comes after
  // what it works on.
  const std::unique_ptr<TDisplayControl> Display;
  const std::unique_ptr<TFrameTimer> FrameTimer;
  TSpriteLayer MenuLayer;
  TSpriteLayer SegmentLayer;
  TSpriteLayer BackgroundLayer;
  TPictureLoader Loader;
  // The running game's timers, ticked on every tick before the frame.
  const std::unique_ptr<TGameTimerService> GameTimers;
  const TPlatformShortCutTexts ShortCutTexts;

 private:
  platform::TPlatform& platform_;
  TAppMenuManager::TScreenFactory makeScreen_;
  bool destroyed_ = false;
};

// The one window, made by the program body and freed at its end.
extern std::unique_ptr<TMainForm> MainForm;
