// The three steps in which the pictures of a newly started game are loaded,
// one per frame of the loading screen. The main window implements them; the
// loading screen knows them only through this interface, so it does not
// depend on the window.
#pragma once

#include <cstdint>

class TGamePictureLoader {
 public:
  virtual ~TGamePictureLoader() = default;

  // Clears the game's sprite layers and segment rectangles, then loads the
  // background and pressed-buttons pictures of the play screen's session.
  virtual void BeginGamePictures() = 0;
  // Loads the picture of one segment of the session's description; a
  // picture that fails to load leaves its slot empty and loading goes on.
  virtual void LoadSegmentPicture(int32_t index) = 0;
  // Drops what only the loading needed (the kept background).
  virtual void EndGamePictures() = 0;
};
