// Writes one pack: a zip archive whose entries are deflated. The archive is
// written under a temporary name and renamed when complete, so a broken run
// never leaves a half pack behind.
#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

struct zip;

class TPackWriter {
 public:
  explicit TPackWriter(std::string fileName);
  ~TPackWriter();
  TPackWriter(const TPackWriter&) = delete;
  TPackWriter& operator=(const TPackWriter&) = delete;

  void Add(const std::string& entryName, std::vector<uint8_t> data);
  // Writes the archive; throws on failure.
  void Close();

 private:
  std::string fileName_;
  std::string tempName_;
  zip* archive_ = nullptr;
  // libzip reads the data only when the archive is closed.
  std::deque<std::vector<uint8_t>> buffers_;
};
