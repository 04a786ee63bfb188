#include "game/session/NetworkPosition.h"

#include <glm/geometric.hpp>
#include <spdlog/spdlog.h>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

namespace vox {

namespace {
constexpr float kSamePosition = 0.00001f;
}

void NetworkPosition::OnStartServer() {
  last = Object().transform.position;
  InvokeRepeating("Tick", tickRate, tickRate);
}

bool NetworkPosition::CallHandler(std::string_view name, const HandlerArgs& args) {
  static const HandlerTable<NetworkPosition> kHandlers{{"Tick", &NetworkPosition::Tick}};
  return kHandlers.Call(*this, name, args) || NetworkBehaviour::CallHandler(name, args);
}

void NetworkPosition::Tick() {
  if (!IsServer()) {
    spdlog::warn("{}: NetworkPosition.Tick is server-only", Object().name);
    return;
  }
  glm::vec3 position = Object().transform.position;
  if (glm::distance(position, last) < kSamePosition) return;
  last = position;
  SetDirtyBit(1);
}

bool NetworkPosition::OnSerialize(NetWriter& writer, bool) {
  writer.WriteVec3(Object().transform.position);
  return true;
}

void NetworkPosition::OnDeserialize(NetReader& reader, bool) { Object().transform.position = reader.ReadVec3(); }

bool NetworkName::OnSerialize(NetWriter& writer, bool) {
  writer.WriteString(Object().name);
  return true;
}

void NetworkName::OnDeserialize(NetReader& reader, bool) { Object().name = reader.ReadString(); }

double NetworkTime::offset = 0.0;

double NetworkTime::Time(const Scene& scene) { return scene.clock.time + offset; }

bool NetworkTime::OnSerialize(NetWriter& writer, bool) {
  writer.WriteFloat(static_cast<float>(GetScene().clock.time));
  return true;
}

void NetworkTime::OnDeserialize(NetReader& reader, bool) {
  offset = static_cast<double>(reader.ReadFloat()) - GetScene().clock.time;
}

}  // namespace vox
