#pragma once
// An authored start point for new player objects: the session layer picks among the scene's start
// points round-robin.
#include "engine/core/Component.h"

namespace vox {

class NetworkStartPosition : public Component {};

}  // namespace vox
