#include "core/settings/text_config_reader.h"

#include <algorithm>
#include <cstring>

#include "core/lists/ansi_string.h"
#include "core/lists/integer_text.h"
#include "core/streams/stream_utils.h"

namespace {

constexpr int32_t kRoot = 0;
constexpr int32_t kReadChunk = 16384;
// Either byte ends a line; CR LF together is one line end.
constexpr std::string_view kLineEndBytes = "\r\n";
constexpr std::string_view kCrLf = "\r\n";
constexpr std::string_view kSeparator = " = ";
constexpr std::string_view kGroupPrefix = "GROUP ";
constexpr std::string_view kGroupEnd = "END";

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

// "##" is "#", "#" and two digits the byte of that decimal value, "#"
// before anything else is dropped, and a final "#" stays.
std::string Unescape(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  size_t i = 0;
  while (i < s.size()) {
    const char c = s[i];
    if (c != '#' || i + 1 == s.size()) {
      out += c;
      ++i;
    } else if (s[i + 1] == '#') {
      out += '#';
      i += 2;
    } else if (i + 2 < s.size() && IsDigit(s[i + 1]) && IsDigit(s[i + 2])) {
      out += static_cast<char>((s[i + 1] - '0') * 10 + (s[i + 2] - '0'));
      i += 3;
    } else {
      ++i;
    }
  }
  return out;
}

}  // namespace

TTextConfigReader::TTextConfigReader(TBaseStream& stream) : TConfigReader(stream) {
  nodes_.emplace_back();
  Load();
}

std::string TTextConfigReader::ChildKey(int32_t node, std::string_view name) {
  std::string key(sizeof node, '\0');
  std::memcpy(key.data(), &node, sizeof node);
  key += UpperCaseAscii(name);
  return key;
}

int32_t TTextConfigReader::FindOrAddChild(int32_t node, std::string_view name) {
  const auto [it, added] = children_.try_emplace(ChildKey(node, name), 0);
  if (added) {
    it->second = static_cast<int32_t>(nodes_.size());
    nodes_.push_back(TTextConfigNode{node, std::string(name), {}});
  }
  return it->second;
}

const std::string* TTextConfigReader::GetValue(std::string_view key) const {
  const auto it = children_.find(ChildKey(current_, key));
  return it == children_.end() ? nullptr : &nodes_[static_cast<size_t>(it->second)].Value;
}

void TTextConfigReader::Load() {
  TBaseStream& stream = Stream();
  const int64_t left = std::min(StreamSize(stream) - StreamPosition(stream), kMaxFileSize);
  if (left <= 0) return;
  std::string text(static_cast<size_t>(left), '\0');
  size_t got = 0;
  while (got < text.size()) {
    const int32_t want = static_cast<int32_t>(std::min<size_t>(text.size() - got, kReadChunk));
    const int32_t n = stream.Read(text.data() + got, want);
    if (n <= 0) break;
    got += static_cast<size_t>(n);
  }
  text.resize(got);

  // CR LF, LF and CR each end a line: a file written by hand is as likely
  // to end its lines with LF alone. The whole text is split at once, so a
  // CR LF is one line end wherever the reads happened to cut it. Text after
  // the last line end is a last line.
  current_ = kRoot;
  const std::string_view all(text);
  size_t start = 0;
  while (start < all.size()) {
    const size_t end = all.find_first_of(kLineEndBytes, start);
    if (end == std::string_view::npos) {
      ParseLine(all.substr(start));
      break;
    }
    ParseLine(all.substr(start, end - start));
    start = all.substr(end).starts_with(kCrLf) ? end + kCrLf.size() : end + 1;
  }
  current_ = kRoot;
}

void TTextConfigReader::ParseLine(std::string_view rawLine) {
  const std::string line = TrimSpacesAnsi(rawLine);
  const std::string upper = UpperCaseAscii(line);
  if (upper.starts_with(kGroupPrefix)) {
    current_ = FindOrAddChild(current_, std::string_view(line).substr(kGroupPrefix.size()));
    return;
  }
  if (upper == kGroupEnd) {
    EndGroup({});
    return;
  }
  const size_t separator = line.find(kSeparator);
  if (separator == std::string::npos) {
    // Not a setting: it lands on the empty key, which nobody reads.
    nodes_[static_cast<size_t>(FindOrAddChild(current_, {}))].Value =
        line.substr(std::min<size_t>(2, line.size()));
    return;
  }
  const int32_t node = FindOrAddChild(current_, std::string_view(line).substr(0, separator));
  nodes_[static_cast<size_t>(node)].Value = line.substr(separator + kSeparator.size());
}

void TTextConfigReader::BeginGroup(std::string_view name) {
  current_ = FindOrAddChild(current_, name);
}

void TTextConfigReader::EndGroup(std::string_view) {
  if (current_ != kRoot) current_ = nodes_[static_cast<size_t>(current_)].Parent;
}

std::string TTextConfigReader::ReadString(std::string_view key, std::string_view defaultValue) {
  const std::string* value = GetValue(key);
  if (value == nullptr) return std::string(defaultValue);
  // The first and last characters are the quotes, whatever they really are.
  if (value->size() < 2) return {};
  return Unescape(std::string_view(*value).substr(1, value->size() - 2));
}

std::string TTextConfigReader::ReadShortString(std::string_view key,
                                               std::string_view defaultValue) {
  std::string value = ReadString(key, defaultValue);
  if (value.size() > 255) value.resize(255);
  return value;
}

uint16_t TTextConfigReader::ReadWord(std::string_view key, uint16_t defaultValue) {
  if (GetValue(key) == nullptr) return defaultValue;
  const int32_t value = ReadInteger(key, 0);
  return value >= 0 && value <= 65535 ? static_cast<uint16_t>(value) : 0;
}

int32_t TTextConfigReader::ReadInteger(std::string_view key, int32_t defaultValue) {
  const std::string* value = GetValue(key);
  return value == nullptr ? defaultValue : AnsiStrToIntOrZero(*value);
}

bool TTextConfigReader::ReadBool(std::string_view key, bool defaultValue) {
  const std::string* value = GetValue(key);
  return value == nullptr ? defaultValue : AnsiStrToIntOrZero(*value) != 0;
}
