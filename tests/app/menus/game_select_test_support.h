// A host that records where the selection screens lead, and selection
// screens over a chosen number of games.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "app/menus/game_grid_screen.h"
#include "app/menus/game_list_screen.h"
#include "app/resources/settings.h"
#include "tests/app/menus/menu_test_support.h"

class TSelectHost : public TFakeHost {
 public:
  explicit TSelectHost(int32_t width = 640, int32_t height = 480) : TFakeHost(width, height) {
    Font.Header.GlyphHeight = 24;
  }
  void ShowScreen(TScreenId id) override {
    Shown.push_back(id);
    TFakeHost::ShowScreen(id);
  }
  void ShowMenu() override { ++MenuCalls; }

  std::vector<TScreenId> Shown;
  int32_t MenuCalls = 0;
};

// A number of games without packs: enough for everything but drawing.
class TCountedShelf : public TGameShelf {
 public:
  explicit TCountedShelf(int32_t count) : count_(count) {}
  int32_t GameCount() const override { return count_; }
  const TGamePack* GamePack(int32_t /*index*/) const override { return nullptr; }

 private:
  int32_t count_;
};

// A selection screen over its own shelf of count games.
template <class TScreen>
class TCountedScreen : private TCountedShelf, public TScreen {
 public:
  TCountedScreen(TMenuHost& host, int32_t count) : TCountedShelf(count), TScreen(host, this) {}
  using TScreen::GameCount;
};

using TTestGridScreen = TCountedScreen<TGameGridScreen>;
using TTestListScreen = TCountedScreen<TGameListScreen>;

// Settings for the screens to read and write, freed again at the end.
class TSettingsScope {
 public:
  TSettingsScope() { Settings = std::make_unique<TSettings>(); }
  ~TSettingsScope() { Settings.reset(); }
  TSettingsScope(const TSettingsScope&) = delete;
  TSettingsScope& operator=(const TSettingsScope&) = delete;
};

inline void PressKey(TMenuScreen& screen, platform::TKeyCode key,
                     platform::TShiftState shift = {}) {
  screen.KeyDown(key, shift);
}
