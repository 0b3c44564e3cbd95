// The loading screen: loads the pictures of a newly started game one step
// per frame under a growing progress picture, then shows the play screen
// again.
#pragma once

#include <cstdint>

#include "app/menus/menu_screen.h"

class TGamePictureLoader;
class TPlayScreen;

class TLoadingScreen : public TMenuPage {
 public:
  // The loader does the loading steps; it must outlive the screen. Without
  // one the steps load nothing, but the screen still runs through them.
  explicit TLoadingScreen(TMenuHost& manager, TGamePictureLoader* loader = nullptr);

  void SetLoader(TGamePictureLoader* loader) { loader_ = loader; }
  // The play screen whose game is loaded; unset, the manager's play screen.
  void SetPlayScreen(const TPlayScreen* play) { play_ = play; }

  // Starts the loading from its first step; the default Show is not run.
  void Show() override;
  // The whole window is copied on every frame.
  void Update() override;
  // Draws the captions and the progress, then takes at most one loading
  // step; the last one shows the play screen.
  void Paint(TScreenPainter& painter) override;

  // The number of segment records of the play screen's session; 0 without
  // one.
  int32_t SegmentCount() const;
  // The width in back-buffer pixels of the shown part of the progress
  // picture, for the segments loaded so far.
  int32_t ProgressWidth() const;

  // Loading is under way; the main window ignores Alt+Enter meanwhile and
  // the picture loader leaves the menu pictures alone.
  bool Busy = false;
  // The step of the loading, 0 to 4.
  uint8_t State = 0;
  // The next segment picture to load.
  int32_t NextSegment = 0;

 private:
  const TPlayScreen* PlayScreen() const;

  TGamePictureLoader* loader_;
  const TPlayScreen* play_ = nullptr;
};
