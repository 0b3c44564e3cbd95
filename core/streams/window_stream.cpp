// Window stream: positions are relative to the window's start.
#include "core/streams/window_stream.h"

#include <algorithm>

#include "core/streams/stream_utils.h"

TWindowStream::TWindowStream(TBaseStream& inner, int64_t start, int64_t length)
    : inner_(inner), innerSize_(StreamSize(inner)) {
  // std::clamp needs its low bound no greater than its high one, so a negative size becomes 0
  // first. A failed size query also gives 0, hence an empty view.
  if (innerSize_ < 0) innerSize_ = 0;
  start_ = std::clamp<int64_t>(start, 0, innerSize_);
  length_ = std::clamp<int64_t>(length, 0, innerSize_);
  // Read does not seek, so the inner stream must be put at start_ here.
  SetPosition(0);
}

int32_t TWindowStream::Read(void* buffer, int32_t count) {
  if (count <= 0 || position_ < 0 || position_ >= length_) return 0;
  const auto n = static_cast<int32_t>(Int64Min(count, length_ - position_));
  const int32_t r = inner_.Read(buffer, n);
  if (r <= 0) return 0;
  position_ += r;
  return r;
}

int32_t TWindowStream::Write(const void* /*buffer*/, int32_t /*count*/) { return 0; }

bool TWindowStream::Seek(int64_t offset, uint8_t origin) {
  int64_t target = 0;
  // Offsets from the end count from length_: with a length of 50, -10 gives position 40.
  if (!SeekTarget(offset, origin, position_, length_, target)) return false;
  return SetPosition(target);
}

bool TWindowStream::GetPosition(int64_t& position) {
  position = position_;
  return true;
}

bool TWindowStream::SetPosition(int64_t position) {
  int64_t innerPosition = 0;
  // A position past length_ is accepted; Read then returns 0.
  if (position < 0 || __builtin_add_overflow(start_, position, &innerPosition)) return false;
  position_ = position;
  return inner_.SetPosition(innerPosition);
}

bool TWindowStream::GetSize(int64_t& size) {
  size = length_;
  return true;
}

bool TWindowStream::SetSize(int64_t /*size*/) { return false; }
