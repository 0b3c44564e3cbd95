// A read-only view of the byte range [start, start + length) of another
// stream, which it does not own. The view relies on nobody else moving the
// inner stream between its own calls.
#pragma once

#include <cstdint>

#include "core/streams/base_stream.h"

class TWindowStream : public TBaseStream {
 public:
  // start and length are each clamped to 0..the inner size; the view then
  // sits at its own position 0.
  TWindowStream(TBaseStream& inner, int64_t start, int64_t length);

  // At most length - position bytes.
  int32_t Read(void* buffer, int32_t count) override;
  // Always 0: the view is read-only.
  int32_t Write(const void* buffer, int32_t count) override;
  // A target before the start of the view or an overflow fails, and the
  // position stays.
  bool Seek(int64_t offset, uint8_t origin) override;
  bool GetPosition(int64_t& position) override;
  bool SetPosition(int64_t position) override;
  // The length of the view.
  bool GetSize(int64_t& size) override;
  // Always false.
  bool SetSize(int64_t size) override;

  int64_t Start() const { return start_; }
  int64_t Length() const { return length_; }

 private:
  TBaseStream& inner_;
  int64_t position_ = 0;
  int64_t innerSize_ = 0;
  int64_t start_ = 0;
  int64_t length_ = 0;
};
