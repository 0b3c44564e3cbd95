// The abstract stream every byte of the program passes through. Failure is
// reported by results (false, a short count, -1), never by an exception.
#pragma once

#include <cstdint>

// Seek origins.
inline constexpr uint8_t kSeekFromStart = 0;
inline constexpr uint8_t kSeekFromCurrent = 1;
inline constexpr uint8_t kSeekFromEnd = 2;

class TBaseStream {
 public:
  TBaseStream() = default;
  virtual ~TBaseStream() = default;
  TBaseStream(const TBaseStream&) = delete;
  TBaseStream& operator=(const TBaseStream&) = delete;

  // Bytes read; 0 on failure or at the end.
  virtual int32_t Read(void* buffer, int32_t count) = 0;
  // Bytes written; 0 on failure.
  virtual int32_t Write(const void* buffer, int32_t count) = 0;
  virtual bool Seek(int64_t offset, uint8_t origin) = 0;
  virtual bool GetPosition(int64_t& position) = 0;
  virtual bool SetPosition(int64_t position) = 0;
  virtual bool GetSize(int64_t& size) = 0;
  virtual bool SetSize(int64_t size) = 0;
  // True when the position or size cannot be had, or position >= size.
  virtual bool Eof();
  virtual bool WriteByte(uint8_t value);
  // The byte 0..255, or -1 when nothing could be read.
  virtual int32_t ReadByte();
};
