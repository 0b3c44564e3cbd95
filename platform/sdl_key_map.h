// SDL's key values to our key codes.
#pragma once

#include <cstdint>

#include "platform/keys.h"

namespace platform {

// The key code of a key SDL reports by its key symbol and scan code; 0 for a
// key we have no code for. Letters, digits and punctuation follow the
// layout's symbol; where the layout gives a symbol outside ASCII, the key's
// position (its scan code) names it, so every key of the main block can be
// bound on any layout.
TKeyCode KeyCodeFromSdl(int32_t sdlKeycode, int32_t sdlScancode);

}  // namespace platform
