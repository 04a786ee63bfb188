#pragma once
// Handlers by message type id, and the walk over the frames of one received packet.
//
// Checks come before dispatch: each frame's header and length are checked against the packet
// first, then whether the connection may send that type at all (a handler registered for
// authenticated connections only refuses everything that comes before the login, at the cost of
// one flag test). A frame whose type has no handler, or that its connection may not send yet, is
// skipped with a log line through the connection's limiter, and the connection stays. A read
// error (a frame running past its packet, a handler reading past its payload, garbage) ends only
// that connection: one warning line, then a graceful disconnect so the peer hears of it.
//
// A budget bounds what one packet walk may do: the walk stops before the frame that would go past
// it and says how far it got, so the caller can resume there on the next server frame.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <unordered_map>

#include "engine/net/NetConnection.h"
#include "engine/net/NetStream.h"

namespace vox {

// Who may send a message type.
enum class Admission : uint8_t {
  Any,            // also before the login (the login itself, the ready mark, the player request)
  Authenticated,  // only once the game has accepted the connection's login
};

class MessageHandlers {
 public:
  using Handler = std::function<void(NetConnection& connection, NetReader& payload)>;

  // Replaces any handler of the same type.
  void Register(int16_t type, Handler handler, Admission admission = Admission::Any);
  void Unregister(int16_t type);
  bool Has(int16_t type) const;

  // Dispatches every frame of a packet in order. Returns false when a read error closed the
  // connection (the rest of the packet is dropped).
  bool Dispatch(NetConnection& connection, std::span<const uint8_t> packet) const;
  // Dispatches the frames of a packet while the budget lasts (at least one when it is not spent
  // at the start). Returns how many bytes of the packet were walked: all of them when the packet
  // is done or a read error closed the connection, else the offset of the first frame left for
  // later.
  size_t Dispatch(NetConnection& connection, std::span<const uint8_t> packet, ReceiveBudget& budget) const;

  // Log each message kind and size as it is dispatched (the netShow tuning value).
  bool logMessages = false;

 private:
  struct Entry {
    Handler handler;
    Admission admission = Admission::Any;
  };
  void DispatchFrame(NetConnection& connection, int16_t type, std::span<const uint8_t> payload) const;

  std::unordered_map<int16_t, Entry> handlers_;
};

}  // namespace vox
