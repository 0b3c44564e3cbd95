// Buffered reading: a window of at most BufferSize bytes of the inner
// stream, refilled at the position when a read falls outside it.
#include "core/streams/buffered_stream.h"

#include "core/streams/file_stream.h"

// Serves small reads from one window of the inner stream, while position_ and size_ are tracked
// here. Read and ReadByte look in the window first; on a miss Refill loads a new one starting at
// position_, and ReadDirect bypasses it. Seeking changes position_ alone, so the code that touches
// the inner stream sets its position first. Write and SetSize drop the window, since its bytes may
// no longer match.
TBufferedStreamBase::TBufferedStreamBase(TBaseStream& inner, int32_t bufferSize)
    : inner_(inner), bufferSize_(bufferSize > 0 ? bufferSize : 0), size_(StreamSize(inner)) {
  uint8_t* raw = nullptr;
  if (bufferSize_ > 0 && TryAllocMem(raw, bufferSize_)) buffer_.reset(raw);
}

TBufferedStreamBase::TBufferedStreamBase(std::unique_ptr<TBaseStream> inner, int32_t bufferSize)
    : TBufferedStreamBase(*inner, bufferSize) {
  // The delegated constructor has already bound inner_ to the object; moving the pointer changes
  // its owner, not its address, so the reference stays valid.
  ownedInner_ = std::move(inner);
}

TBufferedStreamBase::TRefill TBufferedStreamBase::Refill() {
  bufferStart_ = position_;
  const int64_t wanted = Int64Min(bufferSize_, size_ - position_);
  // bufferStart_ has already moved, so a count left over from the old window would pass off its
  // bytes as those at the new position if the fill fails.
  bufferValid_ = 0;
  if (!inner_.SetPosition(bufferStart_)) return TRefill::kSeekFailed;
  if (wanted <= 0) return TRefill::kEmpty;
  const auto n = static_cast<int32_t>(wanted);
  // A short fill counts as no window at all. Read then falls back to ReadDirect, which sets the
  // inner position again because this attempt may have moved it.
  if (inner_.Read(buffer_.get(), n) != n) return TRefill::kEmpty;
  bufferValid_ = n;
  return TRefill::kFilled;
}

int32_t TBufferedStreamBase::ReadDirect(void* buffer, int32_t count) {
  if (!inner_.SetPosition(position_)) return 0;
  const int32_t n = inner_.Read(buffer, count);
  if (n <= 0) return 0;
  int64_t next = 0;
  if (__builtin_add_overflow(position_, n, &next)) return 0;
  position_ = next;
  return n;
}

int32_t TBufferedStreamBase::Read(void* buffer, int32_t count) {
  if (count <= 0 || position_ < 0) return 0;
  if (count == 1) {
    const int32_t value = ReadByte();
    if (value < 0) return 0;
    *static_cast<uint8_t*>(buffer) = static_cast<uint8_t>(value);
    return 1;
  }
  if (count > bufferSize_ || !buffer_) return ReadDirect(buffer, count);
  // At most two rounds: a refill at the position always covers the request.
  for (;;) {
    if (InBuffer(position_)) {
      const int64_t n = Int64Min(count, size_ - position_);
      if (n <= 0) return 0;
      // The window must hold the whole request. With a 4096-byte window at 0 and a size of 10000,
      // reading 200 bytes at 4000 ends at 4200, so the window is dropped and refilled from 4000 to
      // 8096.
      if (position_ + n <= bufferStart_ + bufferValid_) {
        CopyBytes(buffer, buffer_.get() + (position_ - bufferStart_), static_cast<int32_t>(n));
        position_ += n;
        return static_cast<int32_t>(n);
      }
      bufferValid_ = 0;
    }
    switch (Refill()) {
      case TRefill::kSeekFailed: return 0;
      case TRefill::kEmpty: return ReadDirect(buffer, count);
      case TRefill::kFilled: break;
    }
  }
}

int32_t TBufferedStreamBase::ReadByte() {
  if (InBuffer(position_)) return buffer_.get()[position_++ - bufferStart_];
  if (position_ < 0 || position_ >= size_) return -1;
  if (!buffer_) {
    uint8_t value = 0;
    return ReadDirect(&value, 1) == 1 ? value : -1;
  }
  if (Refill() != TRefill::kFilled) return -1;
  // The window now starts at the old position_, so the wanted byte is at index 0.
  position_ += 1;
  return buffer_.get()[0];
}

int32_t TBufferedStreamBase::Write(const void* buffer, int32_t count) {
  if (count <= 0 || !inner_.SetPosition(position_)) return 0;
  const int32_t n = inner_.Write(buffer, count);
  // Size and position are asked of the inner stream, not computed from count, so a short write
  // needs no case of its own.
  size_ = StreamSize(inner_);
  position_ = StreamPosition(inner_);
  bufferStart_ = 0;
  bufferValid_ = 0;
  return n;
}

bool TBufferedStreamBase::Seek(int64_t offset, uint8_t origin) {
  int64_t target = 0;
  if (!SeekTarget(offset, origin, position_, size_, target)) return false;
  position_ = target;
  return true;
}

bool TBufferedStreamBase::GetPosition(int64_t& position) {
  position = position_;
  return true;
}

bool TBufferedStreamBase::SetPosition(int64_t position) {
  position_ = position;
  return true;
}

bool TBufferedStreamBase::GetSize(int64_t& size) {
  size = size_;
  return true;
}

bool TBufferedStreamBase::SetSize(int64_t size) {
  const bool ok = inner_.SetSize(size);
  size_ = StreamSize(inner_);
  bufferStart_ = 0;
  bufferValid_ = 0;
  return ok;
}

// The cast holds because this constructor creates the inner stream itself. A missing buffer counts
// as failure here, though the base class could still read without one.
TBufferedStream::TBufferedStream(std::u16string_view fileName, uint8_t mode, uint8_t share,
                                 int32_t bufferSize, TFileKind kind)
    : TBufferedStreamBase(std::make_unique<TFileDataStream>(fileName, mode, share, kind),
                          bufferSize),
      failed_(static_cast<TFileDataStream&>(Inner()).Failed() || !HasBuffer()) {}
