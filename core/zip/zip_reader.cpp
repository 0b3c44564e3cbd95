// The zip pack walker and entry decoder.
#include "core/zip/zip_reader.h"

#include <algorithm>
#include <cstring>

#include "core/lists/system_encoding.h"
#include "core/lists/utf8.h"
#include "core/streams/buffered_stream.h"
#include "core/streams/crc32_stream.h"
#include "core/streams/stream_utils.h"
#include "core/zip/bzip2.h"
#include "core/zip/deflate.h"
#include "core/zip/lzma.h"
#include "core/zip/ppmd.h"

namespace {

// Compared with what Get32 assembles, low byte first, so this value stands in the pack as the
// bytes 50 4B 05 06.
constexpr uint32_t kEndRecordSignature = 0x06054B50;
constexpr uint32_t kZip64LocatorSignature = 0x07064B50;
constexpr uint32_t kZip64EndRecordSignature = 0x06064B50;
constexpr uint32_t kCentralHeaderSignature = 0x02014B50;
constexpr uint32_t kLocalHeaderSignature = 0x04034B50;

// Only the fixed parts of the records are counted here; names, extra fields and comments follow
// them with lengths of their own.
constexpr int32_t kEndRecordSize = 22;
constexpr int32_t kZip64LocatorSize = 20;
constexpr int32_t kZip64EndRecordSize = 56;
constexpr int32_t kCentralHeaderSize = 46;
constexpr int32_t kLocalHeaderSize = 30;
// The comment length is a 16-bit field, so the end record starts at most 22 + 65535 = 65557 bytes
// before the end of the pack.
constexpr int64_t kMaxCommentLength = 65535;
constexpr uint32_t kZip64Sentinel = 0xFFFFFFFF;
constexpr uint16_t kZip64ExtraId = 0x0001;

constexpr uint16_t kFlagEncrypted = 0x0001;
constexpr uint16_t kFlagUtf8Name = 0x0800;

constexpr int32_t kPackBufferSize = 2048;
constexpr uint8_t kOpenReadOnly = 1;
constexpr uint8_t kShareDefault = 1;

// ProcessZipEntry's results.
constexpr uint8_t kEntryContinue = 0;
constexpr uint8_t kEntryAbort = 1;
constexpr uint8_t kEntryStop = 2;

constexpr char16_t kSeparator = u'\\';
constexpr size_t kMaxPathLength = 65535;
constexpr size_t kMaxComponentLength = 255;

uint16_t Get16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }

