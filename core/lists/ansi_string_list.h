// A growable list of 8-bit strings: the lines of a settings file while it is
// parsed.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class TAnsiStringList {
 public:
  TAnsiStringList() = default;

  // Appends and returns the new string's index.
  int32_t Add(std::string_view s);
  // No range check: callers keep 0 <= index < Count().
  const std::string& Get(int32_t index) const;
  int32_t Count() const { return static_cast<int32_t>(items_.size()); }
  int32_t Capacity() const { return capacity_; }
  void Clear();

 private:
  std::vector<std::string> items_;
  int32_t capacity_ = 0;
};
