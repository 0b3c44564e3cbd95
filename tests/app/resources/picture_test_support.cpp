// Helpers of the picture tests.
#include "tests/app/resources/picture_test_support.h"

#include <sys/wait.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

// Reads the pipe to its end before pclose, since a child blocked on a full pipe would never exit.
// A command killed by a signal counts as failed, and output then still holds what was read.
bool RunCommand(const std::string& command, TBytes& output) {
  output.clear();
  FILE* pipe = ::popen(command.c_str(), "r");
  if (pipe == nullptr) return false;
  uint8_t chunk[65536];
  size_t n = 0;
  while ((n = std::fread(chunk, 1, sizeof chunk, pipe)) > 0) output.insert(output.end(), chunk, chunk + n);
  const int status = ::pclose(pipe);
  return status != -1 && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// The error_code overload reports a path that cannot be examined as false instead of throwing.
bool FileExists(const std::string& path) {
  std::error_code error;
  return std::filesystem::exists(path, error);
}

// A file that cannot be opened yields an empty vector, the same as an empty file.
TBytes ReadBytes(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  return TBytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}

void FillStream(TMemoryDataStream& stream, const TBytes& bytes) {
  stream.Clear();
  stream.Write(bytes.data(), static_cast<int32_t>(bytes.size()));
  stream.SetPosition(0);
}

// Pixels lie in memory as blue, green, red and a fourth byte, so offset 2 goes first and offset 3
// is dropped. Needs a 32-bit picture.
TBytes PictureRgb(const TPixelBuffer& picture) {
  TBytes rgb;
  rgb.reserve(static_cast<size_t>(picture.Width) * static_cast<size_t>(picture.Height) * 3);
  for (int32_t y = 0; y < picture.Height; ++y) {
    const uint8_t* row = picture.Row(y);
    for (int32_t x = 0; x < picture.Width; ++x) {
      rgb.push_back(row[4 * x + 2]);
      rgb.push_back(row[4 * x + 1]);
      rgb.push_back(row[4 * x]);
    }
  }
  return rgb;
}

uint32_t PixelAt(const TPixelBuffer& picture, int32_t x, int32_t y) {
  uint32_t v = 0;
  std::memcpy(&v, picture.Row(y) + 4 * x, 4);
  return v;
}

TByteWriter& TByteWriter::U8(uint32_t v) {
  data_.push_back(static_cast<uint8_t>(v));
  return *this;
}

// U8 keeps just the low 8 bits, so no masking is needed: 0x1234 becomes 34 12.
TByteWriter& TByteWriter::U16(uint32_t v) { return U8(v).U8(v >> 8); }

TByteWriter& TByteWriter::U32(uint32_t v) { return U16(v).U16(v >> 16); }

TByteWriter& TByteWriter::Bytes(const TBytes& bytes) {
  data_.insert(data_.end(), bytes.begin(), bytes.end());
  return *this;
}

// The size and pixel offset fields of the file header stay 0. Header size 12 selects the short
// layout with 16-bit sides; negative sides are written in two's complement.
TBytes MakeBmp(const TBmpFields& fields) {
  TByteWriter w;
  w.U8('B').U8('M').U32(0).U16(0).U16(0).U32(0).U32(static_cast<uint32_t>(fields.HeaderSize));
  if (fields.HeaderSize == 12) {
    w.U16(static_cast<uint32_t>(fields.Width)).U16(static_cast<uint32_t>(fields.Height)).U16(1).U16(fields.BitCount);
  } else {
    w.U32(static_cast<uint32_t>(fields.Width)).U32(static_cast<uint32_t>(fields.Height)).U16(1).U16(fields.BitCount);
    w.U32(fields.Compression).U32(fields.ImageSize).U32(0).U32(0).U32(fields.ColourCount).U32(0);
    // Larger headers carry fields beyond the 40 bytes.
    for (int32_t i = 40; i < fields.HeaderSize; ++i) w.U8(0);
  }
  w.Bytes(fields.Palette).Bytes(fields.Pixels);
  return w.Data();
}
