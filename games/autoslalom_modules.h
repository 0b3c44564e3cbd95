// The autoslalom module and its automatic player's variables.
#pragma once

#include "games/autoslalom_engine.h"
#include "games/game_module.h"

extern const TGameModuleProcs IM23_Autoslalom_Procs;

// Zero at program start and kept between games and sessions.
extern TAutoplayMemory AutoslalomAutoplayMemory;
