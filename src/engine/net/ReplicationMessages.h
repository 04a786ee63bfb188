#pragma once
// The replication layer's messages. Each is one struct whose Serialize and Deserialize stand side
// by side in the same field order. All carry the object's net id first.
//
//   Spawn        3  flags (u8), [net id], [asset id], position, [rotation], state; written relative
//                   to the connection's spawn context (SpawnContext.h: the previous spawn's net
//                   id, the 8 most recent asset ids, the last integer position):
//                     flags      1 local player, 2 rotation follows, 4 position as integer
//                                differences, 8 asset id follows, 16 * slot (bits 4-6) the asset
//                                id is the recent one in that slot (0 = the previous spawn's;
//                                the slot must be 0 when the id follows), 128 net id is the
//                                previous spawn's + 1
//                     net id     without flag 128: zig-zag i32 of net id minus the previous
//                                spawn's (wrapping)
//                     asset id   u32, with flag 8 only
//                     position   flag 4: three zig-zag i32, each coordinate minus the last integer
//                                position's (the sum must stay below 2^24 in magnitude); else
//                                three floats (x y z)
//                     rotation   x y z w floats, only when not identity (flag 2)
//                     state      the initial state of every networked component of the object in
//                                component order (the rest of the frame)
//                   The asset id used moves to the front of the recent ones (a new one pushes out
//                   the oldest). A position goes as integers when all three coordinates are whole
//                   numbers below 2^24 in magnitude (so exactly representable) and none is -0: the
//                   form is exact for every object. Voxels of a few templates spawned in order
//                   cost the flags and a byte per coordinate. Spawns are sent only on the reliable
//                   ordered channel, so both ends see them in the same order; the host's own client
//                   is never sent any.
//   Destroy      4  netId (packed u32)
//   StateUpdate  5  netId, component mask (packed u32: bit i = component i), then the change
//                   update of each component named, in component order (the rest of the frame)
//   ListChange   6  netId, list id (u32), then the list's change form (the rest of the frame)
//   Command      7  netId, method id (u32), arguments (the rest of the frame)
//   Rpc          8  netId, method id (u32), arguments: an observer call
//   TargetRpc    9  netId, method id (u32), arguments: a call to one client
#include <cmath>
#include <cstdint>
#include <string>
#include <span>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/net/LayerMessages.h"
#include "engine/net/NetStream.h"
#include "engine/net/SpawnContext.h"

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

// Whole numbers below this magnitude are exactly representable floats.
constexpr float kWireIntegerLimit = 16777216.0f;  // 2^24

// A coordinate that travels as an integer and comes back bit for bit: whole, below 2^24 in
// magnitude, and not -0 (which would come back as +0). NaN and infinities do not qualify.
inline bool IsWireInteger(float value) {
  return std::fabs(value) < kWireIntegerLimit && value == std::trunc(value) && !(value == 0.0f && std::signbit(value));
}

struct SpawnMsg {
  static constexpr int16_t MsgId = kMsgSpawn;
  static constexpr uint8_t kLocalPlayer = 1;
  static constexpr uint8_t kHasRotation = 2;
  static constexpr uint8_t kIntegerPosition = 4;
  static constexpr uint8_t kAssetFollows = 8;
  static constexpr int kAssetSlotShift = 4;
  static constexpr uint8_t kAssetSlotMask = 0x70;
  static constexpr uint8_t kNextNetId = 128;
  uint32_t netId = 0;
  uint32_t assetId = 0;
  bool localPlayer = false;
  glm::vec3 position{0.0f};
  glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
  std::vector<uint8_t> payload;

  // Everything before the state; moves the context on to this spawn. The server writes the state
  // straight after it, without a copy through `payload`.
  void SerializeHeader(NetWriter& w, SpawnContext& context) const {
    bool identity = rotation == glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
    bool integral = IsWireInteger(position.x) && IsWireInteger(position.y) && IsWireInteger(position.z);
    bool nextId = netId == context.netId + 1;
    int slot = context.FindAsset(assetId);
    uint8_t flags = static_cast<uint8_t>((localPlayer ? kLocalPlayer : 0) | (identity ? 0 : kHasRotation) |
                                         (integral ? kIntegerPosition : 0) | (nextId ? kNextNetId : 0));
    flags |= slot < 0 ? kAssetFollows : static_cast<uint8_t>(slot << kAssetSlotShift);
    w.WriteU8(flags);
    if (!nextId) w.WriteZigZagI32(static_cast<int32_t>(netId - context.netId));
    if (slot < 0) w.WriteU32(assetId);
    if (integral) {
      glm::ivec3 cell(static_cast<int32_t>(position.x), static_cast<int32_t>(position.y), static_cast<int32_t>(position.z));
      // Both within 2^24 of zero, so the differences fit an i32.
      for (int i = 0; i < 3; ++i) w.WriteZigZagI32(cell[i] - context.position[i]);
      context.position = cell;
    } else {
      w.WriteVec3(position);
    }
    if (!identity) {
      w.WriteFloat(rotation.x);
      w.WriteFloat(rotation.y);
      w.WriteFloat(rotation.z);
      w.WriteFloat(rotation.w);
    }
    context.netId = netId;
    context.UseAsset(assetId);
  }
  void Serialize(NetWriter& w, SpawnContext& context) const {
    SerializeHeader(w, context);
    w.WriteBytes(payload);
  }
  // Moves the context on only when the whole spawn reads; a spawn that does not read ends the
  // connection anyway.
  void Deserialize(NetReader& r, SpawnContext& context) {
    SpawnContext next = context;
    uint8_t flags = r.ReadU8();
    localPlayer = (flags & kLocalPlayer) != 0;
    netId = next.netId + ((flags & kNextNetId) ? 1u : static_cast<uint32_t>(r.ReadZigZagI32()));
    int slot = (flags & kAssetSlotMask) >> kAssetSlotShift;
    if (flags & kAssetFollows) {
      if (slot != 0) throw NetReadError("spawn flags " + std::to_string(flags) + " give an asset id and a recent slot");
      assetId = r.ReadU32();
    } else {
      assetId = next.recentAssets[static_cast<size_t>(slot)];
    }
    if (flags & kIntegerPosition) {
      glm::ivec3 cell;
      for (int i = 0; i < 3; ++i) {
        int64_t value = static_cast<int64_t>(next.position[i]) + r.ReadZigZagI32();
        if (value <= -static_cast<int64_t>(kWireIntegerLimit) || value >= static_cast<int64_t>(kWireIntegerLimit)) {
          throw NetReadError("spawn position coordinate " + std::to_string(value) + " out of range");
        }
        cell[i] = static_cast<int32_t>(value);
      }
      position = glm::vec3(cell);
      next.position = cell;
    } else {
      position = r.ReadVec3();
    }
    rotation = glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
    if (flags & kHasRotation) {
      rotation.x = r.ReadFloat();
      rotation.y = r.ReadFloat();
      rotation.z = r.ReadFloat();
      rotation.w = r.ReadFloat();
    }
    payload = ReadRest(r);
    next.netId = netId;
    next.UseAsset(assetId);
    context = next;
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
