// The arithmetics module.
#pragma once

#include "games/game_module.h"

extern const TGameModuleProcs IM50_MerryArithmetics_Procs;
