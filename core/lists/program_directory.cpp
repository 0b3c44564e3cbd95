#include "core/lists/program_directory.h"

#include <cerrno>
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

// The working folder with its trailing slash; empty when it cannot be had.
std::u16string WorkingDirectory() {
  std::string folder(4096, '\0');
  while (getcwd(folder.data(), folder.size()) == nullptr) {
    if (errno != ERANGE || folder.size() >= (size_t{1} << 20)) return {};
    folder.resize(folder.size() * 2);
  }
  folder.resize(folder.find('\0'));
  if (folder.empty() || folder.back() != '/') folder += '/';
  return SystemToUtf16(folder);
}

void SetProgramDirectory(std::u16string_view argument0) {
  if (Utf16CharPos(u'/', argument0) > 0) {
    ProgramDirectory = Utf16ExtractFilePath(argument0);
    // A relative folder made whole, so that a message naming a pack names
    // the file wherever it is read.
    if (ProgramDirectory.front() != u'/') {
      std::u16string_view relative = ProgramDirectory;
      while (Utf16StartsWith(u"./", relative)) relative.remove_prefix(2);
      const std::u16string working = WorkingDirectory();
      if (!working.empty()) ProgramDirectory = working + std::u16string(relative);
    }
  } else {
    ProgramDirectory = ExecutableDirectory();
  }
}

void ClearProgramDirectory() { ProgramDirectory.clear(); }
