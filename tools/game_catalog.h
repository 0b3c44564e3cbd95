// Our ten game devices: one look per module name, the engine each module
// runs, and the number of segments the module hands out.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "tools/game_art.h"

struct TCatalogEntry {
  TModuleLook Look;
  std::optional<TEngineArt> Engine;  // empty while the engine has no layout here
};

std::vector<TCatalogEntry> GameCatalog();

// How many segment bytes the module's Step writes; -1 when the registry
// does not bind the module.
int32_t ModuleSegmentCount(const std::string& moduleName);
