#pragma once
// The world's authored data that the session hands to the generator: the structures of
// assets/structures.json, read once per process (a bot process or a test builds many scenes).
#include "game/world/Structure.h"

namespace vox {

class TemplateRegistry;

// Throws std::runtime_error / AssetError on a bad file, at first use.
const StructureSet& AuthoredStructures(const TemplateRegistry& templates);

}  // namespace vox
