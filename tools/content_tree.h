// The whole generated content: the base pack, the language packs and the
// game packs of one program directory.
#pragma once

#include <string>

struct TContentOptions {
  std::string ProgramDir;
  std::string ContactSheetDir;  // empty: none
};

void WriteContentTree(const TContentOptions& options);
