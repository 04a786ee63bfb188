/*
 * Looks for either display variable; one set to an empty string counts as unset.
 */
#include "engine/platform/Headless.h"

#include <cstdlib>

namespace vox {

bool HasDisplayEnvironment() {
  auto set = [](const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0';
  };
  return set("DISPLAY") || set("WAYLAND_DISPLAY");
}

}  // namespace vox
