// Pass-through streams, and the one that checksums what passes through.
#pragma once

#include <cstdint>

#include "core/streams/base_stream.h"

// Forwards positioning and size calls to a stream it does not own. Without
// an inner stream every call fails.
class TPassThroughStream : public TBaseStream {
 public:
  explicit TPassThroughStream(TBaseStream* inner) : inner_(inner) {}

  int32_t Read(void* buffer, int32_t count) override;
  int32_t Write(const void* buffer, int32_t count) override;
  bool Seek(int64_t offset, uint8_t origin) override;
  bool GetPosition(int64_t& position) override;
  bool SetPosition(int64_t position) override;
  bool GetSize(int64_t& size) override;
  bool SetSize(int64_t size) override;

  TBaseStream* Inner() const { return inner_; }

 protected:
  TBaseStream* inner_;
};

// Updates Crc over every byte read or written. Without an inner stream it
// is a checksum sink: writes are reported complete and only checksummed,
// everything else fails.
class TCrc32Stream : public TPassThroughStream {
 public:
  explicit TCrc32Stream(TBaseStream* inner) : TPassThroughStream(inner) {}

  int32_t Read(void* buffer, int32_t count) override;
  int32_t Write(const void* buffer, int32_t count) override;

  // The running register; the user sets the start value (0xFFFFFFFF for
  // the zip CRC) and complements the end value.
  uint32_t Crc = 0;
};
