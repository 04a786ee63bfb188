#pragma once
// The networking layer's own messages (type ids below 1000; the game's start at 1000). Each is one
// struct whose Serialize and Deserialize are written side by side in the same field order.
#include <cstdint>

#include "engine/net/NetStream.h"

namespace vox {

enum LayerMsgId : int16_t {
  kMsgReady = 1,      // client -> server: ready to receive spawned objects
  kMsgAddPlayer = 2,  // client -> server: asks for a player object
};

// Empty payload.
struct ReadyMsg {
  static constexpr int16_t MsgId = kMsgReady;
  void Serialize(NetWriter&) const {}
  void Deserialize(NetReader&) {}
};

// i16 player slot id.
struct AddPlayerMsg {
  static constexpr int16_t MsgId = kMsgAddPlayer;
  int16_t playerControllerId = 0;
  void Serialize(NetWriter& writer) const { writer.WriteI16(playerControllerId); }
  void Deserialize(NetReader& reader) { playerControllerId = reader.ReadI16(); }
};

}  // namespace vox
