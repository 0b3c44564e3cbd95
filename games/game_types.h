// What a game step reads and writes: the button mask, the segment states and
// the sound number.
#pragma once

#include <cstdint>
#include <vector>

// One bit per device button.
using TGameKeys = uint32_t;

inline constexpr TGameKeys kKeyGameA = 1u << 0;
inline constexpr TGameKeys kKeyGameB = 1u << 1;
inline constexpr TGameKeys kKeyTime = 1u << 2;
inline constexpr TGameKeys kKeyAlarm = 1u << 3;
inline constexpr TGameKeys kKeyReset = 1u << 4;
inline constexpr TGameKeys kKeyLeft = 1u << 5;
inline constexpr TGameKeys kKeyRight = 1u << 6;
inline constexpr TGameKeys kKeyUpLeft = 1u << 9;
inline constexpr TGameKeys kKeyUpRight = 1u << 10;
inline constexpr TGameKeys kKeyDownLeft = 1u << 11;
inline constexpr TGameKeys kKeyDownRight = 1u << 12;

// One byte per LCD segment, 0 off and 1 on, indexed like the segment records
// of the game description.
using SegmentStates = std::vector<uint8_t>;

// The sound code a step reports; meanings per engine.
using SoundNumber = int32_t;
inline constexpr SoundNumber kNoSound = -1;
