/*
 * Answers questions about a networked object by looking through its components once and
 * remembering the result. Interest keeps a one-byte slot and Behaviours a pointer or a list, and
 * FindMethod walks that list to match a remote call to its component. The links to the
 * replications are stored as numbers, and both replications are told when the object is destroyed.
 */
#include "engine/net/NetworkIdentity.h"

#include <algorithm>
#include <iterator>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/net/ClientReplication.h"
#include "engine/net/NetworkBehaviour.h"
#include "engine/net/NetworkInterest.h"
#include "engine/net/ServerReplication.h"

namespace vox {

// A voxel's object block holds its identity: keep it at the size its fields are packed for.
static_assert(sizeof(NetworkIdentity) <= 48, "NetworkIdentity grew: see the field order in NetworkIdentity.h");

uint32_t NetworkIdentity::AssetId() const { return Object().assetId; }

NetworkInterest* NetworkIdentity::Interest() const {
  const auto components = Object().Components();
  if (!interestKnown_) {
    // Set before the search, so finding no interest component is remembered too and the list is
    // not walked again.
    interestKnown_ = true;
    for (size_t i = 0; i < components.size() && i < UINT8_MAX; ++i) {
      if (dynamic_cast<NetworkInterest*>(components[i]) != nullptr) {
        interestSlot_ = static_cast<uint8_t>(i + 1);
        break;
      }
    }
  }
  return interestSlot_ != 0 ? static_cast<NetworkInterest*>(components[interestSlot_ - 1]) : nullptr;
}

NetworkIdentity::~NetworkIdentity() {
  // Only the list is owned here; a single behaviour in the union belongs to the object and must
  // not be deleted.
  if (manyBehaviours_) delete behaviours_.many;
}

void NetworkIdentity::SetServer(ServerReplication* server) { serverNumber_ = server != nullptr ? server->Number() : 0; }
void NetworkIdentity::SetClient(ClientReplication* client) { clientNumber_ = client != nullptr ? client->Number() : 0; }

std::span<NetworkBehaviour* const> NetworkIdentity::Behaviours() const {
  if (!behavioursKnown_) {
    behavioursKnown_ = true;
    std::vector<NetworkBehaviour*> found;
    const ComponentRange components = Object().Components();
    // The identity's own index, from which each behaviour's one-based slot is filled: index 0
    // becomes slot 1.
    const auto self = static_cast<size_t>(std::distance(components.begin(), std::find(components.begin(), components.end(), this)));
    for (Component* component : components) {
      auto* behaviour = dynamic_cast<NetworkBehaviour*>(component);
      if (behaviour == nullptr) continue;
      // It would look for its object's identity at its first use; an object has one, so the
      // answer is known here.
      if (behaviour->identitySlot_ == 0 && self < UINT8_MAX) behaviour->identitySlot_ = static_cast<uint8_t>(self + 1);
      found.push_back(behaviour);
    }
    // At most 255: objects carry a handful of behaviours (and a state update names 32 at most).
    found.resize(std::min<size_t>(found.size(), UINT8_MAX));
    if (found.size() == 1) {
      behaviours_.one = found[0];
    } else if (found.size() > 1) {
      manyBehaviours_ = true;
      behaviours_.many = new std::vector<NetworkBehaviour*>(std::move(found));
    }
  }
  // Both spans point at storage this identity owns, so they are valid only while it lives. With no
  // behaviours `one` is still null and the span is empty.
  if (manyBehaviours_) return *behaviours_.many;
  if (behaviours_.one != nullptr) return {&behaviours_.one, 1};
  return {};
}

bool NetworkIdentity::IsObservedBy(const NetConnection* connection) const {
  return observers.contains(connection);
}

// The first behaviour in component order that knows the id wins. When none does, *method is left
// untouched, so callers must check the returned pointer first.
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

// On a host both may be set. The client is looked up only after the server has finished, so a link
// cleared by the server's handling is not followed.
void NetworkIdentity::OnDestroy() {
  if (ServerReplication* server = Server()) server->OnIdentityDestroyed(*this);
  if (ClientReplication* client = Client()) client->OnIdentityDestroyed(*this);
}

}  // namespace vox
