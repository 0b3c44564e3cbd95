// Death tests match standard error against a regular expression: a message
// is looked for as it stands.
#pragma once

#include <string>
#include <string_view>

inline std::string Escaped(const std::string& text) {
  std::string out;
  for (const char c : text) {
    if (std::string_view(".[]()*+?{}|^$\\").find(c) != std::string_view::npos) out += '\\';
    out += c;
  }
  return out;
}
