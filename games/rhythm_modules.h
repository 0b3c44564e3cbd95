// The module of the rhythm clock.
#pragma once

#include "games/game_module.h"

extern const TGameModuleProcs CE01_Rhythm_Procs;
