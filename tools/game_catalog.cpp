/*
 * Pairs module looks with the art of the engines they run on, and finds out by a trial run how
 * many segment bytes a module hands out. The table is rebuilt on each call. The count goes through
 * the module registry by name, so a look and the module that runs are tied together by ModuleName
 * alone.
 */
#include "tools/game_catalog.h"

#include <array>

#include "games/arithmetics_engine.h"
#include "games/autoslalom_engine.h"
#include "games/cook_engine.h"
#include "games/egg_engine.h"
#include "games/fire_engine.h"
#include "games/game_module.h"
#include "games/octopus_engine.h"
#include "games/rhythm_engine.h"
#include "tools/layouts.h"

namespace {

// Fills a look by position. ModelText is left empty, so the entry carries the key of the model
// text but not the text itself.
TModuleLook Look(std::string module, std::string id, std::string title, std::string model,
                 std::string year, std::string similar, uint32_t body, uint32_t shade,
                 uint32_t trim, uint32_t lcd, int variant) {
  TModuleLook look;
  look.ModuleName = std::move(module);
  look.Id = std::move(id);
  look.Title = std::move(title);
  look.ModelKey = std::move(model);
  look.Year = std::move(year);
  look.SimilarTo = std::move(similar);
  look.Body = body;
  look.BodyShade = shade;
  look.Trim = trim;
  look.Lcd = lcd;
  look.Variant = variant;
  return look;
}

}  // namespace

// Entries on the same engine share its map, keys and layout and are told apart by their look: the
// three egg entries have variants 0, 2 and 1, the two octopus entries 0 and 1. TEngineArt keeps
// the map as a span, so the segment maps must outlive the returned entries.
std::vector<TCatalogEntry> GameCatalog() {
  const TEngineArt egg{kEggSegmentMap, TEggGame::kKeyReading, EggLayout};
  const TEngineArt fire{kFireSegmentMap, TFireGame::kKeyReading, FireLayout};
  const TEngineArt octopus{kOctopusSegmentMap, TOctopusGame::kKeyReading, OctopusLayout};
  const TEngineArt arithmetics{kArithmeticsSegmentMap, TArithmeticsGame::kKeyReading,
                               ArithmeticsLayout};
  const TEngineArt autoslalom{kAutoslalomSegmentMap, TAutoslalomGame::kKeyReading,
                              AutoslalomLayout};
  const TEngineArt cook{kCookSegmentMap, TCookGame::kKeyReading, CookLayout};
  const TEngineArt rhythm{kRhythmSegmentMap, TRhythmClock::kKeyReading, RhythmLayout};
  return {
      {Look("EG26_Egg", "Egg", "EGG BASKET", "SModelOV11", "2026", "", 0xC4302A, 0x741410,
            0xF2C14E, 0xC9D3B8, 0),
       egg},
      {Look("FR27_Fire", "Fire", "FIRE ESCAPE", "SModelOV12", "2026", "", 0xE0A420, 0x8A5608,
            0xA8201A, 0xD0D8BE, 0),
       fire},
      {Look("OC22_Octopus", "Octopus", "OCTOPUS REEF", "SModelOV13", "2026", "", 0x1F8A86,
            0x0C4644, 0xF2E6C4, 0xC4D6CA, 0),
       octopus},
      {Look("IM50_SpaceFlight", "SpaceFlight", "METEOR CATCH", "SModelOV14", "2026", "SNameEgg",
            0x2C3E90, 0x101A46, 0xE4E6F2, 0xC4CAD6, 2),
       egg},
      {Look("IM50_MerryArithmetics", "Arithmetics", "BIGGEST NUMBER", "SModelOV15", "2026",
            "", 0x3A8E44, 0x16461C, 0xFFF2B0, 0xCAD4BC, 0),
       arithmetics},
      {Look("IM23_Autoslalom", "Autoslalom", "SLALOM DRIVE", "SModelOV16", "2026", "", 0xD6D6CE,
            0x86867E, 0xC8261E, 0xC8D2C0, 0),
       autoslalom},
      {Look("IM04_MerryCook", "Cook", "FLIPPING CHEF", "SModelOV17", "2026", "", 0xEEE2C4, 0x9C8C66,
            0xB23A1C, 0xCCD4BA, 0),
       cook},
      {Look("IM03_MysteriesOfTheOcean", "Ocean", "SUNKEN PEARLS", "SModelOV18", "2026",
            "SNameOctopus", 0x1C3C6E, 0x0A1834, 0x84D4E4, 0xBED0D4, 1),
       octopus},
      {Look("IM02_JustYouWait", "HenHouse", "HEN HOUSE", "SModelOV19", "2026", "SNameEgg",
            0x8C5A2C, 0x44260C, 0xF4E2AC, 0xCED6BC, 1),
       egg},
      {Look("CE01_Rhythm", "Rhythm", "CHIME CLOCK", "SModelOV20", "2026", "", 0x2C2C32,
            0x0E0E12, 0xCACAD4, 0xC2CCBE, 0),
       rhythm},
  };
}

int32_t ModuleSegmentCount(const std::string& moduleName) {
  // Widens byte by byte, which is right for plain ASCII names such as those in the table above.
  const std::u16string name(moduleName.begin(), moduleName.end());
  TGameModuleProcs procs;
  if (!FindGameModule(name, procs) || procs.Create == nullptr || procs.Step == nullptr) {
    return -1;
  }
  // The engine writes 0 or 1 into every byte it hands out.
  std::array<uint8_t, kMaxEngineSegments> bytes;
  // The engine cannot write this value, so the first byte still holding it marks the end of Step's
  // output: after 0, 1, 0 the fourth byte is 0xAA and the count is 3. A completely filled buffer
  // gives kMaxEngineSegments.
  bytes.fill(0xAA);
  SoundNumber sound = kNoSound;
  procs.Create();
  procs.Step(0, static_cast<int32_t>(bytes.size()), bytes.data(), sound);
  // Destroy is optional, unlike Create and Step, whose absence gives -1.
  if (procs.Destroy != nullptr) {
    procs.Destroy();
  }
  int32_t count = 0;
  while (count < static_cast<int32_t>(bytes.size()) && bytes[count] != 0xAA) {
    ++count;
  }
  return count;
}
