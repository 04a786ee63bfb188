#pragma once
// Handlers by message type id, and the walk over the frames of one received packet.
//
// Checks come before dispatch: each frame's header and length are checked against the packet
// first. A frame whose type has no handler is skipped with a log line and the connection stays.
// A read error (a frame running past its packet, a handler reading past its payload, garbage)
// ends only that connection: one warning line, then a graceful disconnect so the peer hears of it.
#include <cstdint>
#include <functional>
#include <span>
#include <unordered_map>

#include "engine/net/NetConnection.h"
#include "engine/net/NetStream.h"

namespace vox {

class MessageHandlers {
 public:
  using Handler = std::function<void(NetConnection& connection, NetReader& payload)>;

  // Replaces any handler of the same type.
  void Register(int16_t type, Handler handler);
  void Unregister(int16_t type);
  bool Has(int16_t type) const;

  // Dispatches every frame of a packet in order. Returns false when a read error closed the
  // connection (the rest of the packet is dropped).
  bool Dispatch(NetConnection& connection, std::span<const uint8_t> packet) const;

  // Log each message kind and size as it is dispatched (the netShow tuning value).
  bool logMessages = false;

 private:
  std::unordered_map<int16_t, Handler> handlers_;
};

}  // namespace vox
