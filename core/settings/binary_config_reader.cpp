#include "core/settings/binary_config_reader.h"

#include <algorithm>
#include <array>

#include "core/streams/stream_utils.h"

namespace {

// The little-endian value of N bytes, or 0 when not all of them are there.
template <size_t N>
uint32_t ReadLittleEndian(TBaseStream& stream) {
  std::array<uint8_t, N> bytes{};
  if (!ReadExact(stream, bytes.data(), static_cast<int32_t>(N))) return 0;
  uint32_t value = 0;
  for (size_t i = N; i-- > 0;) value = (value << 8) | bytes[i];
  return value;
}

// length bytes, zero where the stream runs out.
std::string ReadBytes(TBaseStream& stream, int32_t length) {
  std::string bytes(static_cast<size_t>(length), '\0');
  // A short read keeps what it got; the rest stays zero.
  ReadExact(stream, bytes.data(), length);
  return bytes;
}

}  // namespace

std::string TBinaryConfigReader::ReadString(std::string_view, std::string_view) {
  const int32_t length = static_cast<int32_t>(ReadLittleEndian<4>(Stream()));
  if (length <= 0) return {};
  // A length from the file sizes nothing beyond the data that is there.
  const int64_t left = std::max<int64_t>(0, StreamSize(Stream()) - StreamPosition(Stream()));
  return ReadBytes(Stream(), static_cast<int32_t>(std::min<int64_t>(length, left)));
}

std::string TBinaryConfigReader::ReadShortString(std::string_view, std::string_view) {
  return ReadBytes(Stream(), static_cast<int32_t>(ReadLittleEndian<1>(Stream())));
}

uint16_t TBinaryConfigReader::ReadWord(std::string_view, uint16_t) {
  return static_cast<uint16_t>(ReadLittleEndian<2>(Stream()));
}

int32_t TBinaryConfigReader::ReadInteger(std::string_view, int32_t) {
  return static_cast<int32_t>(ReadLittleEndian<4>(Stream()));
}

bool TBinaryConfigReader::ReadBool(std::string_view, bool) {
  return ReadLittleEndian<1>(Stream()) != 0;
}
