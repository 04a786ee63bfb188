// Fuzz target: one authored JSON file. The first byte picks the loader (items, recipes, object
// templates, structures, models, input bindings, tuning), the rest is the file's text. Any input
// must end in the loader's error (or the parser's, for the loaders handed parsed JSON) or a loaded
// set, never in a crash, a hang or another kind of exception.
#include <cstddef>
#include <cstdint>
#include <exception>
#include <string>

#include <nlohmann/json.hpp>
#include <spdlog/spdlog.h>

#include "engine/core/TemplateRegistry.h"
#include "engine/core/Tuning.h"
#include "engine/platform/InputBindings.h"
#include "game/data/ItemTemplate.h"
#include "game/data/RecipeTemplate.h"
#include "game/models/ModelLibrary.h"
#include "game/session/GameTemplates.h"
#include "game/world/Structure.h"

namespace {

// The loaders' error lines are expected by the thousand here.
const bool kQuiet = [] {
  spdlog::set_level(spdlog::level::off);
  return true;
}();

void Load(uint8_t loader, const std::string& text) {
  switch (loader % 7) {
    case 0: vox::ItemTemplate::ParseText(text); return;
    case 1: vox::RecipeTemplate::ParseText(text, vox::ItemTemplate::dict()); return;
    default: break;
  }
  const nlohmann::json document = nlohmann::json::parse(text);
  switch (loader % 7) {
    case 2: {
      vox::TemplateRegistry registry;
      vox::RegisterGameTemplates(registry, document);
      return;
    }
    case 3: vox::LoadStructures(document, vox::GameTemplates()); return;
    case 4: vox::ModelLibrary::Parse(document); return;
    case 5: vox::InputBindings::FromJson(document); return;
    default: {
      vox::Tuning tuning;
      tuning.Load(document);
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  // Every loader reports a bad file with an exception derived from std::exception.
  try {
    Load(data[0], std::string(reinterpret_cast<const char*>(data) + 1, size - 1));
  } catch (const std::exception&) {
  }
  return 0;
}