// Built from single bytes, so neither the host's byte order nor the alignment of `p` matters. Each
// byte is widened to unsigned before the shift, because a top byte of 0x80 or more would not fit a
// signed int after << 24.
uint32_t Get32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
         (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

uint64_t Get64(const uint8_t* p) {
  return static_cast<uint64_t>(Get32(p)) | (static_cast<uint64_t>(Get32(p + 4)) << 32);
}

// The fields of a central directory header that the walk uses, with the
// zip64 extra field already applied.
struct TCentralEntry {
  uint16_t Flags = 0;
  uint32_t DosDateTime = 0;
  uint32_t Crc = 0;
  int64_t CompressedSize = 0;
  int64_t UncompressedSize = 0;
  int64_t LocalHeaderOffset = 0;
};

// Replaces each field that holds the 32-bit sentinel by the next 64-bit value
// of the zip64 extra block, in the block's order; a missing or short block
// keeps the 32-bit value.
void ApplyZip64Extra(const uint8_t* extra, size_t length, uint32_t rawUncompressed,
                     uint32_t rawCompressed, uint32_t rawOffset, TCentralEntry& entry) {
  size_t pos = 0;
  // Each block starts with a 2-byte id and a 2-byte size. `pos` never passes `length`, so the
  // subtraction below cannot wrap.
  while (pos + 4 <= length) {
    const uint16_t id = Get16(extra + pos);
    const size_t blockSize = Get16(extra + pos + 2);
    pos += 4;
    if (blockSize > length - pos) {
      return;
    }
    if (id == kZip64ExtraId) {
      const uint8_t* value = extra + pos;
      const uint8_t* const end = extra + pos + blockSize;
      // Consumes 8 bytes only for a field whose 32-bit value is the sentinel, since the block
      // holds no slot for the others. If only the offset is 0xFFFFFFFF, the first 8 bytes of the
      // block are the offset.
      const auto take = [&](uint32_t raw, int64_t& field) {
        if (raw != kZip64Sentinel || end - value < 8) {
          return;
        }
        const uint64_t wide = Get64(value);
        value += 8;
        // A value too large for int64_t is not stored, but its 8 bytes are already consumed, so
        // the next field still reads its own slot.
        if (wide <= static_cast<uint64_t>(INT64_MAX)) {
          field = static_cast<int64_t>(wide);
        }
      };
      // The block's order is uncompressed size first, the reverse of the central header, where the
      // compressed size comes first. Swapping these calls would exchange the two sizes.
      take(rawUncompressed, entry.UncompressedSize);
      take(rawCompressed, entry.CompressedSize);
      take(rawOffset, entry.LocalHeaderOffset);
      return;
    }
    pos += blockSize;
  }
}

// Passes writes on until the entry's declared size is reached; a write that
// would go beyond it is cut there and marks the entry as failed.
class TOutputLimitStream final : public TBaseStream {
 public:
  TOutputLimitStream(TBaseStream& inner, int64_t limit) : inner_(inner), left_(limit) {}

  // Stays true once set. DecodeZipEntry asks for it after decoding, because a decoder may not
  // report the cut write itself.
  bool Exceeded() const { return exceeded_; }

  int32_t Read(void*, int32_t) override { return 0; }
  // With a limit of 10, writes of 8 and 5 bytes pass on 8 and then 2; the second returns 2 and
  // sets `exceeded_`. Output of exactly 10 bytes sets nothing.
  int32_t Write(const void* buffer, int32_t count) override {
    if (count <= 0) {
      return 0;
    }
    int32_t allowed = count;
    if (count > left_) {
      exceeded_ = true;
      // The cast is lossless: `left_` is smaller than `count` here, and it never drops below zero
      // because at most `left_` bytes are offered to the inner stream.
      allowed = static_cast<int32_t>(left_);
    }
    if (allowed == 0) {
      return 0;
    }
    const int32_t written = inner_.Write(buffer, allowed);
    // Only bytes the inner stream accepted use up the limit; a failed or short write there is
    // returned to the caller and does not count as exceeding.
    if (written > 0) {
      left_ -= written;
    }
    return written;
  }
  // Moving and resizing are refused, so that the bytes counted in `left_` stay a true measure of
  // what was passed on.
  bool Seek(int64_t, uint8_t) override { return false; }
  bool GetPosition(int64_t& position) override { return inner_.GetPosition(position); }
  bool SetPosition(int64_t) override { return false; }
  bool GetSize(int64_t& size) override { return inner_.GetSize(size); }
  bool SetSize(int64_t) override { return false; }

 private:
  TBaseStream& inner_;
  int64_t left_;
  bool exceeded_ = false;
};

void InitZipEntryInfo(TZipEntryInfo& info, std::u16string name, int64_t time, int64_t size,
                      bool isDirectory) {
  info.Name = std::move(name);
  info.Size = size;
  info.CreationTime = time;
  info.LastAccessTime = time;
  info.LastWriteTime = time;
  info.Attributes = 0;
  info.IsDirectory = isDirectory;
}

// Asks the filter first and touches the pack only for an entry to extract. It leaves the stream
// wherever decoding ended, so WalkCentralDirectory has to restore the position. A kEntryAbort
// makes the whole walk fail; kEntryStop ends it as a success.
uint8_t ProcessZipEntry(std::u16string name, TZipWalkState& state, const TCentralEntry& central,
                        void* userData, TZipFilterFunc filter, TZipDoneFunc completion) {
  const int64_t time = DosDateTimeToFileTime(central.DosDateTime);
  // Must be worked out before `name` is moved into `info` below.
  const bool isDirectory = !name.empty() && name.back() == kSeparator;
  TZipEntryInfo info;
  InitZipEntryInfo(info, std::move(name), time, central.UncompressedSize, isDirectory);

  TBaseStream* target = nullptr;
  const uint8_t choice = filter(userData, info, target);
  if (choice == kFilterAbort) {
    return kEntryAbort;
  }
  if (choice == kFilterStop) {
    return kEntryStop;
  }
  if (choice != kFilterExtract || target == nullptr) {
    return kEntryContinue;
  }

  TBaseStream& stream = *state.Stream;
  const int64_t offset = central.LocalHeaderOffset;
  // Written as a subtraction on signed values: in a pack shorter than 30 bytes the right side is
  // negative, and every offset is refused.
  if (offset < 0 || offset > state.ArchiveSize - kLocalHeaderSize) {
    return kEntryAbort;
  }
  uint8_t local[kLocalHeaderSize];
  // The name and extra lengths are taken from the local header, not the central one, because the
  // two extra fields may differ in length. The seek lands on the first byte of the entry's data,
  // where DecodeZipEntry expects the stream.
  if (!stream.SetPosition(offset) || !ReadExact(stream, local, kLocalHeaderSize) ||
      Get32(local) != kLocalHeaderSignature ||
      !stream.Seek(int64_t{Get16(local + 26)} + Get16(local + 28), kSeekFromCurrent)) {
    return kEntryAbort;
  }
  // Flags and method come from the local header, but sizes and CRC from the central directory: a
  // local header may hold zeros there when the writer put the real values after the data.
  const uint8_t decodeResult =
      DecodeZipEntry(stream, Get16(local + 6), Get16(local + 8), central.CompressedSize,
                     central.UncompressedSize, central.Crc, *target);

  // A failed decode does not end the walk by itself; the completion sees the result and decides.
  const uint8_t done = completion(userData, info, target, decodeResult);
  if (done == kDoneAbort) {
    return kEntryAbort;
  }
  if (done == kDoneStop) {
    return kEntryStop;
  }
  return kEntryContinue;
}

}  // namespace

