#include "tests/app/menus/game_shelf_test_support.h"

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

std::string Description(const TPackShelf::TGameTexts& game) {
  std::string d;
  Str(d, "EG26_Egg");
  for (const std::string_view text :
       {std::string_view(game.Name), std::string_view(game.Model), std::string_view("Series"),
        std::string_view("Maker"), std::string_view(game.Year), std::string_view("Similar"),
        std::string_view("Photographer"), std::string_view("Programmer"),
        std::string_view("Back.bmp"), std::string_view("Pressed.bmp")}) {
    Str(d, text);
  }
  Bytes(d, 0, 2);
  Bytes(d, 0, 2);
  Bytes(d, 400, 2);
  Bytes(d, 300, 2);
  Bytes(d, 0, 4);  // sounds
  Bytes(d, 0, 4);  // segments
  Bytes(d, 0, 4);  // touch areas
  return d;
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

TPackShelf::TPackShelf(const std::vector<TGameTexts>& games) {
  for (size_t i = 0; i < games.size(); ++i) {
    const std::string file = "Game" + std::to_string(i) + ".ovk";
    if (!dir_.WriteFile(file, StoredZip("Game.CFG", Description(games[i])))) {
      throw std::runtime_error("cannot write " + file);
    }
    packs_.push_back(std::make_unique<TGamePack>(dir_.File16(file)));
  }
}

const TGamePack* TPackShelf::GamePack(int32_t index) const {
  if (index < 0 || index >= GameCount()) return nullptr;
  return packs_[static_cast<size_t>(index)].get();
}
