#pragma once
// The replication layer's messages. Each is one struct whose Serialize and Deserialize stand side
// by side in the same field order. All carry the object's net id first (packed u32).
//
//   Spawn        3  netId, assetId (u32), flags (u8: 1 local player, 2 rotation follows),
//                   position (Vec3), [rotation x y z w], then the initial state of every networked
//                   component of the object in component order (the rest of the frame)
//   Destroy      4  netId
//   StateUpdate  5  netId, component mask (packed u32: bit i = component i), then the change
//                   update of each component named, in component order (the rest of the frame)
//   ListChange   6  netId, list id (u32), then the list's change form (the rest of the frame)
//   Command      7  netId, method id (u32), arguments (the rest of the frame)
//   Rpc          8  netId, method id (u32), arguments: an observer call
//   TargetRpc    9  netId, method id (u32), arguments: a call to one client
#include <cstdint>
#include <span>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/net/LayerMessages.h"
#include "engine/net/NetStream.h"

namespace vox {

enum ReplicationMsgId : int16_t {
  kMsgSpawn = 3,
  kMsgDestroy = 4,
  kMsgStateUpdate = 5,
  kMsgListChange = 6,
  kMsgCommand = 7,
  kMsgRpc = 8,
  kMsgTargetRpc = 9,
};

// The rest of a frame, copied out (the reader's bytes live only during dispatch).
inline std::vector<uint8_t> ReadRest(NetReader& reader) {
  auto rest = reader.ReadBytes(reader.Remaining());
  return {rest.begin(), rest.end()};
}

struct SpawnMsg {
  static constexpr int16_t MsgId = kMsgSpawn;
  static constexpr uint8_t kLocalPlayer = 1;
  static constexpr uint8_t kHasRotation = 2;
  uint32_t netId = 0;
  uint32_t assetId = 0;
  bool localPlayer = false;
  glm::vec3 position{0.0f};
  glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
  std::vector<uint8_t> payload;

  void Serialize(NetWriter& w) const {
    w.WritePackedU32(netId);
    w.WriteU32(assetId);
    bool identity = rotation == glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
    w.WriteU8(static_cast<uint8_t>((localPlayer ? kLocalPlayer : 0) | (identity ? 0 : kHasRotation)));
    w.WriteVec3(position);
    if (!identity) {
      w.WriteFloat(rotation.x);
      w.WriteFloat(rotation.y);
      w.WriteFloat(rotation.z);
      w.WriteFloat(rotation.w);
    }
    w.WriteBytes(payload);
  }
  void Deserialize(NetReader& r) {
    netId = r.ReadPackedU32();
    assetId = r.ReadU32();
    uint8_t flags = r.ReadU8();
    localPlayer = (flags & kLocalPlayer) != 0;
    position = r.ReadVec3();
    if (flags & kHasRotation) {
      rotation.x = r.ReadFloat();
      rotation.y = r.ReadFloat();
      rotation.z = r.ReadFloat();
      rotation.w = r.ReadFloat();
    }
    payload = ReadRest(r);
  }
};

struct DestroyMsg {
  static constexpr int16_t MsgId = kMsgDestroy;
  uint32_t netId = 0;
  void Serialize(NetWriter& w) const { w.WritePackedU32(netId); }
  void Deserialize(NetReader& r) { netId = r.ReadPackedU32(); }
};

struct StateUpdateMsg {
  static constexpr int16_t MsgId = kMsgStateUpdate;
  uint32_t netId = 0;
  uint32_t componentMask = 0;
  std::vector<uint8_t> payload;
  void Serialize(NetWriter& w) const {
    w.WritePackedU32(netId);
    w.WritePackedU32(componentMask);
    w.WriteBytes(payload);
  }
  void Deserialize(NetReader& r) {
    netId = r.ReadPackedU32();
    componentMask = r.ReadPackedU32();
    payload = ReadRest(r);
  }
};

// List changes, commands, observer calls and target calls share one form: the object, a 32-bit
// key (the list's or the method's id), and the rest of the frame (the change or the arguments).
template <int16_t Id>
struct KeyedMsg {
  static constexpr int16_t MsgId = Id;
  uint32_t netId = 0;
  uint32_t key = 0;
  std::vector<uint8_t> payload;
  void Serialize(NetWriter& w) const {
    w.WritePackedU32(netId);
    w.WriteU32(key);
    w.WriteBytes(payload);
  }
  void Deserialize(NetReader& r) {
    netId = r.ReadPackedU32();
    key = r.ReadU32();
    payload = ReadRest(r);
  }
};
using ListChangeMsg = KeyedMsg<kMsgListChange>;
using CommandMsg = KeyedMsg<kMsgCommand>;
using RpcMsg = KeyedMsg<kMsgRpc>;
using TargetRpcMsg = KeyedMsg<kMsgTargetRpc>;

}  // namespace vox
