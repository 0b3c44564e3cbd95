/*
 * Searches one folder by pattern and hands each plain file to a callback, which can end the loop
 * early; a guard closes the search on each way out.
 */
#include "app/resources/directory_walker.h"

namespace {

// Closes the search however the walk ends.
class TSearchGuard {
 public:
  explicit TSearchGuard(TFileSearchRec& rec) : rec_(rec) {}
  ~TSearchGuard() { FileSearchClose(rec_); }
  TSearchGuard(const TSearchGuard&) = delete;
  TSearchGuard& operator=(const TSearchGuard&) = delete;

 private:
  TFileSearchRec& rec_;
};

}  // namespace

bool TDirectoryWalker::Walk(std::u16string_view path) {
  const std::u16string folder(path);
  TFileSearchRec rec;
  const TSearchGuard guard(rec);
  if (!FileSearchFirst(folder + Mask, rec)) return true;
  do {
    // continue jumps to the loop condition, so a skipped entry still advances the search.
    if (rec.IsDirectory || !OnFile) continue;
    if (!OnFile(*this, folder + rec.Name, rec)) return false;
  } while (FileSearchNext(rec));
  return true;
}
