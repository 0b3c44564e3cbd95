// The coverage counters of the whole fuzz target, which a forked child
// hands back to its parent.
#pragma once

#include <cstdint>
#include <span>

// Empty when the target has none.
std::span<uint8_t> CoverageCounters();
