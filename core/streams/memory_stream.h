// A growable stream held in memory. Pack entries are unpacked into it and
// parsed in place through Data() and Size().
#pragma once

#include <cstdint>

#include "core/streams/base_stream.h"

class TMemoryDataStream : public TBaseStream {
 public:
  // The largest capacity: the last multiple of the growth step below 2^31.
  static constexpr int32_t kMaxCapacity = 0x7FFFE000;
  // Capacity is always a multiple of this many bytes.
  static constexpr int32_t kGrowthStep = 8192;

  // The capacity a write that needs `needed` bytes grows a stream of
  // `capacity` bytes to: at least half again, so that a stream written in
  // small pieces is copied a bounded number of times, and never beyond
  // kMaxCapacity. A need beyond kMaxCapacity comes back unchanged.
  static int64_t GrownCapacity(int32_t capacity, int64_t needed);

  TMemoryDataStream() = default;
  ~TMemoryDataStream() override;

  int32_t Read(void* buffer, int32_t count) override;
  int32_t Write(const void* buffer, int32_t count) override;
  bool Seek(int64_t offset, uint8_t origin) override;
  bool GetPosition(int64_t& position) override;
  bool SetPosition(int64_t position) override;
  bool GetSize(int64_t& size) override;
  // Fails for a negative size or one beyond kMaxCapacity; 0 frees the memory.
  bool SetSize(int64_t size) override;
  bool WriteByte(uint8_t value) override;
  int32_t ReadByte() override;

  // Frees the memory; the stream is then empty at position 0.
  void Clear();

  uint8_t* Data() { return data_; }
  const uint8_t* Data() const { return data_; }
  int32_t Size() const { return size_; }
  int32_t Capacity() const { return capacity_; }
  int64_t Position() const { return position_; }

 private:
  bool SetCapacity(int64_t capacity);
  // Makes room for and zero-fills the bytes between the current size and end.
  bool GrowTo(int64_t end);

  uint8_t* data_ = nullptr;
  int64_t position_ = 0;
  int32_t size_ = 0;
  int32_t capacity_ = 0;
};
