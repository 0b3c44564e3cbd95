// Free stream helpers and the guarded allocators.
#include "core/streams/stream_utils.h"

#include <cstdlib>
#include <cstring>

bool ReadExact(TBaseStream& stream, void* buffer, int32_t count) {
  if (count == 0) return true;
  if (count < 0) return false;
  return stream.Read(buffer, count) == count;
}

bool WriteExact(TBaseStream& stream, const void* buffer, int32_t count) {
  if (count == 0) return true;
  if (count < 0) return false;
  return stream.Write(buffer, count) == count;
}

int64_t StreamPosition(TBaseStream& stream) {
  int64_t position = 0;
  return stream.GetPosition(position) ? position : 0;
}

int64_t StreamSize(TBaseStream& stream) {
  int64_t size = 0;
  return stream.GetSize(size) ? size : 0;
}

bool CopyStreamData(TBaseStream& dest, TBaseStream& source, int64_t count) {
  if (count < 0) return false;
  if (count == 0) {
    // GetSize overwrites count, so the loop below serves a whole-source copy too. A source that
    // cannot seek or tell its size fails here, before anything is written.
    if (!source.SetPosition(0) || !source.GetSize(count)) return false;
    if (count == 0) return true;
    if (count < 0) return false;
  }
  constexpr int64_t kMaxChunk = 65536;
  // At most 65536, so the cast loses nothing, and a small copy allocates only its own size. A
  // count of 150000 is read as 65536, 65536 and 18928.
  const int32_t chunk = static_cast<int32_t>(Int64Min(count, kMaxChunk));
  uint8_t* raw = nullptr;
  if (!TryAllocMem(raw, chunk)) return false;
  const TBufferPtr buffer(raw);
  while (count > 0) {
    const int32_t n = static_cast<int32_t>(Int64Min(chunk, count));
    const int32_t r = source.Read(buffer.get(), n);
    // The write comes before the check for a short read, so a partial chunk still reaches dest. At
    // the end of the source r is 0, which WriteExact accepts, and r != n then ends the copy.
    if (r < 0 || !WriteExact(dest, buffer.get(), r)) return false;
    if (r != n) return false;
    count -= n;
  }
  return true;
}

bool StreamEOF(TBaseStream& stream) {
  int64_t position = 0;
  int64_t size = 0;
  if (!stream.GetPosition(position) || !stream.GetSize(size)) return true;
  return position >= size;
}

int32_t ReadByteByRead(TBaseStream& stream) {
  uint8_t value = 0;
  return stream.Read(&value, 1) == 1 ? value : -1;
}

bool TryGetMem(void*& p, int32_t size) {
  p = nullptr;
  if (size < 0) return false;
  if (size == 0) return true;
  p = std::malloc(static_cast<size_t>(size));
  return p != nullptr;
}

bool TryReallocMem(void*& p, int32_t size) {
  if (size < 0) return false;
  if (size == 0) {
    // realloc(p, 0) is not portable; release explicitly.
    std::free(p);
    p = nullptr;
    return true;
  }
  // realloc leaves the old block allocated when it fails, so its result is kept apart; assigning
  // it straight to p would lose that block.
  void* grown = std::realloc(p, static_cast<size_t>(size));
  if (grown == nullptr) return false;
  p = grown;
  return true;
}

bool TryAllocMem(void*& p, int32_t size) {
  if (!TryGetMem(p, size)) return false;
  ZeroFill(p, size);
  return true;
}

void FreeBuffer(void* p) { std::free(p); }

void ZeroFill(void* buffer, int32_t count) {
  if (count > 0) std::memset(buffer, 0, static_cast<size_t>(count));
}

void CopyBytes(void* dest, const void* source, int32_t count) {
  if (count > 0) std::memmove(dest, source, static_cast<size_t>(count));
}

int64_t Int64Min(int64_t a, int64_t b) { return b < a ? b : a; }

bool SeekTarget(int64_t offset, uint8_t origin, int64_t position, int64_t size, int64_t& target) {
  int64_t base = 0;
  switch (origin) {
    case kSeekFromStart: base = 0; break;
    case kSeekFromCurrent: base = position; break;
    case kSeekFromEnd: base = size; break;
    default: return false;
  }
  // A negative sum still counts as success, so callers check the range: offset -5 from the start
  // gives -5. On overflow target holds the wrapped value and must not be used.
  return !__builtin_add_overflow(base, offset, &target);
}
