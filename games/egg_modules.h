// The three modules of the egg engine.
#pragma once

#include "games/game_module.h"

extern const TGameModuleProcs EG26_Egg_Procs;
extern const TGameModuleProcs IM02_JustYouWait_Procs;
extern const TGameModuleProcs IM50_SpaceFlight_Procs;
