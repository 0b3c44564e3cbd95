/*
 * Runs one game from an open archive: loads its description, binds the engine module it names and
 * passes calls on to that module's routines. The archive is held by pointer and must outlive the
 * session.
 */
#include "games/game_session.h"

#include <exception>
#include <utility>

#include "core/errors/fatal_error.h"
#include "games/game_pack.h"

namespace {

// Stands in when the caller passes no timer: it never fires.
class TIdleGameTimer final : public TGameTimer {
 public:
  void SetInterval(int32_t) override {}
  void SetEnabled(bool) override {}
  void SetOnTimer(std::function<void()>) override {}
};

}  // namespace

TGameSession::TGameSession(TZipArchive& archive, std::unique_ptr<TGameTimer> timer)
    : archive_(&archive), gameTimer_(std::move(timer)) {
  if (!gameTimer_) gameTimer_ = std::make_unique<TIdleGameTimer>();
  // The module is bound before the timer is enabled, so no tick finds the session half built.
  LoadDescription(FindDescriptionEntry(archive));
  gameTimer_->SetInterval(kStepInterval);
  gameTimer_->SetEnabled(true);
}

TGameSession::~TGameSession() {
  // No tick may reach a module that is being destroyed.
  gameTimer_->SetEnabled(false);
  gameTimer_->SetOnTimer({});
  gameTimer_.reset();
  UnbindModule();
}

void TGameSession::LoadDescription(std::u16string_view entryName) {
  try {
    ReadDescriptionEntry(*archive_, entryName, Description);
  } catch (const std::exception&) {
    // Whatever goes wrong while reading ends in the same error, naming the pack.
    ResourceErrorWithName(kCannotOpenGame, archive_->FileName);
  }
  BindModule(Description.ModuleName);
  LayoutRect = Description.SegmentBounds;
}

void TGameSession::BindModule(std::u16string_view moduleName) {
  // Must come first: FindGameModule overwrites procs_, and the old module's Destroy would be lost.
  UnbindModule();
  if (!FindGameModule(moduleName, procs_)) ResourceErrorWithName(kCannotFindModule, moduleName);
  if (procs_.Create) procs_.Create();
}

void TGameSession::UnbindModule() {
  if (procs_.Destroy) procs_.Destroy();
  // Emptied so that a second call destroys nothing twice.
  procs_ = TGameModuleProcs{};
}

void TGameSession::Step(TGameKeys keys, int32_t count, uint8_t* segments, SoundNumber& sound) {
  // Only an unbound session has no Step; it then reports no sound.
  if (!procs_.Step) {
    sound = kNoSound;
    return;
  }
  procs_.Step(keys, count, segments, sound);
}

void TGameSession::SetTime(int32_t hour, int32_t minute) {
  if (procs_.SetTime) procs_.SetTime(hour, minute);
}

void TGameSession::ClearMisses() {
  if (procs_.ClearMisses) procs_.ClearMisses();
}

void TGameSession::Autoplay(TGameKeys& keys) {
  if (procs_.Autoplay) {
    procs_.Autoplay(keys);
  } else {
    // Without an autoplay routine no key is pressed, so old bits in keys don't linger.
    keys = 0;
  }
}
