// Pack access on a real file: the input's pack is written to disk, listed by
// TZipArchive, and one name is read back with ReadPackFile or
// ExtractPackFile, each input in a child of its own (fatal errors end it).
// The verdict is known before: the same bytes walked in memory pick the
// entry the listing names first, so a found entry must come back with
// exactly its decoded bytes, an entry that does not decode must be fatal
// error 1, and a name the pack does not list fatal error 13.
//
// Input: a choice byte (which listed name, or one not listed), a flags byte
// (bits 0-1 the spelling of the name: as listed, ASCII lower case, "\"
// separators, both; bit 2 ExtractPackFile in place of ReadPackFile; bit 3 a
// target that throws after the byte count in the third byte times 97;
// bit 4 the pack removed after listing; bits 5-7 bytes already in the
// target), the count byte, then the pack.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <clocale>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/lists/system_encoding.h"
#include "core/lists/utf16_string.h"
#include "core/streams/memory_stream.h"
#include "core/zip/pack_file.h"
#include "core/zip/zip_archive.h"
#include "core/zip/zip_reader.h"
#include "fuzz/fatal_error_child.h"
#include "fuzz/fuzz_files.h"
#include "fuzz/fuzz_streams.h"

namespace {

// Entries declared larger are not asked for: decoding them only takes time.
constexpr int64_t kLargestEntry = int64_t{16} << 20;

// The reference: the index-th entry that is not a directory, decoded from
// the pack held in memory.
struct TReference {
  int32_t Wanted = 0;
  int32_t Seen = 0;
  bool Reached = false;  // the entry's completion ran
  int64_t DeclaredSize = 0;
  uint8_t Result = kDecodeFailed;
  TVectorSink Bytes{static_cast<size_t>(kLargestEntry)};
};

uint8_t ReferenceFilter(void* userData, const TZipEntryInfo& entry, TBaseStream*& target) {
  auto& reference = *static_cast<TReference*>(userData);
  if (entry.IsDirectory) return kFilterSkip;
  if (reference.Seen++ != reference.Wanted) return kFilterSkip;
  reference.DeclaredSize = entry.Size;
  if (entry.Size > kLargestEntry) return kFilterStop;
  target = &reference.Bytes;
  return kFilterExtract;
}

uint8_t ReferenceDone(void* userData, const TZipEntryInfo&, TBaseStream*, uint8_t result) {
  auto& reference = *static_cast<TReference*>(userData);
  reference.Reached = true;
  reference.Result = result;
  return kDoneStop;
}

// A memory target that throws once more than `limit` bytes were written.
class TThrowingTarget final : public TBaseStream {
 public:
  explicit TThrowingTarget(int64_t limit) : limit_(limit) {}
  int32_t Read(void* buffer, int32_t count) override { return memory_.Read(buffer, count); }
  int32_t Write(const void* buffer, int32_t count) override {
    written_ += count > 0 ? count : 0;
    if (written_ > limit_) throw std::runtime_error("target full");
    return memory_.Write(buffer, count);
  }
  bool Seek(int64_t offset, uint8_t origin) override { return memory_.Seek(offset, origin); }
  bool GetPosition(int64_t& position) override { return memory_.GetPosition(position); }
  bool SetPosition(int64_t position) override { return memory_.SetPosition(position); }
  bool GetSize(int64_t& size) override { return memory_.GetSize(size); }
  bool SetSize(int64_t size) override { return memory_.SetSize(size); }

 private:
  TMemoryDataStream memory_;
  int64_t limit_;
  int64_t written_ = 0;
};

std::u16string AsciiLower(std::u16string name) {
  for (char16_t& c : name) {
    if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c + 32);
  }
  return name;
}

