// A small zip writer for tests: every field can be set by hand, so that
// damaged and unusual archives can be built byte by byte.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct TZipBuilderEntry {
  std::string Name;       // raw name bytes
  std::string Data;       // the stored (compressed) bytes
  uint16_t Method = 0;
  uint16_t Flags = 0;     // central and, unless LocalFlags is set, local flags
  std::optional<uint16_t> LocalFlags;
  std::optional<uint16_t> LocalMethod;
  std::optional<uint32_t> Crc;               // default: CRC-32 of Plain (or Data)
  std::optional<std::string> Plain;          // the decoded bytes, when Data is compressed
  std::optional<uint32_t> CompressedSize;    // central header overrides
  std::optional<uint32_t> UncompressedSize;
  std::optional<uint32_t> LocalOffset;
  uint32_t DosDateTime = 0x50212063;         // 2020-01-01 04:03:06
  bool Zip64Extra = false;   // sentinels in the central header, values in extra 0x0001
  bool DataDescriptor = false;
  bool BadLocalSignature = false;
  std::string LocalExtra;
  std::string CentralExtra;
  std::string Comment;
};

class TZipBuilder {
 public:
  // Returns the entry so that a test can adjust it before Finish.
  TZipBuilderEntry& Add(TZipBuilderEntry entry);
  TZipBuilderEntry& AddStored(const std::string& name, const std::string& data);
  // Raw Deflate of data (zlib, level 6).
  TZipBuilderEntry& AddDeflated(const std::string& name, const std::string& data);

  std::string ArchiveComment;
  bool Zip64EndRecord = false;
  // Overrides of the end record's directory fields.
  std::optional<uint32_t> EndDirSize;
  std::optional<uint32_t> EndDirOffset;
  // Bytes put before the first local header.
  std::string Prefix;

  std::string Finish() const;

 private:
  std::vector<TZipBuilderEntry> entries_;
};

std::string RawDeflate(const std::string& data, int level = 6);
uint32_t Crc32Of(const std::string& data);
void Put16(std::string& out, uint32_t value);
void Put32(std::string& out, uint32_t value);
void Put64(std::string& out, uint64_t value);
