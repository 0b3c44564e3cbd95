// The two variables an automatic player keeps between its calls.
#pragma once

#include <cstdint>

#include "games/game_types.h"

// Zero at program start; kept from one game and one session to the next.
struct TAutoplayMemory {
  int32_t AutoplayCountdown = 0;
  TGameKeys AutoplayKeys = 0;
};
