/*
 * Reads all names of a folder up front and then hands them out one per call. Open fills names_,
 * sorts it and rewinds next_; Next joins each name to folder_ and asks stat about it. The folder
 * handle lives only inside Open, so nothing stays open between calls to Next.
 */
#include "core/lists/directory_lister.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include <dirent.h>
#include <sys/stat.h>

namespace {

struct TDirCloser {
  void operator()(DIR* dir) const { closedir(dir); }
};

}  // namespace

bool TDirectoryLister::Open(const std::string& folder) {
  folder_ = folder.empty() ? std::string(".") : folder;
  // Next joins folder_ and the name directly, so "Games" has to become "Games/" here.
  if (folder_.back() != '/') folder_ += '/';
  names_.clear();
  next_ = 0;
  const std::unique_ptr<DIR, TDirCloser> dir(opendir(folder_.c_str()));
  if (!dir) return false;
  while (const dirent* entry = readdir(dir.get())) {
    if (std::strcmp(entry->d_name, ".") == 0 ||
        std::strcmp(entry->d_name, "..") == 0) {
      continue;
    }
    names_.emplace_back(entry->d_name);
  }
  std::sort(names_.begin(), names_.end());
  return true;
}

bool TDirectoryLister::Next(TDirectoryEntry& entry) {
  while (next_ < names_.size()) {
    // The cursor moves before stat runs, so a name that fails is passed over and not tried again.
    const std::string& name = names_[next_++];
    struct stat info {};
    if (stat((folder_ + name).c_str(), &info) != 0) continue;
    entry.name = name;
    entry.size = static_cast<int64_t>(info.st_size);
    entry.isDirectory = S_ISDIR(info.st_mode);
    entry.isRegularFile = S_ISREG(info.st_mode);
    return true;
  }
  return false;
}
