// What the play and loading screen tests share: game packs made at test
// time, a play environment whose keys, segment rectangles and timers the
// test controls, a host that shows screens as the menu manager does, and a
// painter over a back buffer of the host's size.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/menus/play_screen.h"
#include "app/platform_game_timer.h"
#include "app/resources/screen_drawing.h"
#include "app/resources/sprites.h"
#include "games/game_description.h"
#include "games/game_pack.h"
#include "platform/key_state.h"
#include "tests/app/menus/menu_test_support.h"
#include "tests/support/temp_dir.h"

// One game of a test pack.
struct TPlayGameSpec {
  std::string Module = "EG26_Egg";
  uint16_t PictureWidth = 400;
  uint16_t PictureHeight = 300;
  int32_t SegmentCount = 74;
  std::vector<TTouchAreaInfo> TouchAreas;
};

// The description bytes: the segments in a row, segment i at (10 + 5i, 20),
// 4 x 6, named "Seg<i>.bmp"; then the touch areas as given.
std::string PlayDescription(const TPlayGameSpec& game);

// Game packs holding only their description, in a temporary folder.
class TPlayShelf {
 public:
  explicit TPlayShelf(const std::vector<TPlayGameSpec>& games);
  int32_t Count() const { return static_cast<int32_t>(packs_.size()); }
  TGamePack* Pack(int32_t index) const;

 private:
  TTempDir dir_;
  std::vector<std::unique_ptr<TGamePack>> packs_;
};

// What a fake timer went through, kept beyond its life.
struct TTimerLog {
  int32_t Interval = 0;
  bool Enabled = false;
  bool Destroyed = false;
  std::function<void()> OnTimer;
};

class TFakeGameTimer final : public TGameTimer {
 public:
  explicit TFakeGameTimer(std::shared_ptr<TTimerLog> log) : log_(std::move(log)) {}
  ~TFakeGameTimer() override {
    log_->Destroyed = true;
    log_->OnTimer = nullptr;
  }
  void SetInterval(int32_t milliseconds) override { log_->Interval = milliseconds; }
  void SetEnabled(bool enabled) override { log_->Enabled = enabled; }
  void SetOnTimer(std::function<void()> onTimer) override { log_->OnTimer = std::move(onTimer); }

 private:
  std::shared_ptr<TTimerLog> log_;
};

class TFakePlayEnvironment final : public TPlayEnvironment {
 public:
  explicit TFakePlayEnvironment(const TPlayShelf* shelf = nullptr) : Shelf(shelf) {}

  TGamePack* GamePack(int32_t index) const override {
    return Shelf != nullptr ? Shelf->Pack(index) : nullptr;
  }
  std::unique_ptr<TGameTimer> MakeGameTimer() override {
    if (Service != nullptr) return Service->MakeTimer();
    Timers.push_back(std::make_shared<TTimerLog>());
    return std::make_unique<TFakeGameTimer>(Timers.back());
  }
  const platform::TKeyStateTable* KeyState(const TMenuHost& /*host*/) const override {
    return &Keys;
  }
  const std::vector<TRect>* SegmentRects(const TMenuHost& /*host*/) const override {
    return &Rects;
  }

  // The timer of the last session made; fires it once when it is enabled
  // and has a handler.
  bool FireTimer();

  const TPlayShelf* Shelf;
  // When set, sessions get the service's timers instead of fake ones.
  TGameTimerService* Service = nullptr;
  platform::TKeyStateTable Keys;
  std::vector<TRect> Rects;
  std::vector<std::shared_ptr<TTimerLog>> Timers;
};

// Shows screens as the menu manager does (nothing when the id is current,
// else the new screen's Show) and records where it was sent.
class TPlayHost : public TFakeHost {
 public:
  explicit TPlayHost(int32_t width = 640, int32_t height = 480) : TFakeHost(width, height) {}

  void ShowScreen(TScreenId id) override;
  void ShowMenu() override { ++MenuCalls; }

  std::map<TScreenId, TMenuScreen*> ById;
  std::vector<TScreenId> Shown;
  int32_t MenuCalls = 0;
  // Runs inside ShowScreen, before the new screen's Show.
  std::function<void(TScreenId)> OnShowScreen;
};

// A back buffer of the host's size, everything dirty, and the three layers.
struct TPlayPaintFixture {
  explicit TPlayPaintFixture(TMenuHost& host);
  // Appends a sprite whose pixel at (x, y) is base | y << 8 | x.
  static int32_t AddPattern(TSpriteLayer& layer, int32_t width, int32_t height, uint32_t base);
  static int32_t AddSolid(TSpriteLayer& layer, int32_t width, int32_t height, uint32_t pixel);
  uint32_t At(int32_t x, int32_t y) const { return BackBuffer.Row(y)[x]; }

  TSpriteBitmap BackBuffer;
  std::vector<TRect> Dirty;
  TSpriteLayer MenuLayer;
  TSpriteLayer BackgroundLayer;
  TSpriteLayer SegmentLayer;
  TFontInfo Font;
  std::unique_ptr<TScreenPainter> Painter;
};

// Sets a sprite-index variable for the lifetime of the scope.
class TSpriteSlotScope {
 public:
  TSpriteSlotScope(int32_t& slot, int32_t value) : slot_(slot), saved_(slot) { slot_ = value; }
  ~TSpriteSlotScope() { slot_ = saved_; }
  TSpriteSlotScope(const TSpriteSlotScope&) = delete;
  TSpriteSlotScope& operator=(const TSpriteSlotScope&) = delete;

 private:
  int32_t& slot_;
  int32_t saved_;
};
