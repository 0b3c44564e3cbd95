// Our ten game devices: one look per module name, the engine each module
// runs, and the number of segments the module hands out.
#pragma once

#include <string>
#include <vector>

#include "tools/game_art.h"

struct TCatalogEntry {
  TModuleLook Look;
  TEngineArt Engine;
};

std::vector<TCatalogEntry> GameCatalog();

// How many segment bytes the module's Step writes; -1 when the registry
// does not bind the module.
int32_t ModuleSegmentCount(const std::string& moduleName);
