/*
 * Writes zip archives into a string. The Add methods collect entries, and Finish walks them once,
 * appending local headers and data to one string and central directory records to another, then
 * joins the two and adds the end records. Numbers go through Put16, Put32 and Put64, which build
 * on one another. The overrides change just the field written, not the layout, so a test can make
 * a header disagree with the bytes it describes. Finish changes nothing in the builder and can be
 * called again.
 */
#include "tests/support/zip_builder.h"

#include <stdexcept>

#include <zlib.h>

// Zip numbers are little-endian, and bits above the 16th are dropped. Put32 of 0x04034B50
// therefore gives the bytes 50 4B 03 04, the "PK" that opens a local header.
void Put16(std::string& out, uint32_t value) {
  out += static_cast<char>(value & 0xFF);
  out += static_cast<char>((value >> 8) & 0xFF);
}

void Put32(std::string& out, uint32_t value) {
  Put16(out, value & 0xFFFF);
  Put16(out, value >> 16);
}

void Put64(std::string& out, uint64_t value) {
  Put32(out, static_cast<uint32_t>(value));
  Put32(out, static_cast<uint32_t>(value >> 32));
}

uint32_t Crc32Of(const std::string& data) {
  return static_cast<uint32_t>(
      crc32(0, reinterpret_cast<const Bytef*>(data.data()), static_cast<uInt>(data.size())));
}

std::string RawDeflate(const std::string& data, int level) {
  z_stream z{};
  // Negative window bits ask zlib for a bare Deflate stream without its header and checksum, which
  // is what zip method 8 holds.
  if (deflateInit2(&z, level, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) != Z_OK) {
    throw std::runtime_error("deflateInit2 failed");
  }
  // deflateBound gives room for the worst case, so one deflate call with Z_FINISH must reach
  // Z_STREAM_END; any other result is an error.
  std::string out(deflateBound(&z, static_cast<uLong>(data.size())) + 16, '\0');
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
  z.avail_in = static_cast<uInt>(data.size());
  z.next_out = reinterpret_cast<Bytef*>(out.data());
  z.avail_out = static_cast<uInt>(out.size());
  const int rc = deflate(&z, Z_FINISH);
  // Called before the result is checked, so that zlib's memory is freed when the function throws
  // too.
  deflateEnd(&z);
  if (rc != Z_STREAM_END) {
    throw std::runtime_error("deflate failed");
  }
  out.resize(z.total_out);
  return out;
}

TZipBuilderEntry& TZipBuilder::Add(TZipBuilderEntry entry) {
  entries_.push_back(std::move(entry));
  // The reference points into the vector, so the next Add may invalidate it; adjust an entry
  // before adding another.
  return entries_.back();
}

TZipBuilderEntry& TZipBuilder::AddStored(const std::string& name, const std::string& data) {
  TZipBuilderEntry entry;
  entry.Name = name;
  entry.Data = data;
  return Add(std::move(entry));
}

TZipBuilderEntry& TZipBuilder::AddDeflated(const std::string& name, const std::string& data) {
  TZipBuilderEntry entry;
  entry.Name = name;
  entry.Data = RawDeflate(data);
  // Finish takes the CRC and the uncompressed size from Plain, as Data now holds compressed bytes.
  entry.Plain = data;
  entry.Method = 8;
  return Add(std::move(entry));
}

