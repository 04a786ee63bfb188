/*
 * Relays network destruction as a message, warning when unhandled.
 */
#include "game/session/NetworkOnDestroyFix.h"

#include <spdlog/spdlog.h>

#include "engine/core/GameObject.h"
#include "engine/core/LogText.h"

namespace vox {

void NetworkOnDestroyFix::OnNetworkDestroy() {
  // A host stops here too, since it is also the server.
  if (IsServer()) return;
  if (!Object().SendMessage("OnDestroy")) {
    spdlog::warn("{}: no component handles OnDestroy", LogText(Object().name));
  }
}

}  // namespace vox
