// Looking at the file system by UTF-16 name: whether a path exists, and the
// entries of a folder that match a file-name pattern.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "core/lists/directory_lister.h"

// True when the path exists (a folder counts); False also when the name
// cannot be written in the system encoding.
bool Utf16FileExists(std::u16string_view name);

struct TFileSearchRec {
  std::u16string Name;  // without its folder
  int64_t Size = 0;
  bool IsDirectory = false;
  // A plain file, or a link to one.
  bool IsRegularFile = false;
  // Only the search functions touch this.
  std::unique_ptr<TDirectoryLister> Search;
  std::u16string Mask;
};

// pattern is a folder followed by a file-name pattern with * and ?
// ("Games/*.ovk"). True when an entry matches, and then rec describes it.
// Matching is case-sensitive; entries that cannot be classified (broken
// links) are skipped.
bool FileSearchFirst(std::u16string_view pattern, TFileSearchRec& rec);
// The next matching entry; rec is filled when True.
bool FileSearchNext(TFileSearchRec& rec);
void FileSearchClose(TFileSearchRec& rec);