bool WalkZipArchive(TZipWorker worker, std::u16string_view fileName, void* userData,
                    TZipFilterFunc filter, TZipDoneFunc completion) {
  // Only a regular file is a pack: a FIFO or device of that name must not
  // hold up the program.
  TBufferedStream stream(fileName, kOpenReadOnly, kShareDefault, kPackBufferSize,
                         TFileKind::kRegular);
  if (stream.Failed()) {
    return false;
  }
  return worker(stream, userData, filter, completion);
}

bool WalkZipStream(TBaseStream& stream, void* userData, TZipFilterFunc filter,
                   TZipDoneFunc completion) {
  TZipWalkState state;
  state.Stream = &stream;
  // The order matters: the first call fills the directory position, its size and the archive size
  // that the second one and ProcessZipEntry rely on.
  return FindEndOfCentralDirectory(state) &&
         WalkCentralDirectory(state, userData, filter, completion);
}

// Tries the last 22 bytes first, which is where the record lies in a pack without a comment, and
// searches only when that fails. Success means that a record was found, not that the directory it
// points to is readable; WalkCentralDirectory finds that out.
bool FindEndOfCentralDirectory(TZipWalkState& state) {
  TBaseStream& stream = *state.Stream;
  int64_t size = 0;
  if (!stream.GetSize(size) || size < kEndRecordSize) {
    return false;
  }
  state.ArchiveSize = size;

  uint8_t record[kEndRecordSize];
  int64_t recordPos = size - kEndRecordSize;
  if (!stream.SetPosition(recordPos) || !ReadExact(stream, record, kEndRecordSize)) {
    return false;
  }
  if (Get32(record) != kEndRecordSignature) {
    // A comment follows the record: search the stretch it can occupy,
    // backwards, for a signature whose comment fits in the bytes after it.
    const int64_t searched = std::min<int64_t>(size, kEndRecordSize + kMaxCommentLength);
    uint8_t* raw = nullptr;
    const bool allocated = TryAllocMem(raw, static_cast<int32_t>(searched));
    const TBufferPtr buffer(raw);
    if (!allocated || !stream.SetPosition(size - searched) ||
        !ReadExact(stream, buffer.get(), static_cast<int32_t>(searched))) {
      return false;
    }
    int64_t found = -1;
    // `k` is the number of bytes after the candidate record, so the search starts at the end and
    // the last fitting record wins. A 5-byte comment is matched at k = 5. Extra bytes after the
    // comment are tolerated, as its length only has to be at most `k`.
    for (int64_t k = 0; k <= searched - kEndRecordSize; ++k) {
      const uint8_t* candidate = buffer.get() + (searched - kEndRecordSize - k);
      if (Get32(candidate) == kEndRecordSignature && Get16(candidate + 20) <= k) {
        found = k;
        std::memcpy(record, candidate, kEndRecordSize);
        break;
      }
    }
    if (found < 0) {
      return false;
    }
    // In a pack of 1000 bytes with found = 5 the record starts at 1000 - 22 - 5 = 973. The zip64
    // locator is looked for relative to this position.
    recordPos = size - kEndRecordSize - found;
  }

  // The size field is read as signed and made non-negative.
  const int64_t signedDirSize = static_cast<int32_t>(Get32(record + 12));
  // Negating in 64 bits keeps even the lowest 32-bit value representable. The sentinel 0xFFFFFFFF
  // reads as -1 and becomes 1, a placeholder until the zip64 record replaces it.
  state.DirSize = signedDirSize < 0 ? -signedDirSize : signedDirSize;
  state.DirOffset = Get32(record + 16);

  // Zip64: used only when the record is really there and what it gives lies
  // inside the file; otherwise the 32-bit values stay.
  uint8_t locator[kZip64LocatorSize];
  uint8_t zip64[kZip64EndRecordSize];
  // The locator has no pointer to it: it sits in the 20 bytes directly before the end record.
  if (recordPos >= kZip64LocatorSize && stream.SetPosition(recordPos - kZip64LocatorSize) &&
      ReadExact(stream, locator, kZip64LocatorSize) &&
      Get32(locator) == kZip64LocatorSignature) {
    const uint64_t zip64Pos = Get64(locator + 8);
    const uint64_t fileSize = static_cast<uint64_t>(size);
    // Comparing by subtraction after the first test avoids the wrap that zip64Pos + 56 could
    // suffer with a huge position. The directory range below is checked in the same way.
    if (zip64Pos <= fileSize && fileSize - zip64Pos >= kZip64EndRecordSize &&
        stream.SetPosition(static_cast<int64_t>(zip64Pos)) &&
        ReadExact(stream, zip64, kZip64EndRecordSize) &&
        Get32(zip64) == kZip64EndRecordSignature) {
      const uint64_t dirSize = Get64(zip64 + 40);
      const uint64_t dirOffset = Get64(zip64 + 48);
      if (dirOffset <= fileSize && dirSize <= fileSize - dirOffset) {
        state.DirSize = static_cast<int64_t>(dirSize);
        state.DirOffset = static_cast<int64_t>(dirOffset);
      }
    }
  }
  return true;
}

