// Files for the fuzz targets that read from disk: a private folder that is
// removed at exit, whole-file writes, a small stored zip writer for packs
// built from input parts, and a little-endian reader of the input's header.
#pragma once

#include <zlib.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace fuzz_files {

// A folder of this process below $TMPDIR (or /tmp), removed when the
// process exits normally; forked children leave it to their parent.
inline const std::string& PrivateFolder() {
  static const std::string folder = [] {
    const char* base = std::getenv("TMPDIR");
    std::string pattern = std::string(base != nullptr && *base != '\0' ? base : "/tmp") + "/orvane-fuzz-XXXXXX";
    if (mkdtemp(pattern.data()) == nullptr) {
      std::perror("mkdtemp");
      std::abort();
    }
    static const pid_t owner = getpid();
    static std::string removeAtExit;
    removeAtExit = pattern;
    std::atexit([] {
      if (getpid() != owner) return;
      std::error_code ignored;
      std::filesystem::remove_all(removeAtExit, ignored);
    });
    return pattern;
  }();
  return folder;
}

inline void WriteFile(const std::string& path, const void* data, size_t size) {
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(static_cast<const char*>(data), static_cast<std::streamsize>(size));
  if (!out) {
    std::fprintf(stderr, "cannot write %s\n", path.c_str());
    std::abort();
  }
}

inline void WriteFile(const std::string& path, std::string_view bytes) {
  WriteFile(path, bytes.data(), bytes.size());
}

inline std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A zip archive of stored entries, as a pack writer would make it.
class TStoredZip {
 public:
  void Add(std::string_view name, std::string_view data) {
    const uint32_t crc = static_cast<uint32_t>(
        crc32(0, reinterpret_cast<const Bytef*>(data.data()), static_cast<uInt>(data.size())));
    const uint32_t offset = static_cast<uint32_t>(bytes_.size());
    Header(0x04034B50, false, name, data.size(), crc, 0);
    bytes_ += name;
    bytes_ += data;
    Header(0x02014B50, true, name, data.size(), crc, offset);
    central_ += name;
    ++count_;
  }

  std::string Finish() {
    std::string out = bytes_;
    const uint32_t centralOffset = static_cast<uint32_t>(out.size());
    out += central_;
    Put(out, 0x06054B50, 4);
    Put(out, 0, 4);
    Put(out, count_, 2);
    Put(out, count_, 2);
    Put(out, central_.size(), 4);
    Put(out, centralOffset, 4);
    Put(out, 0, 2);
    return out;
  }

 private:
  static void Put(std::string& out, uint64_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out += static_cast<char>(value >> (8 * i) & 0xFF);
  }

  void Header(uint32_t signature, bool central, std::string_view name, size_t size, uint32_t crc,
              uint32_t offset) {
    std::string& out = central ? central_ : bytes_;
    Put(out, signature, 4);
    if (central) Put(out, 20, 2);  // made by
    Put(out, 20, 2);                // needed
    Put(out, 0, 2);                 // flags
    Put(out, 0, 2);                 // stored
    Put(out, 0, 4);                 // time and date
    Put(out, crc, 4);
    Put(out, size, 4);
    Put(out, size, 4);
    Put(out, name.size(), 2);
    Put(out, 0, 2);  // extra
    if (central) {
      Put(out, 0, 2);  // comment
      Put(out, 0, 2);  // disk
      Put(out, 0, 2);  // internal attributes
      Put(out, 0, 4);  // external attributes
      Put(out, offset, 4);
    }
  }

  std::string bytes_;
  std::string central_;
  uint32_t count_ = 0;
};

// Reads the fields in front of an input's payload; missing bytes read 0.
class TInputReader {
 public:
  TInputReader(const uint8_t* data, size_t size) : data_(data), size_(size) {}

  uint32_t Take(int bytes) {
    uint32_t value = 0;
    for (int i = 0; i < bytes; ++i) {
      if (position_ < size_) value |= uint32_t{data_[position_]} << (8 * i);
      ++position_;
    }
    return value;
  }
  uint8_t U8() { return static_cast<uint8_t>(Take(1)); }
  uint16_t U16() { return static_cast<uint16_t>(Take(2)); }
  uint32_t U32() { return Take(4); }
  // The next count bytes, fewer where the input ends.
  std::string_view Bytes(size_t count) {
    const size_t start = std::min(position_, size_);
    const size_t n = std::min(count, size_ - start);
    position_ = start + n;
    return std::string_view(reinterpret_cast<const char*>(data_) + start, n);
  }
  std::string_view Rest() { return Bytes(size_); }

 private:
  const uint8_t* data_;
  size_t size_;
  size_t position_ = 0;
};

}  // namespace fuzz_files
