// The cook module and its automatic player's variables.
#pragma once

#include "games/autoplay_memory.h"
#include "games/game_module.h"

extern const TGameModuleProcs IM04_MerryCook_Procs;

// Zero at program start and kept between games and sessions.
extern TAutoplayMemory CookAutoplayMemory;
