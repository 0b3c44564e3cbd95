/*
 * Builds a zip in memory around one description, writes it to a temporary folder and opens it from
 * there, so a shelf hands out packs read from real files.
 */
#include "tests/app/menus/game_shelf_test_support.h"

#include <stdexcept>

#include "tests/support/description_builder.h"
#include "tests/support/zip_builder.h"

std::unique_ptr<TGamePack> MakeDescriptionPack(const TTempDir& dir, const std::string& file,
                                               const std::string& description) {
  TZipBuilder zip;
  zip.AddStored("Game.CFG", description);
  if (!dir.WriteFile(file, zip.Finish())) throw std::runtime_error("cannot write " + file);
  return std::make_unique<TGamePack>(dir.File16(file));
}

TPackShelf::TPackShelf(const std::vector<TGameTexts>& games) {
  for (size_t i = 0; i < games.size(); ++i) {
    TSimpleDescription description;
    description.Name = games[i].Name;
    description.Model = games[i].Model;
    description.Year = games[i].Year;
    description.SegmentCount = 0;
    description.TouchAreaCount = 0;
    // The index in the file name keeps games with equal texts apart: Game0.ovk, Game1.ovk.
    packs_.push_back(MakeDescriptionPack(dir_, "Game" + std::to_string(i) + ".ovk",
                                         SimpleDescription(description)));
  }
}

const TGamePack* TPackShelf::GamePack(int32_t index) const {
  // An index outside the shelf gives null here, whereas Pack does no check.
  if (index < 0 || index >= GameCount()) return nullptr;
  return packs_[static_cast<size_t>(index)].get();
}
