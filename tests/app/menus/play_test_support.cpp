/*
 * Supplies data and fakes for tests of screens that load and play a game. PlayDescription turns a
 * game spec into bytes, and TPlayShelf wraps each result as a pack that the fake environment hands
 * out by index. Timers are fired by hand through logs that outlive them, the host routes a screen
 * change to a registered screen, and the paint fixture fills sprites with pixel values a test can
 * compute.
 */
#include "tests/app/menus/play_test_support.h"

#include <string_view>

#include "tests/app/menus/game_shelf_test_support.h"
#include "tests/support/description_builder.h"

std::string PlayDescription(const TPlayGameSpec& game) {
  TDescriptionBuilder d;
  d.Str(game.Module);
  for (const std::string_view text : {"Name", "Model", "Series", "Maker", "1981", "Similar",
                                      "Photographer", "Programmer", "Back.bmp", "Pressed.bmp"}) {
    d.Str(text);
  }
  d.Word(0).Word(0);  // segment offset
  d.Word(game.PictureWidth).Word(game.PictureHeight);
  d.Count(0);  // sounds
  d.Count(game.SegmentCount);
  for (int32_t i = 0; i < game.SegmentCount; ++i) {
    // Segments start 5 apart and are 4 wide, so a gap of 1 separates neighbours. Segment 3, for
    // example, covers x 25 to 28.
    d.Word(static_cast<uint16_t>(i))
        .Word(static_cast<uint16_t>(10 + 5 * i))
        .Word(20)
        .Word(4)
        .Word(6);
    d.Str("Seg" + std::to_string(i) + ".bmp");
  }
  d.Count(static_cast<int32_t>(game.TouchAreas.size()));
  for (const TTouchAreaInfo& area : game.TouchAreas) {
    d.Word(static_cast<uint16_t>(area.Id))
        .Word(static_cast<uint16_t>(area.X))
        .Word(static_cast<uint16_t>(area.Y))
        .Word(static_cast<uint16_t>(area.Width))
        .Word(static_cast<uint16_t>(area.Height));
  }
  return d.Bytes();
}

TPlayShelf::TPlayShelf(const std::vector<TPlayGameSpec>& games) {
  for (size_t i = 0; i < games.size(); ++i) {
    // The index in the file name keeps the packs apart in their one shared folder.
    packs_.push_back(
        MakeDescriptionPack(dir_, "Play" + std::to_string(i) + ".ovk", PlayDescription(games[i])));
  }
}

TGamePack* TPlayShelf::Pack(int32_t index) const {
  if (index < 0 || index >= Count()) return nullptr;
  return packs_[static_cast<size_t>(index)].get();
}

bool TFakePlayEnvironment::FireTimer() {
  if (Timers.empty()) return false;
  const std::shared_ptr<TTimerLog> log = Timers.back();
  if (log->Destroyed || !log->Enabled || !log->OnTimer) return false;
  // The handler runs from a copy because it may destroy its own timer, and that destructor clears
  // OnTimer in the log while the call is still running.
  const std::function<void()> handler = log->OnTimer;
  handler();
  return true;
}

void TPlayHost::ShowScreen(TScreenId id) {
  // The request is recorded before the check for the current screen, so a repeated id appears in
  // Shown although nothing else happens.
  Shown.push_back(id);
  if (id == Current) return;
  if (OnShowScreen) OnShowScreen(id);
  // Current changes after the hook and before Show: the hook still sees the old screen, while a
  // request for the same id from within Show returns early instead of recursing.
  Current = id;
  const auto it = ById.find(id);
  if (it != ById.end()) it->second->Show();
}

TPlayPaintFixture::TPlayPaintFixture(TMenuHost& host) {
  const TLogicalScale scale = host.Scale();
  SetBitmapFormat(BackBuffer, scale.BackBufferWidth(), scale.BackBufferHeight(), 32);
  Dirty = {TRect{0, 0, scale.BackBufferWidth(), scale.BackBufferHeight()}};
  Painter = std::make_unique<TScreenPainter>(BackBuffer, Dirty, MenuLayer, BackgroundLayer,
                                             SegmentLayer, Font);
}

int32_t TPlayPaintFixture::AddPattern(TSpriteLayer& layer, int32_t width, int32_t height,
                                      uint32_t base) {
  TSprite& sprite = layer.Sprites.AddSprite();
  SetBitmapFormat(*sprite.Bitmap, width, height, 32);
  for (int32_t y = 0; y < height; ++y) {
    for (int32_t x = 0; x < width; ++x) {
      // Each coordinate gets one byte, so base should leave the low 16 bits clear and both sides
      // should stay within 256. With base 0x100000, pixel (3, 2) is 0x100203.
      sprite.Bitmap->Row(y)[x] = base | static_cast<uint32_t>(y) << 8 | static_cast<uint32_t>(x);
    }
  }
  return sprite.Index;
}

int32_t TPlayPaintFixture::AddSolid(TSpriteLayer& layer, int32_t width, int32_t height,
                                    uint32_t pixel) {
  TSprite& sprite = layer.Sprites.AddSprite();
  SetBitmapFormat(*sprite.Bitmap, width, height, 32);
  for (int32_t y = 0; y < height; ++y) {
    for (int32_t x = 0; x < width; ++x) sprite.Bitmap->Row(y)[x] = pixel;
  }
  return sprite.Index;
}
