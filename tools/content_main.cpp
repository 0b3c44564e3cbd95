// The content generator: writes Base/ and Games/ of a program directory.
//   orvane_content PROGRAM_DIR [--contact-sheets DIR]
#include <cstdio>
#include <exception>
#include <filesystem>
#include <string>

#include "tools/content_tree.h"

int main(int argc, char** argv) {
  if (argc != 2 && !(argc == 4 && std::string(argv[2]) == "--contact-sheets")) {
    std::fprintf(stderr, "usage: %s PROGRAM_DIR [--contact-sheets DIR]\n", argv[0]);
    return 2;
  }
  try {
    TContentOptions options;
    options.ProgramDir = argv[1];
    if (argc == 4) {
      options.ContactSheetDir = argv[3];
    }
    WriteContentTree(options);
  } catch (const std::exception& error) {
    std::fprintf(stderr, "orvane_content: %s\n", error.what());
    return 1;
  }
  return 0;
}
