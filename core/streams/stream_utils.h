// Free helpers shared by every stream user: exact transfers, queries that
// cannot fail, copying between streams, guarded allocation and byte helpers.
// None of them throws.
#pragma once

#include <cstdint>
#include <memory>
#include <type_traits>

#include "core/streams/base_stream.h"

// True when count is 0 (the stream is not called) or Read returns all of it.
// A negative count reads nothing and is False.
bool ReadExact(TBaseStream& stream, void* buffer, int32_t count);
// True when count is 0 (the stream is not called) or Write takes all of it.
// A negative count writes nothing and is False.
bool WriteExact(TBaseStream& stream, const void* buffer, int32_t count);

// The position or size, 0 when the query fails.
int64_t StreamPosition(TBaseStream& stream);
int64_t StreamSize(TBaseStream& stream);

// Copies count bytes from source's current position to dest; count 0 copies
// the whole source from its start. False when the source runs short (what
// was read is still written), a write fails, or count is negative.
bool CopyStreamData(TBaseStream& dest, TBaseStream& source, int64_t count);

// True when the position or the size cannot be had, or position >= size.
bool StreamEOF(TBaseStream& stream);
// One byte through Read: 0..255, or -1.
int32_t ReadByteByRead(TBaseStream& stream);

// Guarded allocation: failure is a result, never an exception. A size of 0
// gives a null block and succeeds; a negative size fails.
bool TryGetMem(void*& p, int32_t size);
// Keeps the contents; on failure p is unchanged. Size 0 releases the block.
bool TryReallocMem(void*& p, int32_t size);
// TryGetMem, then the whole block zeroed.
bool TryAllocMem(void*& p, int32_t size);
// Releases a block of the three above; null is allowed.
void FreeBuffer(void* p);

template <typename T>
  requires(!std::is_void_v<T>)
bool TryGetMem(T*& p, int32_t size) {
  void* raw = nullptr;
  const bool ok = TryGetMem(raw, size);
  p = static_cast<T*>(raw);
  return ok;
}

template <typename T>
  requires(!std::is_void_v<T>)
bool TryReallocMem(T*& p, int32_t size) {
  void* raw = p;
  const bool ok = TryReallocMem(raw, size);
  p = static_cast<T*>(raw);
  return ok;
}

template <typename T>
  requires(!std::is_void_v<T>)
bool TryAllocMem(T*& p, int32_t size) {
  void* raw = nullptr;
  const bool ok = TryAllocMem(raw, size);
  p = static_cast<T*>(raw);
  return ok;
}

// Owns a block from the guarded allocators.
struct TBufferDeleter {
  void operator()(void* p) const { FreeBuffer(p); }
};
using TBufferPtr = std::unique_ptr<uint8_t, TBufferDeleter>;

// Sets count bytes to 0; count <= 0 does nothing.
void ZeroFill(void* buffer, int32_t count);
// Copies count bytes; the ranges may overlap. count <= 0 does nothing.
void CopyBytes(void* dest, const void* source, int32_t count);
// The smaller; a when equal.
int64_t Int64Min(int64_t a, int64_t b);

// The position a Seek by offset from origin (0 start, 1 position, 2 size)
// reaches; false for another origin or when the sum overflows.
bool SeekTarget(int64_t offset, uint8_t origin, int64_t position, int64_t size, int64_t& target);