// Reads one header per round, hands the entry to ProcessZipEntry and returns to the next header.
// Read and seek failures give false, while a directory that simply ends, or runs into something
// else, gives true with the entries seen so far.
bool WalkCentralDirectory(TZipWalkState& state, void* userData, TZipFilterFunc filter,
                          TZipDoneFunc completion) {
  TBaseStream& stream = *state.Stream;
  if (!stream.SetPosition(state.DirOffset)) {
    return false;
  }
  int64_t remaining = state.DirSize;
  std::string rawName;
  std::string extra;
  while (remaining > 0 && !StreamEOF(stream)) {
    // Fewer bytes than a fixed header are left in the budget, so no further entry can follow.
    if (remaining < kCentralHeaderSize) {
      return true;
    }
    uint8_t header[kCentralHeaderSize];
    if (!ReadExact(stream, header, kCentralHeaderSize)) {
      return false;
    }
    // Anything other than a central header is taken as the end of the directory, not as an error.
    if (Get32(header) != kCentralHeaderSignature) {
      return true;
    }
    const uint16_t nameLength = Get16(header + 28);
    const uint16_t extraLength = Get16(header + 30);
    const uint16_t commentLength = Get16(header + 32);
    rawName.resize(nameLength);
    if (!ReadExact(stream, rawName.data(), nameLength)) {
      return false;
    }

    TCentralEntry entry;
    entry.Flags = Get16(header + 8);
    entry.DosDateTime = Get32(header + 12);
    entry.Crc = Get32(header + 16);
    const uint32_t rawCompressed = Get32(header + 20);
    const uint32_t rawUncompressed = Get32(header + 24);
    const uint32_t rawOffset = Get32(header + 42);
    entry.CompressedSize = rawCompressed;
    entry.UncompressedSize = rawUncompressed;
    entry.LocalHeaderOffset = rawOffset;

    // With the flag set the name is UTF-8; without it the bytes are cleaned first and then
    // converted from the system's character set.
    std::u16string name = (entry.Flags & kFlagUtf8Name) != 0
                              ? Utf8ToUtf16(rawName)
                              : AnsiToUtf16(CleanOemEntryName(rawName));
    // Done before any callback runs, so filters and completions only see the relative form.
    name = MakeSafeRelativePath(name);

    // The extra field is only read when a zip64 value has to come from it.
    int64_t skip = int64_t{extraLength} + commentLength;
    if (rawCompressed == kZip64Sentinel || rawUncompressed == kZip64Sentinel ||
        rawOffset == kZip64Sentinel) {
      extra.resize(extraLength);
      if (!ReadExact(stream, extra.data(), extraLength)) {
        return false;
      }
      ApplyZip64Extra(reinterpret_cast<const uint8_t*>(extra.data()), extra.size(),
                      rawUncompressed, rawCompressed, rawOffset, entry);
      // The extra field has been read, so only the comment is left to skip.
      skip = commentLength;
    }
    if (!stream.Seek(skip, kSeekFromCurrent)) {
      return false;
    }
    // Uses the full length of the entry whether the extra field was read or skipped: a name of 8
    // bytes with neither extra field nor comment costs 54. An entry overrunning the budget makes
    // it negative, which ends the loop.
    remaining -= int64_t{kCentralHeaderSize} + nameLength + extraLength + commentLength;

    // Remembered here because extracting moves the same stream to the entry's data; without the
    // SetPosition below, the next header would be read from there.
    int64_t next = 0;
    if (!stream.GetPosition(next)) {
      return false;
    }
    const uint8_t processed =
        ProcessZipEntry(std::move(name), state, entry, userData, filter, completion);
    if (processed == kEntryAbort) {
      return false;
    }
    if (processed == kEntryStop) {
      return true;
    }
    if (!stream.SetPosition(next)) {
      return false;
    }
  }
  return true;
}

