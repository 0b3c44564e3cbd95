// The two modules of the octopus engine.
#pragma once

#include "games/game_module.h"

extern const TGameModuleProcs OC22_Octopus_Procs;
extern const TGameModuleProcs IM03_MysteriesOfTheOcean_Procs;
