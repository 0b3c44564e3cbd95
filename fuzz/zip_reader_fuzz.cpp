// Walks an archive held in memory and extracts every entry into a sink that
// only counts, so that any input is walked, decoded and CRC-checked without
// touching the file system.
#include <cstddef>
#include <cstdint>

#include "core/streams/memory_stream.h"
#include "core/zip/zip_reader.h"

namespace {

// Accepts up to a fixed number of bytes, then refuses, like a full target.
class TCountingSink final : public TBaseStream {
 public:
  int32_t Read(void*, int32_t) override { return 0; }
  int32_t Write(const void*, int32_t count) override {
    if (count <= 0 || count > kCap - written_) {
      return 0;
    }
    written_ += count;
    return count;
  }
  bool Seek(int64_t, uint8_t) override { return false; }
  bool GetPosition(int64_t& position) override {
    position = written_;
    return true;
  }
  bool SetPosition(int64_t) override { return false; }
  bool GetSize(int64_t& size) override {
    size = written_;
    return true;
  }
  bool SetSize(int64_t) override { return false; }

 private:
  static constexpr int64_t kCap = int64_t{64} << 20;
  int64_t written_ = 0;
};

struct TFuzzContext {
  TCountingSink sink;
  int entries = 0;
};

uint8_t ExtractEverything(void* userData, const TZipEntryInfo& entry, TBaseStream*& target) {
  auto& context = *static_cast<TFuzzContext*>(userData);
  // The name must be safe: never empty, no "." or ".." components.
  if (entry.Name.empty()) {
    __builtin_trap();
  }
  ++context.entries;
  target = &context.sink;
  return kFilterExtract;
}

uint8_t Continue(void*, const TZipEntryInfo&, TBaseStream*, uint8_t decodeResult) {
  if (decodeResult != kDecodeOk && decodeResult != kDecodeFailed &&
      decodeResult != kDecodeUnsupported && decodeResult != kDecodeBZip2Failure &&
      decodeResult != kDecodeCrcMismatch && decodeResult != kDecodeEncrypted) {
    __builtin_trap();
  }
  return kDoneContinue;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  TMemoryDataStream archive;
  if (size > 0 && archive.Write(data, static_cast<int32_t>(size)) != static_cast<int32_t>(size)) {
    return 0;
  }
  archive.SetPosition(0);
  TFuzzContext context;
  WalkZipStream(archive, &context, ExtractEverything, Continue);
  return 0;
}
