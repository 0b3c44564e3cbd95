// The whole generated content: the base pack, the language packs and the
// game packs of one program directory.
#pragma once

#include <string>

struct TContentOptions {
  std::string ProgramDir;
  std::string ContactSheetDir;  // one sheet per game; empty: none
  std::string PictureSheetDir;  // one sheet of worded pictures per language; empty: none
};

void WriteContentTree(const TContentOptions& options);
