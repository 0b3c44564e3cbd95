// The play screen: runs the chosen game. It owns the game session, steps it
// on every tick of the session's timer with the device buttons pressed on
// the keyboard, with the mouse, by the on-screen buttons and by the
// automatic player, and draws the device picture with its lit segments.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/menus/bitmap_button.h"
#include "app/menus/menu_screen.h"
#include "app/resources/picture_fit.h"
#include "core/lists/rect.h"
#include "games/game_description.h"
#include "games/game_session.h"
#include "games/game_timer.h"
#include "games/game_types.h"
#include "platform/key_state.h"
#include "platform/keys.h"

class TGamePack;
class TGameTimerService;
class TTouchArea;

// What the play screen reaches beyond the menu host. The program's
// environment forwards to the resource manager, the platform and the menu
// manager; tests put a fake in its place.
class TPlayEnvironment {
 public:
  virtual ~TPlayEnvironment() = default;

  // nullptr outside the list of game packs.
  virtual TGamePack* GamePack(int32_t index) const = 0;
  // A timer for a new session; nullptr gives the session one that never
  // fires.
  virtual std::unique_ptr<TGameTimer> MakeGameTimer() = 0;
  // The keys held now; nullptr while there is no platform.
  virtual const platform::TKeyStateTable* KeyState(const TMenuHost& host) const = 0;
  // The segment rectangles the picture loader made, in back-buffer pixels,
  // one per segment in order; nullptr when there are none.
  virtual const std::vector<TRect>* SegmentRects(const TMenuHost& host) const = 0;
};

// Where the session's device picture lies on the host's logical space now,
// below the top button row (FitPicture of its artwork's design size).
TPictureFit FitGamePicture(const TGameSession& session, const TMenuHost& host);

// The program's environment: the resource manager's packs, the key state of
// the platform under the manager's display, the menu manager's segment
// rectangles and timers from GameTimers.
class TAppPlayEnvironment final : public TPlayEnvironment {
 public:
  TGamePack* GamePack(int32_t index) const override;
  std::unique_ptr<TGameTimer> MakeGameTimer() override;
  const platform::TKeyStateTable* KeyState(const TMenuHost& host) const override;
  const std::vector<TRect>* SegmentRects(const TMenuHost& host) const override;

  // Not owned; the main window sets it while it owns one.
  TGameTimerService* GameTimers = nullptr;
};

// The program's one environment.
TAppPlayEnvironment& AppPlayEnvironment();

class TPlayScreen : public TMenuPage {
 public:
  // Without an environment the program's; one given must outlive the screen.
  explicit TPlayScreen(TMenuHost& manager, TPlayEnvironment* environment = nullptr);
  // The session goes first, then the items.
  ~TPlayScreen() override;

  // Continues the running game when it is the selected one and the device
  // picture still fits the window the same way; otherwise starts the
  // selected game anew and shows the loading screen.
  void Show() override;
  void Paint(TScreenPainter& painter) override;
  // Esc goes back to the game selection, Pause pauses; then the keyboard is
  // polled, so the device picture follows it at once.
  void KeyDown(platform::TKeyCode& key, platform::TShiftState shift) override;
  // Marks the segments whose state changed since the last frame dirty.
  void Update() override;
  // A display entry while the game is shown (Alt+Enter) may move the device
  // picture: the touch areas are laid out on it again.
  void DisplayEnter() override;

  bool HasSession() const { return Session != nullptr; }
  TGameSession* GameSession() const { return Session.get(); }
  TPlayEnvironment& Environment() const { return environment_; }

  // The session timer's handler.
  void GameTimerTick();
  // One 10 ms step of the game, when one may run now.
  void GameTick();
  // ORs the game keys whose configured shortcuts are held into KeyboardKeys.
  void PollGameKeys();
  // The shortcut's key and every modifier it names are held; modifiers it
  // does not name are not looked at.
  bool IsShortCutDown(platform::TShortCut shortCut) const;
  // A touch-area record's rectangle in logical units on GameArea, widened
  // by 2 at the left and top and by 4 at the right and bottom.
  TRect TouchAreaRect(const TTouchAreaInfo& area) const;
  // The translation of key without surrounding blanks and without its last
  // character.
  static std::u16string PlayCaptionText(std::u16string_view key);
  // The caption over the device picture for the god and automatic modes;
  // empty when neither is on.
  static std::u16string ModeCaption(bool godMode, bool autoplayMode);

  void BackButtonClick();
  void GameAButtonClick();
  void GameBButtonClick();
  void PauseButtonClick();

  TBitmapButton& BackButton;
  TBitmapButton& GameAButton;
  TBitmapButton& GameBButton;
  TBitmapButton& PauseButton;
  // The current game's areas, in record order, after the buttons in the
  // item list; owned as items of the screen.
  std::vector<TTouchArea*> TouchAreas;
  std::unique_ptr<TGameSession> Session;

  TGameKeys KeyboardKeys = 0;
  TGameKeys TouchKeys = 0;
  // Game A or Game B clicked on screen, for one step.
  TGameKeys ButtonKeys = 0;
  TGameKeys AutoplayKeys = 0;
  // The segment states as last marked dirty, and as the last step wrote
  // them.
  SegmentStates ShownStates;
  SegmentStates States;
  SoundNumber LastSound = kNoSound;
  bool Paused = false;
  bool StepOnce = false;
  bool RepaintOnce = false;
  bool Busy = false;
  // The Settings->GameIndex the session was made for.
  int32_t SessionGameIndex = -1;
  // The fitted device picture in logical units that the touch areas were
  // laid on: when the session was made, or at a later display entry while
  // the game was shown.
  TPictureFit GameArea;

 private:
  void StartNewGame();
  void FreeTouchAreas();
  void MakeTouchAreas();
  // Grows or shrinks both state arrays to the description's segments.
  void SizeStates();
  int32_t SegmentCount() const;

  TPlayEnvironment& environment_;
};
