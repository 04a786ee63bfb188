/*
 * Groups player identities by the address of their connection. It stores plain pointers and owns
 * neither side.
 */
#include "engine/net/ConnectionPlayers.h"

#include <algorithm>

#include "engine/core/GameObject.h"

namespace vox {

// Needs connectionToClient still set, as that is how the list is found.
void ConnectionPlayers::Remove(NetworkIdentity& identity) {
  if (identity.connectionToClient == nullptr) return;
  auto it = players_.find(identity.connectionToClient);
  if (it == players_.end()) return;
  auto& list = it->second;
  list.erase(std::remove(list.begin(), list.end(), &identity), list.end());
  // Dropping empty lists keeps ConnectionCount to connections that have players.
  if (list.empty()) players_.erase(it);
}

std::vector<NetworkIdentity*> ConnectionPlayers::IdentitiesOf(const NetConnection& connection) const {
  if (auto it = players_.find(&connection); it != players_.end()) return it->second;
  return {};
}

std::vector<GameObject*> ConnectionPlayers::ObjectsOf(const NetConnection& connection) const {
  std::vector<GameObject*> objects;
  // Uses find, so asking about an unknown connection adds no entry.
  if (auto it = players_.find(&connection); it != players_.end()) {
    for (NetworkIdentity* identity : it->second) objects.push_back(&identity->Object());
  }
  return objects;
}

}  // namespace vox