uint8_t DecodeZipEntry(TBaseStream& source, uint16_t localFlags, uint16_t localMethod,
                       int64_t compressedSize, int64_t uncompressedSize, uint32_t expectedCrc,
                       TBaseStream& target) {
  // The encryption bit is tested before the stream is touched.
  if ((localFlags & kFlagEncrypted) != 0) {
    return kDecodeEncrypted;
  }
  // The data must lie inside the pack, and the declared size within the
  // limit, before anything is decoded.
  int64_t dataStart = 0;
  int64_t packSize = 0;
  // The sign tests come first, and the compressed size is compared with the bytes left after
  // `dataStart`, so no sum can overflow.
  if (compressedSize < 0 || uncompressedSize < 0 || uncompressedSize > kMaxZipEntrySize ||
      !source.GetPosition(dataStart) || !source.GetSize(packSize) || dataStart < 0 ||
      dataStart > packSize || compressedSize > packSize - dataStart) {
    return kDecodeFailed;
  }

  // Decoded bytes go through the CRC stream, then the limit, then to the target. They reach the
  // target before the checks below, so after any result other than kDecodeOk it may hold partial
  // or wrong data.
  TOutputLimitStream limited(target, uncompressedSize);
  TCrc32Stream crcStream(&limited);
  // CRC-32 starts with all bits set and is inverted at the end, hence the ~ in the comparison.
  crcStream.Crc = 0xFFFFFFFF;
  uint8_t result = DecodeByMethod(source, crcStream, localMethod, compressedSize,
                                  uncompressedSize, localFlags);
  // Overrides whatever the decoder returned, even success: output beyond the declared size is a
  // failure.
  if (limited.Exceeded()) {
    result = kDecodeFailed;
  }
  // Compared only after a successful decode, so an earlier failure keeps its own code.
  if (result == kDecodeOk && ~crcStream.Crc != expectedCrc) {
    result = kDecodeCrcMismatch;
  }
  return result;
}

