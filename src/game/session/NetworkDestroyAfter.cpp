/*
 * Start sets a timer by handler name, CallHandler turns that name back into a call of Helper, and
 * Helper destroys the object through the server's spawner.
 */
#include "game/session/NetworkDestroyAfter.h"

#include <spdlog/spdlog.h>

#include "engine/core/GameObject.h"
#include "engine/net/NetworkIdentity.h"
#include "engine/net/NetworkSpawner.h"

namespace vox {

void NetworkDestroyAfter::Start() {
  if (ServerActive()) Invoke("Helper", time);
}

bool NetworkDestroyAfter::CallHandler(std::string_view name, const HandlerArgs& args) {
  // The key must stay the same string that Start passes to Invoke.
  static const HandlerTable<NetworkDestroyAfter> kHandlers{{"Helper", &NetworkDestroyAfter::Helper}};
  return kHandlers.Call(*this, name, args) || NetworkBehaviour::CallHandler(name, args);
}

void NetworkDestroyAfter::Helper() {
  NetworkIdentity* identity = Identity();
  // Start tested the server role only when the timer was set, and Helper is public, so it is
  // tested again here.
  if (identity == nullptr || !identity->isServer || identity->Server() == nullptr) {
    spdlog::warn("{}: NetworkDestroyAfter.Helper is server-only", Object().name);
    return;
  }
  NetworkSpawner(GetScene(), identity->Server()).Destroy(Object());
}

}  // namespace vox
