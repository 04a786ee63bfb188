#include "game/session/NetworkDestroyAfter.h"

#include <spdlog/spdlog.h>

#include "engine/core/GameObject.h"
#include "engine/core/LogText.h"
#include "engine/core/Scene.h"
#include "engine/net/NetworkIdentity.h"
#include "engine/net/ServerReplication.h"

namespace vox {

void NetworkDestroyAfter::Start() {
  if (ServerActive()) Invoke("Helper", time);
}

bool NetworkDestroyAfter::CallHandler(std::string_view name, const HandlerArgs& args) {
  static const HandlerTable<NetworkDestroyAfter> kHandlers{{"Helper", &NetworkDestroyAfter::Helper}};
  return kHandlers.Call(*this, name, args) || NetworkBehaviour::CallHandler(name, args);
}

void NetworkDestroyAfter::Helper() {
  NetworkIdentity* identity = Identity();
  if (identity == nullptr || !identity->isServer || identity->server == nullptr) {
    spdlog::warn("{}: NetworkDestroyAfter.Helper is server-only", Object().name);
    return;
  }
  identity->server->Destroy(Object());
}

void DestroyAfter::Start() { Invoke("DestroyNow", time); }

bool DestroyAfter::CallHandler(std::string_view name, const HandlerArgs& args) {
  static const HandlerTable<DestroyAfter> kHandlers{{"DestroyNow", &DestroyAfter::DestroyNow}};
  return kHandlers.Call(*this, name, args) || Component::CallHandler(name, args);
}

void DestroyAfter::DestroyNow() { GetScene().Destroy(Object()); }

void NetworkOnDestroyFix::OnNetworkDestroy() {
  if (IsServer()) return;
  if (!Object().SendMessage("OnDestroy")) {
    spdlog::warn("{}: no component handles OnDestroy", LogText(Object().name));
  }
}

}  // namespace vox