bool Listed(const TZipArchive& archive, std::u16string_view name) {
  const std::u16string upper = BackslashesToSlashes(Utf16UpperCase(name));
  for (int32_t i = 0; i < archive.EntryNames.Count(); ++i) {
    if (archive.EntryNames.Get(i) == upper) return true;
  }
  return false;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  std::setlocale(LC_ALL, "C.UTF-8");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz_files::TInputReader input(data, size);
  const uint8_t choice = input.U8();
  const uint8_t flags = input.U8();
  const int64_t throwAfter = int64_t{input.U8()} * 97;
  const std::string_view pack = input.Rest();
  const bool extract = (flags & 4) != 0;
  const bool throwing = (flags & 8) != 0;
  const bool removed = (flags & 16) != 0;
  const int32_t prefix = flags >> 5;

  const std::string path = fuzz_files::PrivateFolder() + "/Pack.ovk";
  fuzz_files::WriteFile(path, pack);
  TZipArchive archive(SystemToUtf16(path));
  const int32_t count = archive.EntryNames.Count();
  if (removed) std::remove(path.c_str());

  // The name asked for, and what must come of it.
  const int32_t index = choice % (count + 1);
  std::u16string name;
  TReference reference;
  fuzz_child::TFatalCodes allowed;
  if (index == count) {
    name = u"~MISSING";
    while (Listed(archive, name)) name += u'~';
    allowed = {kFileNotFoundInZip};
  } else {
    name = archive.EntryNames.Get(index);
    // The first entry of that name is the one extracted.
    int32_t first = 0;
    while (archive.EntryNames.Get(first) != name) ++first;
    TMemoryDataStream memory;
    if (!pack.empty()) memory.Write(pack.data(), static_cast<int32_t>(pack.size()));
    memory.SetPosition(0);
    reference.Wanted = first;
    WalkZipStream(memory, &reference, ReferenceFilter, ReferenceDone);
    if (reference.DeclaredSize > kLargestEntry) return 0;
    if (removed) {
      allowed = {kFileNotFoundInZip};
    } else if (!reference.Reached || reference.Result != kDecodeOk) {
      allowed = {kCannotUnpackFile};
    } else if (throwing && static_cast<int64_t>(reference.Bytes.Bytes.size()) > throwAfter) {
      // ReadPackFile turns the exception into fatal error 1; out of
      // ExtractPackFile it comes to the caller.
      if (!extract) allowed = {kCannotUnpackFile};
    }
    if ((flags & 1) != 0) name = AsciiLower(name);
    if ((flags & 2) != 0) name = SlashesToBackslashes(name);
  }

  const std::vector<uint8_t>& expected = reference.Bytes.Bytes;
  fuzz_child::RunInChild(allowed, [&] {
    if (throwing) {
      TThrowingTarget target(throwAfter);
      try {
        if (extract) {
          ExtractPackFile(archive, name, target);
        } else {
          ReadPackFile(archive, name, target);
        }
      } catch (const std::runtime_error&) {
        if (!extract || static_cast<int64_t>(expected.size()) <= throwAfter) __builtin_trap();
        return;
      }
      // Every byte came: it never passed the limit.
      if (static_cast<int64_t>(expected.size()) > throwAfter) __builtin_trap();
      return;
    }
    TMemoryDataStream target;
    const uint8_t before[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    if (prefix > 0) target.Write(before, prefix);
    if (extract) {
      ExtractPackFile(archive, name, target);
    } else {
      ReadPackFile(archive, name, target);
    }
    // Only a found, decodable entry comes back.
    if (index == count || removed || !reference.Reached || reference.Result != kDecodeOk) __builtin_trap();
    if (target.Position() != 0 || target.Size() != prefix + static_cast<int64_t>(expected.size())) __builtin_trap();
    if (std::memcmp(target.Data(), before, static_cast<size_t>(prefix)) != 0) __builtin_trap();
    if (!expected.empty() && std::memcmp(target.Data() + prefix, expected.data(), expected.size()) != 0) {
      __builtin_trap();
    }
  });
  return 0;
}
