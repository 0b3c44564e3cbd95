// Asks the kernel's fair scheduler to hand the calling thread short time
// slices. Its share of the processor stays what it was; on a busy machine
// a thread with a short slice is run sooner when it wakes, so that the
// event loop's ticks come on time where other work fills every core.
#pragma once

#include <cstdint>

namespace platform {

// Keeps the thread's policy and nice value; a thread that runs under
// another class than the fair one (real time, deadline) is left alone.
// Kernels without slices of their own ignore the request. False when the
// kernel refused it or the thread was left alone.
bool RequestShortTimeSlices(uint64_t sliceNs);

}  // namespace platform