uint8_t DecodeByMethod(TBaseStream& source, TBaseStream& dest, int32_t method,
                       int64_t compressedSize, int64_t uncompressedSize, uint16_t flags) {
  // Some writers label Deflate data as method 4 with exactly this flags word.
  if (method == 4 && flags == 2) {
    // Method 4 with any other flags stays as it is and ends as unsupported.
    method = 8;
  }
  switch (method) {
    case 0: {
      // Stored data is a plain copy, so two different sizes contradict each other.
      if (compressedSize != uncompressedSize) {
        return kDecodeFailed;
      }
      if (compressedSize == 0) {
        return kDecodeOk;
      }
      return CopyStreamData(dest, source, compressedSize) ? kDecodeOk : kDecodeFailed;
    }
    case 8:
    case 9: {
      // Zeroed up front because DeflateInputFree below runs even when the initialisation failed.
      TDeflateInput input{};
      bool ok = DeflateInputInit(source, input, compressedSize);
      if (ok) {
        // The limit stops a bomb at once instead of at the next window flush.
        ok = InflateEntry(method == 9, input, dest, uncompressedSize);
      }
      DeflateInputFree(input);
      return ok ? kDecodeOk : kDecodeFailed;
    }
    case 12:
      // Passed through as it is, since this decoder returns a result code and not a bool.
      return DecodeBZip2Entry(source, dest, true, compressedSize, uncompressedSize);
    case 14:
      return DecodeLzmaEntry(source, dest, compressedSize, uncompressedSize) ? kDecodeOk
                                                                              : kDecodeFailed;
    case 98: {
      // The parameter word is read here, once; the decoder starts after it.
      // It lies inside the entry, or nothing is read.
      uint8_t word[2];
      TPpmdParameters parameters;
      if (compressedSize < 2 || !ReadExact(source, word, 2) ||
          !DecodePpmdParameterWord(static_cast<uint16_t>(word[0] | (word[1] << 8)), parameters)) {
        return kDecodeFailed;
      }
      return DecodePpmdEntry(parameters.MemoryMB, parameters.Order, parameters.Restore, source,
                             dest, compressedSize, uncompressedSize)
                 ? kDecodeOk
                 : kDecodeFailed;
    }
    default:
      return kDecodeUnsupported;
  }
}

// Bits 0-3 hold the order minus 1, bits 4-11 the megabytes minus 1, bits 12-15 the restore method.
// 0x1315 gives order 6, 50 MB and restore method 1. The fields are filled even when the result is
// false.
bool DecodePpmdParameterWord(uint16_t word, TPpmdParameters& parameters) {
  parameters.Order = (word & 15) + 1;
  parameters.MemoryMB = ((word >> 4) & 255) + 1;
  parameters.Restore = word >> 12;
  return parameters.Order >= 2 && parameters.Restore <= 2;
}

