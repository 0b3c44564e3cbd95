/*
 * Writes settings to the stream as indented text lines, piece by piece as the calls come.
 * BeginGroup raises indent_ after its line and EndGroup lowers it before its own, so both lines of
 * a group align. Values become text first and then pass through WriteSetting; only strings are
 * quoted and escaped.
 */
#include "core/settings/text_config_writer.h"

#include "core/lists/ansi_string.h"
#include "core/lists/integer_text.h"
#include "core/streams/stream_utils.h"

namespace {

constexpr std::string_view kLineEnd = "\r\n";

}  // namespace

std::string EscapeConfigString(std::string_view value) {
  std::string out = "\"";
  for (const char c : value) {
    // Where char is signed, bytes from 0x80 up would be negative and count as control bytes
    // without this cast.
    const auto byte = static_cast<uint8_t>(c);
    if (byte < 32) {
      out += '#';
      // The reader takes exactly two digits, so a tab becomes "#09".
      out += IntToAnsiStrPadded(byte, 2);
    } else if (c == '#') {
      out += "##";
    } else {
      // An inner quote needs no escape, because the reader just strips the first and last
      // characters.
      out += c;
    }
  }
  out += '"';
  return out;
}

void TTextConfigWriter::WritePiece(std::string_view bytes) {
  // Failures are not reported: an unopened file simply gets nothing.
  WriteExact(Stream(), bytes.data(), static_cast<int32_t>(bytes.size()));
}

void TTextConfigWriter::WriteSetting(std::string_view key, std::string_view valueText) {
  std::string head = SpaceString(indent_);
  head += key;
  head += " = ";
  WritePiece(head);
  WritePiece(valueText);
  WritePiece(kLineEnd);
}

void TTextConfigWriter::BeginGroup(std::string_view name) {
  std::string line = SpaceString(indent_);
  line += "group ";
  line += name;
  line += kLineEnd;
  WritePiece(line);
  indent_ += kIndentStep;
}

void TTextConfigWriter::EndGroup(std::string_view) {
  // An unmatched call still writes its line, but the indent stays at zero or above.
  if (indent_ >= kIndentStep) indent_ -= kIndentStep;
  std::string line = SpaceString(indent_);
  line += "end";
  line += kLineEnd;
  WritePiece(line);
}

void TTextConfigWriter::WriteString(std::string_view key, std::string_view value) {
  WriteSetting(key, EscapeConfigString(value));
}

void TTextConfigWriter::WriteInteger(std::string_view key, int32_t value) {
  WriteSetting(key, IntToAnsiStr(value));
}

void TTextConfigWriter::WriteBool(std::string_view key, bool value) {
  WriteSetting(key, value ? "1" : "0");
}
