#pragma once
// The game's object templates, registered once per process with the authored values of
// assets/templates.json, shared by every scene of the process (a bot process has many).
#include "engine/core/TemplateRegistry.h"

namespace vox {

// Throws TemplateError / AssetError on a bad authored file, at first use.
const TemplateRegistry& GameTemplates();

// Builds a registry with the game's templates and the given authored values (tests).
void RegisterGameTemplates(TemplateRegistry& registry, const nlohmann::json& authored);

}  // namespace vox
