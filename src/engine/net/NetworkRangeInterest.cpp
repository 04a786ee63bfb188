/*
 * Lets a connection observe this object when at least one of its player objects is near enough; a
 * connection without player objects gets false.
 */
#include "engine/net/NetworkRangeInterest.h"

#include <glm/geometric.hpp>

#include "engine/core/GameObject.h"
#include "engine/net/NetworkIdentity.h"
#include "engine/net/ServerReplication.h"

namespace vox {

bool NetworkRangeInterest::OnCheckObserver(NetConnection& connection) {
  if (forceHidden) return false;
  auto* identity = Object().GetComponent<NetworkIdentity>();
  if (identity == nullptr || identity->Server() == nullptr) return false;
  for (GameObject* player : identity->Server()->PlayerObjects(connection)) {
    float distance = glm::distance(player->transform.position, Object().transform.position);
    // The comparison is strict: with visRange 10, a player 10 units away is out.
    if (distance < static_cast<float>(visRange)) return true;
  }
  return false;
}

}  // namespace vox
