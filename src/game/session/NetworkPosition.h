#pragma once
// Replicates the object's world position from the server: a repeating change test every tickRate
// seconds marks bit 1 when the position moved by 0.00001 or more since the last change found;
// the state (initial and update alike) is the position as a Vec3. Clients set it at once, without
// interpolation. The change test starts when the object is spawned on a server (at creation the
// object is not a server object yet).
#include <glm/vec3.hpp>

#include "engine/net/NetworkBehaviour.h"

namespace vox {

class NetworkPosition : public NetworkBehaviour {
 public:
  float tickRate = 0.1f;
  glm::vec3 last{0.0f};

  void Tick();
  bool OnSerialize(NetWriter& writer, bool initialState) override;
  void OnDeserialize(NetReader& reader, bool initialState) override;

 protected:
  void OnStartServer() override;
  bool CallHandler(std::string_view name, const HandlerArgs& args) override;
};

// Object name: written once in the initial state (never marked changed), on channel 1.
class NetworkName : public NetworkBehaviour {
 public:
  NetworkName() { channel = kChannelUnreliable; }
  bool OnSerialize(NetWriter& writer, bool initialState) override;
  void OnDeserialize(NetReader& reader, bool initialState) override;
};

// The server's clock, written once in the initial state; the client keeps the difference to its
// own clock, shared by the whole process.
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
