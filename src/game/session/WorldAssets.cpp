/*
 * Loads the authored structures on the first call; later calls return that same set, whichever
 * templates they pass.
 */
#include "game/session/WorldAssets.h"

#include <nlohmann/json.hpp>

#include "engine/core/Assets.h"

namespace vox {

const StructureSet& AuthoredStructures(const TemplateRegistry& templates) {
  static const StructureSet structures = LoadStructures(LoadJsonFile(AssetsDir() / "structures.json"), templates);
  return structures;
}

}  // namespace vox
