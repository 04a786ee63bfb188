#pragma once
// On a pure client, hands the network's destruction of the object to every component as the
// handler "OnDestroy", so that their cleanup runs at that moment. Nothing on the server.
#include "engine/net/NetworkBehaviour.h"

namespace vox {

class NetworkOnDestroyFix : public NetworkBehaviour {
 public:
  NetworkOnDestroyFix() { sendInterval = 9999.0f; }
  void OnNetworkDestroy() override;
};

}  // namespace vox
