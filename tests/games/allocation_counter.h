// Counts the heap allocations made through operator new while a
// TAllocationCounter is alive; the game tests use it to show that a step
// allocates nothing.
#pragma once

#include <cstdint>

class TAllocationCounter {
 public:
  TAllocationCounter();
  ~TAllocationCounter();
  TAllocationCounter(const TAllocationCounter&) = delete;
  TAllocationCounter& operator=(const TAllocationCounter&) = delete;

  int64_t Count() const;
};
