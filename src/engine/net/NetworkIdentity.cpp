#include "engine/net/NetworkIdentity.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/net/ClientReplication.h"
#include "engine/net/NetworkBehaviour.h"
#include "engine/net/NetworkInterest.h"
#include "engine/net/ServerReplication.h"

namespace vox {

uint32_t NetworkIdentity::AssetId() const { return Object().assetId; }

NetworkInterest* NetworkIdentity::Interest() const {
  if (!interestKnown_) {
    interest_ = Object().GetComponent<NetworkInterest>();
    interestKnown_ = true;
  }
  return interest_;
}

std::span<NetworkBehaviour* const> NetworkIdentity::Behaviours() const {
  if (!behavioursKnown_) {
    behavioursKnown_ = true;
    for (const auto& component : Object().Components()) {
      auto* behaviour = dynamic_cast<NetworkBehaviour*>(component);
      if (behaviour == nullptr) continue;
      // It would look for its object's identity at its first use; an object has one, so the
      // answer is known here.
      if (behaviour->identity_ == nullptr) behaviour->identity_ = const_cast<NetworkIdentity*>(this);
      if (oneBehaviour_ == nullptr) {
        oneBehaviour_ = behaviour;
        continue;
      }
      if (behaviours_.empty()) behaviours_.push_back(oneBehaviour_);
      behaviours_.push_back(behaviour);
    }
  }
  if (!behaviours_.empty()) return behaviours_;
  return oneBehaviour_ != nullptr ? std::span<NetworkBehaviour* const>(&oneBehaviour_, 1) : std::span<NetworkBehaviour* const>();
}

bool NetworkIdentity::IsObservedBy(const NetConnection* connection) const {
  return std::find(observers.begin(), observers.end(), connection) != observers.end();
}

NetworkBehaviour* NetworkIdentity::FindMethod(uint32_t methodId, const RemoteMethod** method) const {
  for (NetworkBehaviour* behaviour : Behaviours()) {
    const RemoteMethodTable* table = behaviour->RemoteMethods();
    if (const RemoteMethod* found = table != nullptr ? table->Find(methodId) : nullptr) {
      *method = found;
      return behaviour;
    }
  }
  return nullptr;
}

void NetworkIdentity::OnDestroy() {
  if (server != nullptr) server->OnIdentityDestroyed(*this);
  if (client != nullptr) client->OnIdentityDestroyed(*this);
}

}  // namespace vox
