// The module registry: the ten module names in their search order. An
// engine binds its modules by including its module header and naming its
// procs in the rows below; a row without procs finds nothing.
#include <array>
#include <string_view>

#include "games/arithmetics_modules.h"
#include "games/autoslalom_modules.h"
#include "games/cook_modules.h"
#include "games/egg_modules.h"
#include "games/fire_modules.h"
#include "games/game_module.h"
#include "games/octopus_modules.h"
#include "games/rhythm_modules.h"

namespace {

struct TModuleRow {
  std::u16string_view Name;
  const TGameModuleProcs* Procs;
};

const std::array<TModuleRow, 10> kModuleRows = {{
    {u"EG26_Egg", &EG26_Egg_Procs},
    {u"FR27_Fire", &FR27_Fire_Procs},
    {u"OC22_Octopus", &OC22_Octopus_Procs},
    {u"IM50_SpaceFlight", &IM50_SpaceFlight_Procs},
    {u"IM50_MerryArithmetics", &IM50_MerryArithmetics_Procs},
    {u"IM23_Autoslalom", &IM23_Autoslalom_Procs},
    {u"IM04_MerryCook", &IM04_MerryCook_Procs},
    {u"IM03_MysteriesOfTheOcean", &IM03_MysteriesOfTheOcean_Procs},
    {u"IM02_JustYouWait", &IM02_JustYouWait_Procs},
    {u"CE01_Rhythm", &CE01_Rhythm_Procs},
}};

}  // namespace

bool FindGameModule(std::u16string_view name, TGameModuleProcs& procs) {
  procs = TGameModuleProcs{};
  for (const TModuleRow& row : kModuleRows) {
    if (row.Name == name) {
      if (row.Procs == nullptr) {
        return false;
      }
      procs = *row.Procs;
      return true;
    }
  }
  return false;
}
