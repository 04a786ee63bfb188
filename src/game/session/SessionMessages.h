#pragma once
// The login conversation between a client and the server, outside the replication of objects.
// Each message is one struct, its fields written and read side by side in wire order; the layer
// frames it as u16 payload length, i16 type id, payload.
//
//   LoginMsg   1000  client -> server  id: string (the character name)
//   ErrorMsg   2000  server -> client  text: string, causesDisconnect: bool
//   LoginOkMsg 2001  server -> client  (empty)
//
// So a LoginMsg for a 5-letter name is 11 bytes: 07 00 | e8 03 | 05 00 | 5 letters.
#include <cstdint>
#include <string>

#include "engine/net/NetStream.h"

namespace vox {

struct LoginMsg {
  static constexpr int16_t MsgId = 1000;
  std::string id;
  void Serialize(NetWriter& writer) const { writer.WriteString(id); }
  void Deserialize(NetReader& reader) { id = reader.ReadString(); }
};

struct ErrorMsg {
  static constexpr int16_t MsgId = 2000;
  std::string text;
  bool causesDisconnect = false;
  void Serialize(NetWriter& writer) const {
    writer.WriteString(text);
    writer.WriteBool(causesDisconnect);
  }
  void Deserialize(NetReader& reader) {
    text = reader.ReadString();
    causesDisconnect = reader.ReadBool();
  }
};

struct LoginOkMsg {
  static constexpr int16_t MsgId = 2001;
  void Serialize(NetWriter&) const {}
  void Deserialize(NetReader&) {}
};

}  // namespace vox
