// Extracting one named entry of a pack, with fatal errors on failure.
#include "core/zip/pack_file.h"

#include <string>

#include "core/errors/fatal_error.h"
#include "core/lists/utf16_string.h"
#include "core/zip/zip_reader.h"

namespace {

struct TExtractContext {
  std::u16string TargetName;  // upper-cased, backslash separators
  TBaseStream* Target = nullptr;
  bool Found = false;
  // Set once the completion ran: a found entry whose local header could not
  // be used never gets there.
  bool Decoded = false;
  uint8_t DecodeResult = kDecodeFailed;
};

uint8_t ExtractFilter(void* userData, const TZipEntryInfo& entry, TBaseStream*& target) {
  auto& context = *static_cast<TExtractContext*>(userData);
  if (entry.IsDirectory || Utf16UpperCase(entry.Name) != context.TargetName) {
    return kFilterSkip;
  }
  context.Found = true;
  target = context.Target;
  return kFilterExtract;
}

// Only the first match is extracted. The verdict waits until the walk has
// closed the pack.
uint8_t ExtractDone(void* userData, const TZipEntryInfo&, TBaseStream*, uint8_t decodeResult) {
  auto& context = *static_cast<TExtractContext*>(userData);
  context.Decoded = true;
  context.DecodeResult = decodeResult;
  return kDoneStop;
}

}  // namespace

void ExtractPackFile(TZipArchive& archive, std::u16string_view name, TBaseStream& target) {
  TExtractContext context;
  context.TargetName = SlashesToBackslashes(Utf16UpperCase(name));
  context.Target = &target;
  WalkZipArchive(WalkZipStream, archive.FileName, &context, ExtractFilter, ExtractDone);
  target.SetPosition(0);
  if (!context.Found) {
    ResourceErrorInPack(kFileNotFoundInZip, name, archive.FileName);
  }
  if (!context.Decoded || context.DecodeResult != kDecodeOk) {
    ResourceErrorInPack(kCannotUnpackFile, context.TargetName, archive.FileName);
  }
}

void ReadPackFile(TZipArchive& archive, std::u16string_view name, TBaseStream& target) {
  try {
    ExtractPackFile(archive, name, target);
  } catch (...) {
    ResourceErrorInPack(kCannotUnpackFile, name, archive.FileName);
  }
}

void AssignStringList(TUnicodeStringList& dest, const TUnicodeStringList& source) {
  if (&dest == &source) {
    return;
  }
  dest.BeginUpdate();
  try {
    dest.Clear();
    dest.AddStrings(source);
  } catch (...) {
    dest.EndUpdate();
    throw;
  }
  dest.EndUpdate();
}
