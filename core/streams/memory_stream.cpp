// Memory stream: capacity in multiples of 8192 bytes that writes grow by
// half again, bytes that growth exposes read as zeros, positions are 64-bit
// and any position may be set.
#include "core/streams/memory_stream.h"

#include <algorithm>

#include "core/streams/stream_utils.h"

// Keeps the whole stream in one block, of which the first size_ bytes are content and the rest up
// to capacity_ is spare. Writes go through GrowTo, which enlarges the block by way of
// GrownCapacity and SetCapacity and zeroes the newly exposed bytes. Growth can move the block, so
// a pointer from Data() holds only until the capacity next changes or the memory is freed.
TMemoryDataStream::~TMemoryDataStream() { Clear(); }

void TMemoryDataStream::Clear() {
  FreeBuffer(data_);
  data_ = nullptr;
  position_ = 0;
  size_ = 0;
  capacity_ = 0;
}

bool TMemoryDataStream::SetCapacity(int64_t capacity) {
  if (capacity < 0 || capacity > kMaxCapacity) return false;
  // Rounds up to a multiple of the step: 8192 stays 8192, 8193 becomes 16384. The maximum is
  // itself a multiple, so the result still fits in 32 bits.
  if (capacity > 0) capacity = (capacity + (kGrowthStep - 1)) & ~static_cast<int64_t>(kGrowthStep - 1);
  const auto rounded = static_cast<int32_t>(capacity);
  if (rounded == capacity_) return true;
  if (rounded == 0) {
    FreeBuffer(data_);
    data_ = nullptr;
    size_ = 0;
    capacity_ = 0;
    return true;
  }
  if (capacity_ == 0) {
    if (!TryGetMem(data_, rounded)) return false;
  } else {
    if (!TryReallocMem(data_, rounded)) return false;
    // Shrinking cuts off content, so size_ must not reach past the smaller block.
    if (size_ > rounded) size_ = rounded;
  }
  capacity_ = rounded;
  return true;
}

int64_t TMemoryDataStream::GrownCapacity(int32_t capacity, int64_t needed) {
  if (needed > kMaxCapacity) return needed;
  // For capacity 8192 and need 8193, half again is 12288, which rounds up to 16384.
  const int64_t grown =
      std::min<int64_t>(std::max<int64_t>(needed, int64_t{capacity} + capacity / 2), kMaxCapacity);
  return (grown + (kGrowthStep - 1)) & ~int64_t{kGrowthStep - 1};
}

bool TMemoryDataStream::GrowTo(int64_t end) {
  if (end <= size_) return true;
  // Should memory not stretch to half again, the exact need may still fit.
  if (end > capacity_ && !SetCapacity(GrownCapacity(capacity_, end)) && !SetCapacity(end)) {
    return false;
  }
  ZeroFill(data_ + size_, static_cast<int32_t>(end - size_));
  size_ = static_cast<int32_t>(end);
  return true;
}

int32_t TMemoryDataStream::Read(void* buffer, int32_t count) {
  if (count <= 0 || position_ < 0 || position_ >= size_) return 0;
  const auto n = static_cast<int32_t>(Int64Min(count, size_ - position_));
  CopyBytes(buffer, data_ + position_, n);
  position_ += n;
  return n;
}

int32_t TMemoryDataStream::Write(const void* buffer, int32_t count) {
  if (count == 1) return WriteByte(*static_cast<const uint8_t*>(buffer)) ? 1 : 0;
  if (count <= 0 || position_ < 0) return 0;
  int64_t end = 0;
  if (__builtin_add_overflow(position_, count, &end) || end > kMaxCapacity) return 0;
  // The gap before position_ is zeroed by GrowTo and then overwritten.
  if (!GrowTo(end)) return 0;
  // The address is computed after GrowTo, which may have replaced data_.
  CopyBytes(data_ + position_, buffer, count);
  position_ = end;
  return count;
}

bool TMemoryDataStream::WriteByte(uint8_t value) {
  // The upper bound also keeps position_ + 1 from overflowing, as SetPosition accepts any value.
  if (position_ < 0 || position_ >= kMaxCapacity) return false;
  if (!GrowTo(position_ + 1)) return false;
  data_[position_] = value;
  position_ += 1;
  return true;
}

int32_t TMemoryDataStream::ReadByte() {
  if (position_ < 0 || position_ >= size_) return -1;
  return data_[position_++];
}

bool TMemoryDataStream::Seek(int64_t offset, uint8_t origin) {
  int64_t target = 0;
  if (!SeekTarget(offset, origin, position_, size_, target)) return false;
  position_ = target;
  return true;
}

bool TMemoryDataStream::GetPosition(int64_t& position) {
  position = position_;
  return true;
}

bool TMemoryDataStream::SetPosition(int64_t position) {
  position_ = position;
  return true;
}

bool TMemoryDataStream::GetSize(int64_t& size) {
  size = size_;
  return true;
}

bool TMemoryDataStream::SetSize(int64_t size) {
  if (size < 0 || size > kMaxCapacity || !SetCapacity(size)) return false;
  const auto newSize = static_cast<int32_t>(size);
  // Spare bytes may hold old content: after a cut from 500 to 100 bytes, growing again must not
  // bring it back.
  if (newSize > size_) ZeroFill(data_ + size_, newSize - size_);
  size_ = newSize;
  if (position_ > size) position_ = size;
  return true;
}
