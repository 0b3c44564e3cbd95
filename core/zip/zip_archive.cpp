// The entry list of a pack.
#include "core/zip/zip_archive.h"

#include "core/lists/utf16_string.h"
#include "core/zip/zip_reader.h"

namespace {

uint8_t ListEntriesFilter(void* userData, const TZipEntryInfo& entry, TBaseStream*&) {
  if (!entry.IsDirectory) {
    static_cast<TUnicodeStringList*>(userData)->Add(
        BackslashesToSlashes(Utf16UpperCase(entry.Name)));
  }
  return kFilterSkip;
}

// Never called: the filter extracts nothing.
uint8_t ListEntriesDone(void*, const TZipEntryInfo&, TBaseStream*, uint8_t) { return kDoneAbort; }

}  // namespace

TZipArchive::TZipArchive(std::u16string_view fileName) : FileName(fileName) { ReadEntryNames(); }

void TZipArchive::ReadEntryNames() {
  EntryNames.Clear();
  // The result is not needed: a failed walk leaves what it listed.
  WalkZipArchive(WalkZipStream, FileName, &EntryNames, ListEntriesFilter, ListEntriesDone);
}
