// A thread's time slice through sched_setattr, which the C library does
// not wrap on every system.
#include "platform/short_time_slices.h"

#include <sched.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace platform {

namespace {

// The kernel's first layout of the attributes, which every kernel since
// the call came accepts.
struct TSchedulingAttributes {
  uint32_t size = sizeof(TSchedulingAttributes);
  uint32_t policy = 0;
  uint64_t flags = 0;
  int32_t nice = 0;
  uint32_t priority = 0;
  // For the fair policies, the slice wanted; 0 for the default.
  uint64_t runtime = 0;
  uint64_t deadline = 0;
  uint64_t period = 0;
};
static_assert(sizeof(TSchedulingAttributes) == 48);

constexpr uint64_t kResetOnFork = 0x01;

}  // namespace

bool RequestShortTimeSlices(uint64_t sliceNs) {
  TSchedulingAttributes attributes;
  if (syscall(SYS_sched_getattr, 0, &attributes, sizeof attributes, 0) != 0) return false;
  if (attributes.policy != SCHED_OTHER && attributes.policy != SCHED_BATCH &&
      attributes.policy != SCHED_IDLE)
    return false;
  // Setting the attributes sets the nice value too: the one read is kept.
  attributes.size = sizeof attributes;
  attributes.flags &= kResetOnFork;
  attributes.runtime = sliceNs;
  attributes.deadline = 0;
  attributes.period = 0;
  return syscall(SYS_sched_setattr, 0, &attributes, 0) == 0;
}

}  // namespace platform
