// Reads the user's settings file: one "Key = Value" line per setting, ended
// by CR LF, LF or CR, with optional "GROUP name" ... "END" nesting. The
// whole file is parsed by the constructor; keys are then looked up ignoring
// ASCII case, and a missing key gives the caller's default.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/settings/config_reader.h"

// A group or a key; both share one name space per group. A group's Value
// stays empty.
struct TTextConfigNode {
  int32_t Parent = -1;  // index of the parent node, -1 for the root
  std::string Name;
  std::string Value;
};

class TTextConfigReader final : public TConfigReader {
 public:
  // Only this much of a file is read; the rest is ignored.
  static constexpr int64_t kMaxFileSize = 1 << 20;

  // Loads and parses the stream from its position to its end. Never fails:
  // a read failure ends the loading with what was read.
  explicit TTextConfigReader(TBaseStream& stream);

  // Enters the group of that name (any case), adding an empty one when there
  // is none.
  void BeginGroup(std::string_view name) override;
  // Leaves the current group; at the top level nothing changes. The name is
  // not checked.
  void EndGroup(std::string_view name) override;
  // The value without its first and last characters (the quotes), with "#"
  // escapes undone.
  std::string ReadString(std::string_view key, std::string_view defaultValue) override;
  // ReadString cut to 255 bytes.
  std::string ReadShortString(std::string_view key, std::string_view defaultValue) override;
  // ReadInteger; a value outside 0..65535 gives 0, as a malformed one does.
  uint16_t ReadWord(std::string_view key, uint16_t defaultValue) override;
  // A present key whose value is not a number gives 0, not the default.
  int32_t ReadInteger(std::string_view key, int32_t defaultValue) override;
  // ReadInteger != 0.
  bool ReadBool(std::string_view key, bool defaultValue) override;

  // Every node in order of creation; the root first.
  const std::vector<TTextConfigNode>& Nodes() const { return nodes_; }

 private:
  void Load();
  void ParseLine(std::string_view line);
  int32_t FindOrAddChild(int32_t node, std::string_view name);
  // The value of the key in the current group, nullptr when missing.
  const std::string* GetValue(std::string_view key) const;
  static std::string ChildKey(int32_t node, std::string_view name);

  // A flat tree: nothing recurses, however deep the groups nest.
  std::vector<TTextConfigNode> nodes_;
  // Parent index and upper-cased name -> child index, so that look-ups do
  // not grow with the number of keys.
  std::unordered_map<std::string, int32_t> children_;
  int32_t current_ = 0;
};