int64_t DosDateTimeToFileTime(uint32_t dosDateTime) {
  if (dosDateTime == 0) {
    return 0;
  }
  const uint32_t date = dosDateTime >> 16;
  const uint32_t time = dosDateTime & 0xFFFF;
  // Seven bits of year give 1980 to 2107, so the century rule of the leap year test matters for
  // 2100.
  const int64_t year = 1980 + (date >> 9);
  const uint32_t month = (date >> 5) & 15;
  const uint32_t day = date & 31;
  const uint32_t hour = time >> 11;
  const uint32_t minute = (time >> 5) & 63;
  // Stored in steps of two seconds; the raw values 30 and 31 give 60 and 62 and are refused below.
  const uint32_t second = 2 * (time & 31);

  static constexpr uint8_t kMonthDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  static constexpr uint16_t kDaysBefore[12] = {0,   31,  59,  90,  120, 151,
                                               181, 212, 243, 273, 304, 334};
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  // Must precede the table lookup: the 4-bit month can be 0 or 13 to 15, outside kMonthDays.
  if (month < 1 || month > 12) {
    return 0;
  }
  const uint32_t monthDays = kMonthDays[month - 1] + (month == 2 && leap ? 1 : 0);
  if (day < 1 || day > monthDays || hour > 23 || minute > 59 || second > 59) {
    return 0;
  }
  const int64_t y = year - 1601;
  // 1601 begins a 400-year cycle, so the divisions count the leap days of the completed years. For
  // 2024-01-01, y = 423 and the days are 154395 + 105 - 4 + 1 = 154497.
  int64_t days = 365 * y + y / 4 - y / 100 + y / 400 + kDaysBefore[month - 1] + day - 1;
  // The table counts a common year, so from March on the current year's own leap day is added.
  if (month > 2 && leap) {
    days += 1;
  }
  return (days * 86400 + hour * 3600 + minute * 60 + second) * 10000000;
}

std::string CleanOemEntryName(std::string_view name) {
  std::string result(name);
  // Runs before the loop, which would turn the CR into "_": "a\r" becomes "a", while "a\rb"
  // becomes "a_b".
  if (!result.empty() && result.back() == '\r') {
    result.pop_back();
  }
  for (char& c : result) {
    // The cast keeps bytes from 128 up, which are negative where char is signed and would
    // otherwise be replaced as well.
    if (static_cast<unsigned char>(c) < 32) {
      c = '_';
    }
  }
  return result;
}

std::u16string AnsiToUtf16(std::string_view name) { return SystemToUtf16(name); }

namespace {

// Slashes become backslashes; leading separators and runs collapse; a
// trailing separator stays.
std::u16string NormalizeSeparators(std::u16string_view name) {
  std::u16string kept;
  kept.reserve(name.size());
  for (char16_t c : name) {
    if (c == u'/') {
      c = kSeparator;
    }
    // An empty `kept` means a leading separator, so an absolute name turns relative: "//a/\b/"
    // becomes "a\b\".
    if (c == kSeparator && (kept.empty() || kept.back() == kSeparator)) {
      continue;
    }
    kept += c;
  }
  return kept;
}

// "." and ".." of every component followed by a separator; the text after the
// last separator is appended as it stands.
std::u16string ResolveDotComponents(std::u16string_view path) {
  // Either empty or ending with a separator throughout the loop, which the ".." step relies on.
  std::u16string kept;
  size_t start = 0;
  for (size_t sep = path.find(kSeparator); sep != std::u16string_view::npos;
       sep = path.find(kSeparator, start)) {
    const std::u16string_view component = path.substr(start, sep - start);
    start = sep + 1;
    if (component == u".") {
      continue;
    }
    if (component == u"..") {
      // At the root there is nothing to remove and ".." is just dropped. Otherwise the trailing
      // separator goes first, so that rfind finds the one before the last component: "a\b\"
      // shrinks to "a\".
      if (!kept.empty()) {
        kept.pop_back();
        const size_t last = kept.rfind(kSeparator);
        kept.resize(last == std::u16string::npos ? 0 : last + 1);
      }
      continue;
    }
    kept += component;
    kept += kSeparator;
  }
  // A final ".." without a separator is not resolved here; CleanPathComponent later turns it into
  // "_", so "a\.." ends as "a\_".
  kept += path.substr(start);
  return kept;
}

bool IsAsciiLetter(char16_t c, char letter) {
  return c == static_cast<char16_t>(letter) || c == static_cast<char16_t>(letter + ('a' - 'A'));
}

// Reads as many characters as `upper` has, so the caller must make sure that they exist.
bool MatchesAscii(const char16_t* chars, const char* upper) {
  for (int32_t i = 0; upper[i] != 0; ++i) {
    if (!IsAsciiLetter(chars[i], upper[i])) {
      return false;
    }
  }
  return true;
}

}  // namespace

