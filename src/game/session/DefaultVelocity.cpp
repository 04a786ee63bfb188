#include "game/session/DefaultVelocity.h"

#include "engine/core/GameObject.h"

namespace vox {

void DefaultVelocity::Start() {
  if (auto* body = Object().GetComponent<VelocityBody>()) body->SetVelocity(velocity);
}

}  // namespace vox
