// Decoding of bzip2 streams (zip method 12): a read-only stream over the
// compressed bytes, and the entry decoder the zip reader calls.
#pragma once

#include <cstdint>

#include "core/streams/base_stream.h"
#include "core/zip/bzip2_state.h"

// Hands out the decoded bytes of one bzip2 stream read forward from the
// source's current position. Decoding stops at the first end-of-stream
// marker; nothing after its CRC is consumed.
class TBZip2Stream : public TBaseStream {
 public:
  TBZip2Stream(TBaseStream& source, bool verify);
  ~TBZip2Stream() override = default;

  // Bytes produced; 0 at the end, after a failure, or when the header was bad.
  int32_t Read(void* buffer, int32_t count) override;
  int32_t Write(const void* buffer, int32_t count) override;
  bool Seek(int64_t offset, uint8_t origin) override;
  bool GetPosition(int64_t& position) override;
  bool SetPosition(int64_t position) override;
  bool GetSize(int64_t& size) override;
  bool SetSize(int64_t size) override;
  bool Eof() override;
  int32_t ReadByte() override;

  // True unless the stream was read to its end marker without any fault and,
  // when verifying, with the matching combined CRC.
  bool HasError() const;
  bool Failed() const { return failed_; }
  const TBZip2DecoderState& State() const { return state_; }

 private:
  TBZip2DecoderState state_;
  bool failed_ = false;
};

// Checks the four header bytes and prepares the state; false for a bad
// header or when the link array cannot be had.
bool BZip2Open(TBZip2DecoderState& state, TBaseStream& source, bool verify);
// Up to count decoded bytes; 0 at the end or after a failure.
int32_t BZip2Read(TBZip2DecoderState& state, void* buffer, int32_t count);

// Decodes a method-12 entry from source (at its first compressed byte) into
// dest, reading no more than compressedSize bytes. 0 ok; 1 when the output
// would pass uncompressedSize; 5 no work buffer or a failed write; 6 a bad
// header, damaged data, a failed read or a CRC mismatch.
uint8_t DecodeBZip2Entry(TBaseStream& source, TBaseStream& dest, bool verify,
                         int64_t compressedSize, int64_t uncompressedSize);

// The CRC-32 of the format, most significant bit first (polynomial 0x04C11DB7).
uint32_t Crc32MsbUpdate(uint32_t crc, uint8_t b);
// The same over a buffer; count <= 0 leaves crc unchanged.
uint32_t Crc32MsbUpdateBuffer(uint32_t crc, const void* buffer, int32_t count);
uint32_t RotateLeft32(uint32_t value, int32_t count);

// The randomisation table of old-style randomised blocks.
extern const uint16_t kBZip2RandomNumbers[512];
