// The content generator: writes Base/ and Games/ of a program directory.
//   orvane_content PROGRAM_DIR [--contact-sheets DIR] [--picture-sheets DIR]
// --contact-sheets writes one PNG per game, --picture-sheets one PNG of the
// worded menu pictures per language.
#include <cstdio>
#include <exception>
#include <string>

#include "tools/content_tree.h"

int main(int argc, char** argv) {
  TContentOptions options;
  bool usage = argc < 2 || argc % 2 != 0;
  if (!usage) {
    options.ProgramDir = argv[1];
  }
  for (int i = 2; !usage && i + 1 < argc; i += 2) {
    const std::string option = argv[i];
    if (option == "--contact-sheets") {
      options.ContactSheetDir = argv[i + 1];
    } else if (option == "--picture-sheets") {
      options.PictureSheetDir = argv[i + 1];
    } else {
      usage = true;
    }
  }
  if (usage) {
    std::fprintf(stderr, "usage: %s PROGRAM_DIR [--contact-sheets DIR] [--picture-sheets DIR]\n",
                 argv[0]);
    return 2;
  }
  try {
    WriteContentTree(options);
  } catch (const std::exception& error) {
    std::fprintf(stderr, "orvane_content: %s\n", error.what());
    return 1;
  }
  return 0;
}
