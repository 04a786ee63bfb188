/*
 * Carries the object's name as one string, laid out alike for initial state and updates.
 */
#include "game/session/NetworkName.h"

#include "engine/core/GameObject.h"

namespace vox {

bool NetworkName::OnSerialize(NetWriter& writer, bool) {
  writer.WriteString(Object().name);
  return true;
}

void NetworkName::OnDeserialize(NetReader& reader, bool) { Object().name = reader.ReadString(); }

}  // namespace vox
