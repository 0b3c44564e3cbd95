#include "tests/app/menus/play_test_support.h"

#include <stdexcept>
#include <string_view>

#include "core/streams/crc32.h"

namespace {

void Bytes(std::string& out, uint32_t value, int count) {
  for (int i = 0; i < count; ++i) out += static_cast<char>((value >> (8 * i)) & 0xFF);
}

void Str(std::string& out, std::string_view text) {
  out += static_cast<char>(text.size());
  out += text;
}

// A zip of one stored entry.
std::string StoredZip(std::string_view name, std::string_view data) {
  const uint32_t crc = ~Crc32Update(0xFFFFFFFFu, data.data(), static_cast<int32_t>(data.size()));
  const auto size = static_cast<uint32_t>(data.size());
  const auto nameSize = static_cast<uint32_t>(name.size());
  std::string zip;
  Bytes(zip, 0x04034B50, 4);
  Bytes(zip, 10, 2);  // version needed
  Bytes(zip, 0, 2);   // flags
  Bytes(zip, 0, 2);   // stored
  Bytes(zip, 0, 4);   // time and date
  Bytes(zip, crc, 4);
  Bytes(zip, size, 4);
  Bytes(zip, size, 4);
  Bytes(zip, nameSize, 2);
  Bytes(zip, 0, 2);
  zip += name;
  zip += data;
  const auto directoryStart = static_cast<uint32_t>(zip.size());
  Bytes(zip, 0x02014B50, 4);
  Bytes(zip, 20, 2);  // made by
  Bytes(zip, 10, 2);
  Bytes(zip, 0, 2);
  Bytes(zip, 0, 2);
  Bytes(zip, 0, 4);
  Bytes(zip, crc, 4);
  Bytes(zip, size, 4);
  Bytes(zip, size, 4);
  Bytes(zip, nameSize, 2);
  Bytes(zip, 0, 2);  // extra
  Bytes(zip, 0, 2);  // comment
  Bytes(zip, 0, 2);  // disk
  Bytes(zip, 0, 2);  // internal attributes
  Bytes(zip, 0, 4);  // external attributes
  Bytes(zip, 0, 4);  // local header offset
  zip += name;
  const auto directorySize = static_cast<uint32_t>(zip.size()) - directoryStart;
  Bytes(zip, 0x06054B50, 4);
  Bytes(zip, 0, 2);
  Bytes(zip, 0, 2);
  Bytes(zip, 1, 2);
  Bytes(zip, 1, 2);
  Bytes(zip, directorySize, 4);
  Bytes(zip, directoryStart, 4);
  Bytes(zip, 0, 2);
  return zip;
}

}  // namespace

std::string PlayDescription(const TPlayGameSpec& game) {
  std::string d;
  Str(d, game.Module);
  for (const std::string_view text : {"Name", "Model", "Series", "Maker", "1981", "Similar",
                                      "Photographer", "Programmer", "Back.bmp", "Pressed.bmp"}) {
    Str(d, text);
  }
  Bytes(d, 0, 2);  // segment offset
  Bytes(d, 0, 2);
  Bytes(d, game.PictureWidth, 2);
  Bytes(d, game.PictureHeight, 2);
  Bytes(d, 0, 4);  // sounds
  Bytes(d, static_cast<uint32_t>(game.SegmentCount), 4);
  for (int32_t i = 0; i < game.SegmentCount; ++i) {
    Bytes(d, static_cast<uint32_t>(i), 2);
    Bytes(d, static_cast<uint32_t>(10 + 5 * i), 2);
    Bytes(d, 20, 2);
    Bytes(d, 4, 2);
    Bytes(d, 6, 2);
    Str(d, "Seg" + std::to_string(i) + ".bmp");
  }
  Bytes(d, static_cast<uint32_t>(game.TouchAreas.size()), 4);
  for (const TTouchAreaInfo& area : game.TouchAreas) {
    Bytes(d, static_cast<uint32_t>(area.Id), 2);
    Bytes(d, static_cast<uint32_t>(area.X), 2);
    Bytes(d, static_cast<uint32_t>(area.Y), 2);
    Bytes(d, static_cast<uint32_t>(area.Width), 2);
    Bytes(d, static_cast<uint32_t>(area.Height), 2);
  }
  return d;
}

TPlayShelf::TPlayShelf(const std::vector<TPlayGameSpec>& games) {
  for (size_t i = 0; i < games.size(); ++i) {
    const std::string file = "Play" + std::to_string(i) + ".ovk";
    if (!dir_.WriteFile(file, StoredZip("Game.CFG", PlayDescription(games[i])))) {
      throw std::runtime_error("cannot write " + file);
    }
    packs_.push_back(std::make_unique<TGamePack>(dir_.File16(file)));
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
  const std::function<void()> handler = log->OnTimer;
  handler();
  return true;
}

void TPlayHost::ShowScreen(TScreenId id) {
  Shown.push_back(id);
  if (id == Current) return;
  if (OnShowScreen) OnShowScreen(id);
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
