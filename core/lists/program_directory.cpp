#include "core/lists/program_directory.h"

#include <string>

#include <unistd.h>

#include "core/lists/file_names.h"
#include "core/lists/system_encoding.h"
#include "core/lists/utf16_string.h"

std::u16string ProgramDirectory;

std::u16string ExecutableDirectory() {
  std::string target(4096, '\0');
  for (;;) {
    const ssize_t length =
        readlink("/proc/self/exe", target.data(), target.size());
    if (length < 0) return {};
    if (static_cast<size_t>(length) < target.size()) {
      target.resize(static_cast<size_t>(length));
      break;
    }
    // Possibly cut off: try again with room to spare.
    if (target.size() >= (size_t{1} << 20)) return {};
    target.resize(target.size() * 2);
  }
  return Utf16ExtractFilePath(SystemToUtf16(target));
}

void SetProgramDirectory(std::u16string_view argument0) {
  if (Utf16CharPos(u'/', argument0) > 0) {
    ProgramDirectory = Utf16ExtractFilePath(argument0);
  } else {
    ProgramDirectory = ExecutableDirectory();
  }
}

void ClearProgramDirectory() { ProgramDirectory.clear(); }
