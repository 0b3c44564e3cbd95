// The module of the fire engine.
#pragma once

#include "games/game_module.h"

extern const TGameModuleProcs FR27_Fire_Procs;