std::string TZipBuilder::Finish() const {
  std::string body = Prefix;
  std::string directory;
  for (const TZipBuilderEntry& e : entries_) {
    // Offsets count from the start of the output, Prefix included: with a 10-byte Prefix the first
    // entry lies at 10.
    const uint32_t offset = static_cast<uint32_t>(body.size());
    const std::string& plain = e.Plain ? *e.Plain : e.Data;
    const uint32_t crc = e.Crc ? *e.Crc : Crc32Of(plain);
    // Flag bit 3 says that the CRC and sizes follow the data. The local header then has 0 in their
    // place, and the real values are written after the data.
    const uint16_t flags = static_cast<uint16_t>(e.Flags | (e.DataDescriptor ? 0x0008 : 0));
    const uint16_t localFlags = e.LocalFlags ? *e.LocalFlags : flags;
    const uint32_t compressed = static_cast<uint32_t>(e.Data.size());
    const uint32_t uncompressed = static_cast<uint32_t>(plain.size());

    Put32(body, e.BadLocalSignature ? 0x04034B51 : 0x04034B50);
    Put16(body, 20);
    Put16(body, localFlags);
    Put16(body, e.LocalMethod ? *e.LocalMethod : e.Method);
    Put32(body, e.DosDateTime);
    Put32(body, e.DataDescriptor ? 0 : crc);
    Put32(body, e.DataDescriptor ? 0 : compressed);
    Put32(body, e.DataDescriptor ? 0 : uncompressed);
    Put16(body, static_cast<uint32_t>(e.Name.size()));
    Put16(body, static_cast<uint32_t>(e.LocalExtra.size()));
    body += e.Name;
    body += e.LocalExtra;
    body += e.Data;
    if (e.DataDescriptor) {
      Put32(body, 0x08074B50);
      Put32(body, crc);
      Put32(body, compressed);
      Put32(body, uncompressed);
    }

    // These overrides reach the central record alone; the local header and the descriptor keep the
    // true sizes.
    uint32_t cdCompressed = e.CompressedSize ? *e.CompressedSize : compressed;
    uint32_t cdUncompressed = e.UncompressedSize ? *e.UncompressedSize : uncompressed;
    uint32_t cdOffset = e.LocalOffset ? *e.LocalOffset : offset;
    std::string extra = e.CentralExtra;
    if (e.Zip64Extra) {
      // The extra field holds three 8-byte values, hence 24, in the order the format fixes. The
      // 0xFFFFFFFF put in the 32-bit fields sends a reader here, so overridden values land here as
      // well.
      Put16(extra, 0x0001);
      Put16(extra, 24);
      Put64(extra, cdUncompressed);
      Put64(extra, cdCompressed);
      Put64(extra, cdOffset);
      cdCompressed = cdUncompressed = cdOffset = 0xFFFFFFFF;
    }
    Put32(directory, 0x02014B50);
    Put16(directory, 0x031E);
    Put16(directory, 20);
    Put16(directory, flags);
    Put16(directory, e.Method);
    Put32(directory, e.DosDateTime);
    Put32(directory, crc);
    Put32(directory, cdCompressed);
    Put32(directory, cdUncompressed);
    Put16(directory, static_cast<uint32_t>(e.Name.size()));
    Put16(directory, static_cast<uint32_t>(extra.size()));
    Put16(directory, static_cast<uint32_t>(e.Comment.size()));
    // Starting disk and internal attributes, then the external attributes, all 0.
    Put16(directory, 0);
    Put16(directory, 0);
    Put32(directory, 0);
    Put32(directory, cdOffset);
    directory += e.Name;
    directory += extra;
    directory += e.Comment;
  }

  std::string out = body;
  const uint64_t dirOffset = out.size();
  out += directory;
  if (Zip64EndRecord) {
    const uint64_t zip64Offset = out.size();
    Put32(out, 0x06064B50);
    // The record's size without its signature and this field itself: 56 - 12 = 44.
    Put64(out, 44);
    Put16(out, 0x031E);
    Put16(out, 45);
    Put32(out, 0);
    Put32(out, 0);
    Put64(out, entries_.size());
    Put64(out, entries_.size());
    Put64(out, directory.size());
    Put64(out, dirOffset);
    // The locator, which leads a reader from the end record back to the zip64 record; it has to
    // stand directly before the end record.
    Put32(out, 0x07064B50);
    Put32(out, 0);
    Put64(out, zip64Offset);
    Put32(out, 1);
  }
  Put32(out, 0x06054B50);
  Put16(out, 0);
  Put16(out, 0);
  // With a zip64 record, the counts, size and offset here are filled with ones to send the reader
  // there. EndDirSize and EndDirOffset still win over that.
  const uint32_t count = Zip64EndRecord ? 0xFFFF : static_cast<uint32_t>(entries_.size());
  Put16(out, count);
  Put16(out, count);
  Put32(out, EndDirSize ? *EndDirSize
                        : (Zip64EndRecord ? 0xFFFFFFFF : static_cast<uint32_t>(directory.size())));
  Put32(out, EndDirOffset ? *EndDirOffset
                          : (Zip64EndRecord ? 0xFFFFFFFF : static_cast<uint32_t>(dirOffset)));
  Put16(out, static_cast<uint32_t>(ArchiveComment.size()));
  out += ArchiveComment;
  return out;
}
