/*
 * Sends the server's scene clock as a float and, on arrival, turns it into the offset that Time
 * adds to a scene's clock.
 */
#include "game/session/NetworkTime.h"

#include "engine/core/Scene.h"
#include "engine/net/SyncFields.h"

namespace vox {

double NetworkTime::offset = 0.0;

double NetworkTime::Time(const Scene& scene) { return scene.clock.time + offset; }

bool NetworkTime::OnSerialize(NetWriter& writer, bool) {
  FloatCodec::Write(writer, static_cast<float>(GetScene().clock.time));
  return true;
}

void NetworkTime::OnDeserialize(NetReader& reader, bool) {
  float serverTime = 0.0f;
  FloatCodec::Read(reader, serverTime);
  // 100 received at local time 40 gives 60, so Time returns 105 at local 45.
  offset = static_cast<double>(serverTime) - GetScene().clock.time;
}

}  // namespace vox
