/*
 * Keeps the command line in one process-wide vector, still in the system's 8-bit encoding, and
 * converts an argument to UTF-16 each time it is asked for. Before InitProgramArguments the count
 * is 0 and lookups give empty text.
 */
#include "core/lists/program_args.h"

#include <vector>

#include "core/lists/system_encoding.h"

namespace {

// Function-local so that nothing runs before main.
std::vector<std::string>& Arguments() {
  static std::vector<std::string> arguments;
  return arguments;
}

}  // namespace

void InitProgramArguments(int argc, const char* const* argv) {
  std::vector<std::string>& arguments = Arguments();
  // Cleared first so that a repeated call replaces the arguments instead of appending to them.
  arguments.clear();
  for (int i = 0; i < argc; ++i) {
    // A null entry is kept as an empty string, so later arguments hold their index.
    arguments.emplace_back(argv[i] != nullptr ? argv[i] : "");
  }
}

int32_t Utf16ParamCount() {
  return static_cast<int32_t>(Arguments().size());
}

std::u16string Utf16ParamStr(int32_t index) {
  const std::vector<std::string>& arguments = Arguments();
  if (index < 0 || static_cast<size_t>(index) >= arguments.size()) return {};
  return SystemToUtf16(arguments[static_cast<size_t>(index)]);
}
