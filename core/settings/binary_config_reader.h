// Reads raw little-endian fields in stream order; keys, defaults and groups
// are ignored. Data that ends early gives 0 for numbers and lengths, and
// zeros for the bytes of a string that are not there.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "core/settings/config_reader.h"

class TBinaryConfigReader final : public TConfigReader {
 public:
  explicit TBinaryConfigReader(TBaseStream& stream) : TConfigReader(stream) {}

  void BeginGroup(std::string_view) override {}
  void EndGroup(std::string_view) override {}
  // A signed 4-byte length L, then L bytes; L <= 0 gives an empty string.
  // The string never holds more than the bytes left in the stream.
  std::string ReadString(std::string_view key, std::string_view defaultValue) override;
  // A 1-byte length N, then N bytes.
  std::string ReadShortString(std::string_view key, std::string_view defaultValue) override;
  uint16_t ReadWord(std::string_view key, uint16_t defaultValue) override;
  int32_t ReadInteger(std::string_view key, int32_t defaultValue) override;
  // One byte, non-zero for true.
  bool ReadBool(std::string_view key, bool defaultValue) override;
};
