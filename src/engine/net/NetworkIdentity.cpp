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

const std::vector<NetworkBehaviour*>& NetworkIdentity::Behaviours() const {
  if (!behavioursKnown_) {
    behaviours_ = Object().GetComponents<NetworkBehaviour>();
    behavioursKnown_ = true;
    // They would each look for their object's identity at their first use; an object has one,
    // so the answer is known here.
    for (NetworkBehaviour* behaviour : behaviours_) {
      if (behaviour->identity_ == nullptr) behaviour->identity_ = const_cast<NetworkIdentity*>(this);
    }
  }
  return behaviours_;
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
