// Writes the user's settings file: one "Key = Value" line per setting,
// ended by CR LF, in the form the text reader reads back.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "core/settings/config_reader.h"

class TTextConfigWriter final : public TConfigWriter {
 public:
  // Spaces added before every line inside a group.
  static constexpr int32_t kIndentStep = 2;

  explicit TTextConfigWriter(TBaseStream& stream) : TConfigWriter(stream) {}

  // Writes "group " + name and indents the lines that follow. The name must
  // be neither empty nor end in a blank: the reader trims lines, and a bare
  // "group" opens nothing.
  void BeginGroup(std::string_view name) override;
  // Writes "end" at the indent of the matching BeginGroup.
  void EndGroup(std::string_view name) override;
  // The value between double quotes; bytes below 32 become "#" and two
  // decimal digits, "#" becomes "##", every other byte stays.
  void WriteString(std::string_view key, std::string_view value) override;
  // Decimal, with a minus sign when negative.
  void WriteInteger(std::string_view key, int32_t value) override;
  // 1 or 0.
  void WriteBool(std::string_view key, bool value) override;

  // Spaces before every line: 0 until a group is begun.
  int32_t Indent() const { return indent_; }

 private:
  void WriteSetting(std::string_view key, std::string_view valueText);
  void WritePiece(std::string_view bytes);

  int32_t indent_ = 0;
};

// The quoted, escaped form of a string value.
std::string EscapeConfigString(std::string_view value);
