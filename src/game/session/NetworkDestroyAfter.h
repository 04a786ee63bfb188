#pragma once
// Timed destruction on the network: destroys its object on the server and every client `time`
// seconds after its first activation on a server; on a pure client it does nothing.
#include "engine/net/NetworkBehaviour.h"

namespace vox {

class NetworkDestroyAfter : public NetworkBehaviour {
 public:
  float time = 1.0f;
  // Server-only: destroys the object on the network.
  void Helper();

 protected:
  void Start() override;
  bool CallHandler(std::string_view name, const HandlerArgs& args) override;
};

}  // namespace vox
