// Pieces the decoder benchmarks share: streams over memory and the walk
// that gathers system files for a corpus.
#pragma once

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "core/streams/base_stream.h"

namespace bench {

using TBytes = std::vector<uint8_t>;

// One corpus entry: what it is, its bytes and their compressed form.
struct TEntry {
  std::string kind;
  TBytes plain;
  TBytes packed;
};

// Reads from a byte range in memory.
class TSpanSource final : public TBaseStream {
 public:
  TSpanSource(const uint8_t* data, int64_t size) : data_(data), size_(size) {}
  int32_t Read(void* buffer, int32_t count) override {
    const int64_t n = std::min<int64_t>(count, size_ - position_);
    if (n <= 0) return 0;
    std::memcpy(buffer, data_ + position_, static_cast<size_t>(n));
    position_ += n;
    return static_cast<int32_t>(n);
  }
  int32_t Write(const void*, int32_t) override { return 0; }
  bool Seek(int64_t offset, uint8_t origin) override {
    const int64_t base = origin == kSeekFromStart ? 0 : origin == kSeekFromCurrent ? position_ : size_;
    return SetPosition(base + offset);
  }
  bool GetPosition(int64_t& position) override {
    position = position_;
    return true;
  }
  bool SetPosition(int64_t position) override {
    if (position < 0) return false;
    position_ = position;
    return true;
  }
  bool GetSize(int64_t& size) override {
    size = size_;
    return true;
  }
  bool SetSize(int64_t) override { return false; }

 private:
  const uint8_t* data_;
  int64_t size_;
  int64_t position_ = 0;
};

// Writes into a buffer of fixed size, as an unpack into memory would.
class TBufferSink final : public TBaseStream {
 public:
  explicit TBufferSink(TBytes& buffer) : buffer_(buffer) {}
  int32_t Read(void*, int32_t) override { return 0; }
  int32_t Write(const void* data, int32_t count) override {
    const int64_t n = std::min<int64_t>(count, static_cast<int64_t>(buffer_.size()) - position_);
    if (n <= 0) return 0;
    std::memcpy(buffer_.data() + position_, data, static_cast<size_t>(n));
    position_ += n;
    return static_cast<int32_t>(n);
  }
  bool Seek(int64_t, uint8_t) override { return false; }
  bool GetPosition(int64_t& position) override {
    position = position_;
    return true;
  }
  bool SetPosition(int64_t) override { return false; }
  bool GetSize(int64_t& size) override {
    size = position_;
    return true;
  }
  bool SetSize(int64_t) override { return false; }
  int64_t Written() const { return position_; }

 private:
  TBytes& buffer_;
  int64_t position_ = 0;
};

inline TBytes ReadFile(const std::filesystem::path& path, size_t maxSize) {
  std::ifstream file(path, std::ios::binary);
  TBytes bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  if (bytes.size() > maxSize) bytes.resize(maxSize);
  return bytes;
}

// Regular files below `dir` whose name passes `wanted`, in name order, so
// that every run reads the same corpus.
inline std::vector<std::filesystem::path> SystemFilePaths(const char* dir,
                                                          bool (*wanted)(const std::filesystem::path&)) {
  std::vector<std::filesystem::path> paths;
  std::error_code error;
  for (auto it = std::filesystem::recursive_directory_iterator(dir, error);
       !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error)) {
    if (it->is_regular_file(error) && !it->is_symlink(error) && wanted(it->path())) paths.push_back(it->path());
  }
  std::sort(paths.begin(), paths.end());
  return paths;
}

inline double Seconds(std::chrono::steady_clock::duration d) { return std::chrono::duration<double>(d).count(); }

}  // namespace bench