// Dots are resolved before the components are cleaned, because cleaning turns "." and ".." into
// "_" and the parent step would be lost.
std::u16string MakeSafeRelativePath(std::u16string_view name) {
  std::u16string path = ResolveDotComponents(NormalizeSeparators(name));
  // Happens for names such as "", "/" or "a/../", where nothing is left to name. The result has no
  // separator, so such an entry does not count as a directory.
  if (path.empty()) {
    return u"_";
  }
  if (path.size() > kMaxPathLength) {
    path.resize(kMaxPathLength);
  }
  std::u16string result;
  result.reserve(path.size() + 8);
  size_t start = 0;
  for (size_t sep = path.find(kSeparator); sep != std::u16string::npos;
       sep = path.find(kSeparator, start)) {
    result += CleanPathComponent(std::u16string_view(path).substr(start, sep - start));
    result += kSeparator;
    start = sep + 1;
  }
  // After a trailing separator nothing remains, and cleaning an empty rest would add a "_" to the
  // directory's name.
  if (start < path.size()) {
    result += CleanPathComponent(std::u16string_view(path).substr(start));
  }
  return result;
}

std::u16string CleanPathComponent(std::u16string_view component) {
  const auto isSlash = [](char16_t c) { return c == u'/' || c == u'\\'; };
  if (!component.empty() && isSlash(component.front())) {
    component.remove_prefix(1);
  }
  if (!component.empty() && isSlash(component.back())) {
    component.remove_suffix(1);
  }
  // Removed before the dots and spaces, so that those in front of it are reached too: "a. \r"
  // becomes "a".
  if (!component.empty() && component.back() == u'\r') {
    component.remove_suffix(1);
  }
  // Windows ignores trailing dots and spaces, so "a." and "a" would name the same file there. This
  // also empties "..", which then becomes "_".
  while (!component.empty() && (component.back() == u' ' || component.back() == u'.')) {
    component.remove_suffix(1);
  }
  if (component.empty()) {
    return u"_";
  }
  std::u16string result(component.substr(0, kMaxComponentLength));
  for (char16_t& c : result) {
    // The colon matters beyond being invalid: it marks a drive or an alternate stream on Windows.
    // "C:" becomes "C_".
    if (c < 0x20 || c == u'"' || c == u'*' || c == u'/' || c == u':' || c == u'<' ||
        c == u'>' || c == u'?' || c == u'\\' || c == u'|') {
      c = u'_';
    }
  }
  // Tested on the finished text, so that the name checked is the one returned: "con.txt" becomes
  // "_con.txt".
  if (IsReservedDeviceName(result.data(), static_cast<int32_t>(result.size()))) {
    result.insert(result.begin(), u'_');
  }
  return result;
}

bool IsReservedDeviceName(const char16_t* chars, int32_t length) {
  int32_t base = 0;
  // Windows reserves these names with an extension too, so only the part before the first dot
  // counts: "NUL.tar.gz" is compared as "NUL".
  while (base < length && chars[base] != u'.') {
    ++base;
  }
  // Choosing by length first guarantees that MatchesAscii stays within the characters and that the
  // whole base matches: "CONSOLE" has 7 characters and is not reserved.
  switch (base) {
    case 3:
      return MatchesAscii(chars, "AUX") || MatchesAscii(chars, "CON") ||
             MatchesAscii(chars, "NUL") || MatchesAscii(chars, "PRN");
    case 4:
      // Only the digits 1 to 9 are taken, so "COM1" is reserved here and "COM0" is not.
      return (MatchesAscii(chars, "COM") || MatchesAscii(chars, "LPT")) && chars[3] >= u'1' &&
             chars[3] <= u'9';
    case 6:
      return MatchesAscii(chars, "CLOCK") && chars[5] == u'$';
    default:
      return false;
  }
}
