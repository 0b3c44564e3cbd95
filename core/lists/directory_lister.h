// Lists the entries of one folder, in byte order of their names so that the
// order does not depend on the file system. "." and ".." are left out, and
// so is every entry that stat cannot classify (a broken link, say).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct TDirectoryEntry {
  std::string name;  // system-encoded, without the folder
  int64_t size = 0;
  bool isDirectory = false;
  // Neither a folder, a FIFO, a socket nor a device; links count as what
  // they point at.
  bool isRegularFile = false;
};

class TDirectoryLister {
 public:
  TDirectoryLister() = default;
  TDirectoryLister(const TDirectoryLister&) = delete;
  TDirectoryLister& operator=(const TDirectoryLister&) = delete;

  // folder is system-encoded; empty means the current folder. False when it
  // cannot be read.
  bool Open(const std::string& folder);
  // The next entry; False after the last one.
  bool Next(TDirectoryEntry& entry);

 private:
  std::string folder_;
  std::vector<std::string> names_;
  size_t next_ = 0;
};
