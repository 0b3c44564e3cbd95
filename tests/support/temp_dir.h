// A temporary directory for tests, removed with everything in it when the
// object goes.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class TTempDir {
 public:
  TTempDir();
  ~TTempDir();
  TTempDir(const TTempDir&) = delete;
  TTempDir& operator=(const TTempDir&) = delete;

  // The directory, without a final "/".
  const std::string& Path() const { return path_; }
  // Path() + "/" + name, as 8-bit and as UTF-16 text.
  std::string File(std::string_view name) const;
  std::u16string File16(std::string_view name) const;

  // Writes (replaces) a file below the directory; false when that fails.
  bool WriteFile(std::string_view name, std::string_view bytes) const;
  bool WriteFile(std::string_view name, const std::vector<uint8_t>& bytes) const;
  // The whole file; empty when it cannot be read.
  std::vector<uint8_t> ReadFile(std::string_view name) const;
  bool Exists(std::string_view name) const;

 private:
  std::string path_;
};
