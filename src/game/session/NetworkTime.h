#pragma once
// The server's clock, written once in the initial state; the client keeps the difference to its
// own clock, shared by the whole process.
#include "engine/net/NetworkBehaviour.h"

namespace vox {

class Scene;

class NetworkTime : public NetworkBehaviour {
 public:
  NetworkTime() { sendInterval = 60.0f; }
  static double offset;
  // Local clock + offset: the estimated server clock.
  static double Time(const Scene& scene);
  bool OnSerialize(NetWriter& writer, bool initialState) override;
  void OnDeserialize(NetReader& reader, bool initialState) override;
};

}  // namespace vox
