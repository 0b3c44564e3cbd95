// Reading zip packs: finding the central directory (zip64 included), walking
// its entries, turning entry names into safe relative paths, and decoding a
// chosen entry into a caller's stream with its CRC-32 checked. Nothing is
// kept open between walks and nothing is ever written to the file system.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "core/streams/base_stream.h"

// Results of DecodeZipEntry and DecodeByMethod.
inline constexpr uint8_t kDecodeOk = 0;
inline constexpr uint8_t kDecodeFailed = 1;
inline constexpr uint8_t kDecodeUnsupported = 3;
inline constexpr uint8_t kDecodeBZip2Failure = 5;  // no work buffer or a failed write
inline constexpr uint8_t kDecodeCrcMismatch = 6;   // also a bzip2 data error
inline constexpr uint8_t kDecodeEncrypted = 7;

// Results of a filter: every value other than these three also skips.
inline constexpr uint8_t kFilterAbort = 0;    // the walk ends with false
inline constexpr uint8_t kFilterStop = 1;     // the walk ends with true
inline constexpr uint8_t kFilterSkip = 2;
inline constexpr uint8_t kFilterExtract = 3;  // decode into the target the filter set

// Results of a completion: every other value goes on with the next entry.
inline constexpr uint8_t kDoneAbort = 0;
inline constexpr uint8_t kDoneStop = 1;
inline constexpr uint8_t kDoneContinue = 2;

// No decoded entry may be larger, whatever its header says.
inline constexpr int64_t kMaxZipEntrySize = int64_t{256} << 20;

// What the callbacks see of one entry.
struct TZipEntryInfo {
  // The safe relative name, components joined by backslashes; never empty.
  std::u16string Name;
  // The uncompressed size from the central directory.
  int64_t Size = 0;
  // All three hold the entry's time in 100-ns units since 1601-01-01.
  int64_t CreationTime = 0;
  int64_t LastAccessTime = 0;
  int64_t LastWriteTime = 0;
  uint32_t Attributes = 0;
  // The name ends with the separator.
  bool IsDirectory = false;
};

// Sees every entry before anything of it is decoded. To extract the entry it
// stores the target in `target` and returns kFilterExtract; a null target
// then skips the entry.
using TZipFilterFunc = uint8_t (*)(void* userData, const TZipEntryInfo& entry, TBaseStream*& target);
// Called after an extracted entry was decoded (not when its local header was
// unusable).
using TZipDoneFunc = uint8_t (*)(void* userData, const TZipEntryInfo& entry, TBaseStream* target,
                                 uint8_t decodeResult);
using TZipWorker = bool (*)(TBaseStream& stream, void* userData, TZipFilterFunc filter,
                            TZipDoneFunc completion);

// One walk over one opened pack.
struct TZipWalkState {
  TBaseStream* Stream = nullptr;  // not owned
  int64_t DirOffset = 0;          // first central directory header
  int64_t DirSize = 0;            // the walk's byte budget
  int64_t ArchiveSize = 0;        // every header and data range must lie inside
};

// Opens `fileName` through a 2048-byte buffered stream and runs `worker` on
// it (always WalkZipStream); false without callbacks when the pack cannot be
// opened. The pack is closed before this returns.
bool WalkZipArchive(TZipWorker worker, std::u16string_view fileName, void* userData,
                    TZipFilterFunc filter, TZipDoneFunc completion);
// True when the end record was found and the directory walk did not fail or
// was stopped by a callback.
bool WalkZipStream(TBaseStream& stream, void* userData, TZipFilterFunc filter,
                   TZipDoneFunc completion);

bool FindEndOfCentralDirectory(TZipWalkState& state);
bool WalkCentralDirectory(TZipWalkState& state, void* userData, TZipFilterFunc filter,
                          TZipDoneFunc completion);

// Decodes one entry from `source`, positioned at its data, into `target`:
// refuses encrypted entries, checks the data range against the pack, caps the
// output at the declared size and compares the CRC-32.
uint8_t DecodeZipEntry(TBaseStream& source, uint16_t localFlags, uint16_t localMethod,
                       int64_t compressedSize, int64_t uncompressedSize, uint32_t expectedCrc,
                       TBaseStream& target);
// The dispatch on the compression method.
uint8_t DecodeByMethod(TBaseStream& source, TBaseStream& dest, int32_t method,
                       int64_t compressedSize, int64_t uncompressedSize, uint16_t flags);

// The parameters of a PPMd entry from the word that starts its data; false
// for an order below 2 or a restore method above 2.
struct TPpmdParameters {
  int32_t MemoryMB = 0;
  int32_t Order = 0;
  int32_t Restore = 0;
};
bool DecodePpmdParameterWord(uint16_t word, TPpmdParameters& parameters);

// The DOS time in the low 16 bits, the date in the high 16 bits; 0 when zero
// or invalid, else 100-ns units since 1601-01-01 00:00.
int64_t DosDateTimeToFileTime(uint32_t dosDateTime);

// Names without the UTF-8 flag: one trailing CR dropped, control bytes "_".
std::string CleanOemEntryName(std::string_view name);
// From the system's 8-bit character set.
std::u16string AnsiToUtf16(std::string_view name);
// The sanitised relative path: "/" and "\" both separate, "." and ".." are
// resolved without leaving the root, every component is cleaned; components
// are joined by backslashes and a trailing separator is kept.
std::u16string MakeSafeRelativePath(std::u16string_view name);
std::u16string CleanPathComponent(std::u16string_view component);
bool IsReservedDeviceName(const char16_t* chars, int32_t length);
