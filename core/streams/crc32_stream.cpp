// Pass-through and CRC-32 streams.
#include "core/streams/crc32_stream.h"

#include "core/streams/crc32.h"

// Forwards each call to the inner stream if there is one, and the checksumming stream adds the
// bytes that passed to Crc. The register follows the order of calls, not positions: seeking leaves
// it alone, and bytes read twice are counted twice.
int32_t TPassThroughStream::Read(void* buffer, int32_t count) {
  if (inner_ == nullptr || count <= 0) return 0;
  return inner_->Read(buffer, count);
}

int32_t TPassThroughStream::Write(const void* buffer, int32_t count) {
  if (inner_ == nullptr || count <= 0) return 0;
  return inner_->Write(buffer, count);
}

bool TPassThroughStream::Seek(int64_t offset, uint8_t origin) {
  return inner_ != nullptr && inner_->Seek(offset, origin);
}

bool TPassThroughStream::GetPosition(int64_t& position) {
  return inner_ != nullptr && inner_->GetPosition(position);
}

bool TPassThroughStream::SetPosition(int64_t position) {
  return inner_ != nullptr && inner_->SetPosition(position);
}

bool TPassThroughStream::GetSize(int64_t& size) { return inner_ != nullptr && inner_->GetSize(size); }

bool TPassThroughStream::SetSize(int64_t size) { return inner_ != nullptr && inner_->SetSize(size); }

int32_t TCrc32Stream::Read(void* buffer, int32_t count) {
  const int32_t n = TPassThroughStream::Read(buffer, count);
  // Uses n, not count: if 4096 bytes are asked for and 100 arrive, the rest of the buffer must
  // stay out of the checksum.
  if (n > 0) Crc = Crc32Update(Crc, buffer, n);
  return n;
}

int32_t TCrc32Stream::Write(const void* buffer, int32_t count) {
  if (count <= 0) return 0;
  const int32_t n = inner_ == nullptr ? count : inner_->Write(buffer, count);
  if (n > 0) Crc = Crc32Update(Crc, buffer, n);
  return n;
}
