#pragma once
// Timed destruction. NetworkDestroyAfter destroys its object on the network (server and every
// client) `time` seconds after its first activation on a server; on a pure client it does nothing.
// DestroyAfter destroys its object on this peer only, `time` seconds after its first activation.
#include "engine/core/Component.h"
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

class DestroyAfter : public Component {
 public:
  float time = 1.0f;
  void DestroyNow();

 protected:
  void Start() override;
  bool CallHandler(std::string_view name, const HandlerArgs& args) override;
};

// On a pure client, hands the network's destruction of the object to every component as the
// handler "OnDestroy", so that their cleanup runs at that moment. Nothing on the server.
class NetworkOnDestroyFix : public NetworkBehaviour {
 public:
  NetworkOnDestroyFix() { sendInterval = 9999.0f; }
  void OnNetworkDestroy() override;
};

}  // namespace vox
