// Calls a handler for every file of one folder whose name matches a
// pattern; subfolders are not visited.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "core/lists/file_search.h"

class TDirectoryWalker;

// Given the walker, the full file name and the search entry; False stops
// the walk.
using TDirectoryFileEvent = std::function<bool(
    TDirectoryWalker& walker, std::u16string_view fileName, const TFileSearchRec& entry)>;

class TDirectoryWalker {
 public:
  TDirectoryWalker() = default;
  virtual ~TDirectoryWalker() = default;
  TDirectoryWalker(const TDirectoryWalker&) = delete;
  TDirectoryWalker& operator=(const TDirectoryWalker&) = delete;

  // path ends in "/". Calls OnFile for every matching entry that is not a
  // folder, in the order of the search; False when the handler stopped the
  // walk, else True (also for a folder that cannot be read).
  bool Walk(std::u16string_view path);

  std::u16string Mask = u"*";
  TDirectoryFileEvent OnFile;
};
