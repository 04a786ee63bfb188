/*
 * Reads velocity once, in Start, so changing it later leaves the body alone.
 */
#include "game/session/DefaultVelocity.h"

#include "engine/core/GameObject.h"
#include "engine/physics/RigidBody.h"

namespace vox {

void DefaultVelocity::Start() {
  if (auto* body = Object().GetComponent<RigidBody>()) body->SetVelocity(velocity);
}

}  // namespace vox
