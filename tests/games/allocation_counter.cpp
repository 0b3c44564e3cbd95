// Replaces the program's operator new with one that can count.
#include "tests/games/allocation_counter.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

// A count and not a flag, so that counting goes on until the last live TAllocationCounter is gone.
std::atomic<int32_t> counting{0};
std::atomic<int64_t> allocations{0};

void* Allocate(std::size_t size) {
  if (counting.load(std::memory_order_relaxed) > 0) {
    // Counted before malloc, so a request that then fails is included. Relaxed order is enough for
    // a bare tally that guards no other data.
    allocations.fetch_add(1, std::memory_order_relaxed);
  }
  // malloc(0) may return null, which would look like exhausted memory here, while operator new
  // must give a real pointer for size 0.
  void* memory = std::malloc(size == 0 ? 1 : size);
  if (memory == nullptr) {
    throw std::bad_alloc();
  }
  return memory;
}

}  // namespace

void* operator new(std::size_t size) {
  return Allocate(size);
}
void* operator new[](std::size_t size) {
  return Allocate(size);
}
// The nothrow forms are replaced too, so that every form of delete meets
// memory from the same allocator.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  try {
    return Allocate(size);
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
  try {
    return Allocate(size);
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}
void operator delete(void* memory, const std::nothrow_t&) noexcept {
  std::free(memory);
}
void operator delete[](void* memory, const std::nothrow_t&) noexcept {
  std::free(memory);
}
void operator delete(void* memory) noexcept {
  std::free(memory);
}
void operator delete[](void* memory) noexcept {
  std::free(memory);
}
void operator delete(void* memory, std::size_t) noexcept {
  std::free(memory);
}
void operator delete[](void* memory, std::size_t) noexcept {
  std::free(memory);
}

TAllocationCounter::TAllocationCounter() {
  // The tally is shared, so a second counter made while one is alive sets the first one's count
  // back to 0 too.
  allocations.store(0);
  counting.fetch_add(1);
}

TAllocationCounter::~TAllocationCounter() {
  counting.fetch_sub(1);
}

int64_t TAllocationCounter::Count() const {
  // The value stays readable while counting goes on; reading it allocates nothing itself.
  return allocations.load();
}
