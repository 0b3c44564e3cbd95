// Read buffering over another stream, for the many small reads of the zip
// reader. Positions are kept here; the inner stream is moved only when
// bytes are fetched or written.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "core/streams/base_stream.h"
#include "core/streams/file_stream.h"
#include "core/streams/stream_utils.h"

class TBufferedStreamBase : public TBaseStream {
 public:
  // Does not own inner. Without a buffer (bufferSize <= 0 or no memory)
  // every read goes straight to inner.
  TBufferedStreamBase(TBaseStream& inner, int32_t bufferSize);

  // Reads of one byte up to bufferSize bytes are served from the buffer,
  // larger ones go straight to the inner stream.
  int32_t Read(void* buffer, int32_t count) override;
  // Writes straight through and drops the buffer.
  int32_t Write(const void* buffer, int32_t count) override;
  // Moves only the position here; origins other than 0, 1, 2 and overflow fail.
  bool Seek(int64_t offset, uint8_t origin) override;
  bool GetPosition(int64_t& position) override;
  bool SetPosition(int64_t position) override;
  // The inner size as last seen.
  bool GetSize(int64_t& size) override;
  // Resizes the inner stream and drops the buffer.
  bool SetSize(int64_t size) override;
  int32_t ReadByte() override;

  bool HasBuffer() const { return buffer_ != nullptr; }

 protected:
  // Owned inner stream; construction of the derived class hands it over.
  TBufferedStreamBase(std::unique_ptr<TBaseStream> inner, int32_t bufferSize);
  TBaseStream& Inner() { return inner_; }

 private:
  enum class TRefill { kFilled, kSeekFailed, kEmpty };

  bool InBuffer(int64_t position) const {
    return bufferValid_ > 0 && position >= bufferStart_ && position - bufferStart_ < bufferValid_;
  }
  TRefill Refill();
  int32_t ReadDirect(void* buffer, int32_t count);

  std::unique_ptr<TBaseStream> ownedInner_;
  TBaseStream& inner_;
  int32_t bufferSize_;
  TBufferPtr buffer_;
  int64_t position_ = 0;
  int64_t size_ = 0;
  int64_t bufferStart_ = 0;
  int32_t bufferValid_ = 0;
};

// A buffered file: owns its file stream, which is closed with it.
class TBufferedStream : public TBufferedStreamBase {
 public:
  TBufferedStream(std::u16string_view fileName, uint8_t mode, uint8_t share, int32_t bufferSize,
                  TFileKind kind = TFileKind::kAny);

  // True when the file could not be opened or the buffer not allocated.
  bool Failed() const { return failed_; }

 private:
  bool failed_;
};
