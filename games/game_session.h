// The game being played: the whole description of the chosen pack, the
// bound game module and the 10 ms timer that drives it. At most one session
// exists at a time, since each engine keeps its state at module level.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "core/lists/rect.h"
#include "core/zip/zip_archive.h"
#include "games/game_description.h"
#include "games/game_module.h"
#include "games/game_timer.h"
#include "games/game_types.h"

class TGameSession {
 public:
  static constexpr int32_t kStepInterval = 10;  // ms per game step

  // Reads the archive's description, binds and creates its module, and sets
  // the timer to kStepInterval, enabled; ticks do nothing until the play
  // screen gives the timer its handler. The archive must outlive the
  // session; without a timer the session gets one that never fires.
  // Fatal error 10 without a description entry, 1 when it cannot be
  // unpacked, 8 (with the pack's file name) when it is malformed, 11 (with
  // the module name) when no module has that name.
  TGameSession(TZipArchive& archive, std::unique_ptr<TGameTimer> timer);
  // Stops and frees the timer first, then destroys the module.
  ~TGameSession();
  TGameSession(const TGameSession&) = delete;
  TGameSession& operator=(const TGameSession&) = delete;

  // One 10 ms step of the module: writes the first min(count, segments of
  // the engine) bytes of segments and sets sound (-1 for none).
  void Step(TGameKeys keys, int32_t count, uint8_t* segments, SoundNumber& sound);
  // The three below do nothing, or clear keys, when the module has no such
  // routine.
  void SetTime(int32_t hour, int32_t minute);
  void ClearMisses();
  void Autoplay(TGameKeys& keys);

  // Reads the named entry into Description, binds its module and copies the
  // segment bounds into LayoutRect.
  void LoadDescription(std::u16string_view entryName);
  // Binds and creates the module of that name (fatal error 11 when there is
  // none), destroying a module bound before.
  void BindModule(std::u16string_view moduleName);
  // Destroys the module; every routine is empty afterwards.
  void UnbindModule();

  TZipArchive& Archive() const { return *archive_; }
  const TGameModuleProcs& Procs() const { return procs_; }
  TGameTimer& GameTimer() const { return *gameTimer_; }

  TGameDescription Description;
  TRect LayoutRect = kEmptySegmentBounds;
  // Sprite slots of the device pictures, -1 until they are loaded.
  int32_t BackgroundSprite = -1;
  int32_t PressedSprite = -1;

 private:
  TZipArchive* archive_;
  TGameModuleProcs procs_{};
  std::unique_ptr<TGameTimer> gameTimer_;
};
