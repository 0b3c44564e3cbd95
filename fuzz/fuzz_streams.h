// Streams the decoder fuzz targets share: a source over the fuzzer's bytes
// that can serve short reads, and a sink that collects what is written.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

#include "core/streams/base_stream.h"

// Reads a byte range in memory, at most chunk bytes per call when chunk > 0,
// as a pipe would. It can say where it is but not move.
class TSpanSource final : public TBaseStream {
 public:
  TSpanSource(const uint8_t* data, int64_t size, int32_t chunk = 0)
      : data_(data), size_(size), chunk_(chunk) {}
  int32_t Read(void* buffer, int32_t count) override {
    int64_t n = std::min<int64_t>(count, size_ - position_);
    if (chunk_ > 0) n = std::min<int64_t>(n, chunk_);
    if (n <= 0) return 0;
    std::memcpy(buffer, data_ + position_, static_cast<size_t>(n));
    position_ += n;
    return static_cast<int32_t>(n);
  }
  int32_t Write(const void*, int32_t) override { return 0; }
  bool Seek(int64_t, uint8_t) override { return false; }
  bool GetPosition(int64_t& position) override {
    position = position_;
    return true;
  }
  bool SetPosition(int64_t) override { return false; }
  bool GetSize(int64_t& size) override {
    size = size_;
    return true;
  }
  bool SetSize(int64_t) override { return false; }
  int64_t Position() const { return position_; }

 private:
  const uint8_t* data_;
  int64_t size_;
  int32_t chunk_;
  int64_t position_ = 0;
};

// Collects every byte written; a write that would pass the cap takes
// nothing, so the decoder sees a failed write.
class TVectorSink final : public TBaseStream {
 public:
  explicit TVectorSink(size_t cap = std::numeric_limits<size_t>::max()) : cap_(cap) {}
  int32_t Read(void*, int32_t) override { return 0; }
  int32_t Write(const void* buffer, int32_t count) override {
    if (count <= 0 || static_cast<size_t>(count) > cap_ - Bytes.size()) return 0;
    const auto* bytes = static_cast<const uint8_t*>(buffer);
    Bytes.insert(Bytes.end(), bytes, bytes + count);
    return count;
  }
  bool Seek(int64_t, uint8_t) override { return false; }
  bool GetPosition(int64_t& position) override {
    position = static_cast<int64_t>(Bytes.size());
    return true;
  }
  bool SetPosition(int64_t) override { return false; }
  bool GetSize(int64_t& size) override {
    size = static_cast<int64_t>(Bytes.size());
    return true;
  }
  bool SetSize(int64_t) override { return false; }

  std::vector<uint8_t> Bytes;

 private:
  size_t cap_;
};
