#pragma once
// The player objects of each connection, as the server made them: a connection may hold several,
// and the game finds them by connection without walking the other spawned objects.
#include <unordered_map>
#include <vector>

#include "engine/net/NetConnection.h"
#include "engine/net/NetworkIdentity.h"

namespace vox {

class GameObject;

class ConnectionPlayers {
 public:
  void Add(const NetConnection& connection, NetworkIdentity& identity) { players_[&connection].push_back(&identity); }
  // Takes an identity off its owner's list (identity.connectionToClient); a connection left with
  // none is forgotten.
  void Remove(NetworkIdentity& identity);
  // Forgets a connection and its list.
  void Forget(const NetConnection& connection) { players_.erase(&connection); }
  void Clear() { players_.clear(); }

  // A copy of the connection's list (empty when it has none), safe to walk while objects go.
  std::vector<NetworkIdentity*> IdentitiesOf(const NetConnection& connection) const;
  std::vector<GameObject*> ObjectsOf(const NetConnection& connection) const;
  // Connections that hold at least one player object.
  size_t ConnectionCount() const { return players_.size(); }
  template <class Visit>
  void ForEach(Visit&& visit) const {
    for (const auto& [connection, identities] : players_) {
      for (NetworkIdentity* identity : identities) visit(*identity);
    }
  }

 private:
  std::unordered_map<const NetConnection*, std::vector<NetworkIdentity*>> players_;
};

}  // namespace vox
