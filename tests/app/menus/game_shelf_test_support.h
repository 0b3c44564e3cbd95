// Real game packs for the drawing tests of the selection screens: stored
// zips holding only a description, in a temporary folder.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/menus/game_select_screen.h"
#include "games/game_pack.h"
#include "tests/support/temp_dir.h"

// Writes file in dir as a pack holding only description, stored as
// "Game.CFG", and opens it; throws when the file cannot be written.
std::unique_ptr<TGamePack> MakeDescriptionPack(const TTempDir& dir, const std::string& file,
                                               const std::string& description);

class TPackShelf final : public TGameShelf {
 public:
  // One pack per entry: its Name, Model and Year texts.
  struct TGameTexts {
    std::string Name;
    std::string Model;
    std::string Year;
  };
  explicit TPackShelf(const std::vector<TGameTexts>& games);

  int32_t GameCount() const override { return static_cast<int32_t>(packs_.size()); }
  const TGamePack* GamePack(int32_t index) const override;
  TGamePack& Pack(int32_t index) { return *packs_[static_cast<size_t>(index)]; }

 private:
  TTempDir dir_;
  std::vector<std::unique_ptr<TGamePack>> packs_;
};
