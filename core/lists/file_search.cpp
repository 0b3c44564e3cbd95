/*
 * Finds files by UTF-16 name on a file system that takes 8-bit names. FileSearchFirst splits the
 * pattern into folder and mask, opens a lister on the folder and takes its first match through
 * FileSearchNext, which serves the later matches too. The lister and the mask stay in rec between
 * calls, until FileSearchClose or another FileSearchFirst drops them.
 */
#include "core/lists/file_search.h"

#include <sys/stat.h>

#include "core/lists/file_names.h"
#include "core/lists/system_encoding.h"
#include "core/lists/wildcard_match.h"

bool Utf16FileExists(std::u16string_view name) {
  std::string path;
  if (name.empty() || !Utf16ToSystem(name, path)) return false;
  struct stat info {};
  return stat(path.c_str(), &info) == 0;
}

bool FileSearchFirst(std::u16string_view pattern, TFileSearchRec& rec) {
  FileSearchClose(rec);
  const std::u16string folder = Utf16ExtractFilePath(pattern);
  std::string systemFolder;
  std::string systemMask;
  rec.Mask = Utf16ExtractFileName(pattern);
  // A pattern the system cannot spell names nothing that exists.
  if (!Utf16ToSystem(folder, systemFolder) ||
      !Utf16ToSystem(rec.Mask, systemMask)) {
    return false;
  }
  auto lister = std::make_unique<TDirectoryLister>();
  if (!lister->Open(systemFolder)) return false;
  // Stored only once Open has succeeded: a null Search is what makes FileSearchNext return False
  // at once.
  rec.Search = std::move(lister);
  if (FileSearchNext(rec)) return true;
  FileSearchClose(rec);
  return false;
}

bool FileSearchNext(TFileSearchRec& rec) {
  if (!rec.Search) return false;
  TDirectoryEntry entry;
  while (rec.Search->Next(entry)) {
    std::u16string name = SystemToUtf16(entry.name);
    if (!WildcardMatch(rec.Mask, name)) continue;
    rec.Name = std::move(name);
    rec.Size = entry.size;
    rec.IsDirectory = entry.isDirectory;
    rec.IsRegularFile = entry.isRegularFile;
    return true;
  }
  return false;
}

void FileSearchClose(TFileSearchRec& rec) {
  rec.Search.reset();
  rec.Mask.clear();
}
