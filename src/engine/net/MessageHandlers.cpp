/*
 * Routes the frames of a received packet to the handlers registered for their types. The budgeted
 * Dispatch walks the packet and gives each frame to DispatchFrame, which checks the handler and
 * its admission before running it. The other overload does the same with a budget at the numeric
 * limits. A NetReadError from the walk or from a handler is caught in the budgeted Dispatch, which
 * closes the connection.
 */
#include "engine/net/MessageHandlers.h"

#include <limits>

#include <spdlog/spdlog.h>

#include "engine/net/MessageFrame.h"

namespace vox {

void MessageHandlers::Register(int16_t type, Handler handler, Admission admission) {
  handlers_[type] = Entry{std::move(handler), admission};
}

void MessageHandlers::Unregister(int16_t type) { handlers_.erase(type); }

bool MessageHandlers::Has(int16_t type) const { return handlers_.count(type) != 0; }

bool MessageHandlers::Dispatch(NetConnection& connection, std::span<const uint8_t> packet) const {
  ReceiveBudget unlimited{std::numeric_limits<int>::max(), std::numeric_limits<size_t>::max()};
  Dispatch(connection, packet, unlimited);
  return connection.IsOpen();
}

size_t MessageHandlers::Dispatch(NetConnection& connection, std::span<const uint8_t> packet,
                                 ReceiveBudget& budget) const {
  FrameWalker walker(packet);
  try {
    Frame frame;
    bool first = true;
    // A handler may disconnect, so the connection is tested again before each frame. The first
    // frame skips the budget test, so one larger than the budget still gets through.
    while (connection.IsOpen() && (first || !budget.Spent())) {
      const size_t start = walker.Offset();
      if (!walker.Next(frame)) break;
      first = false;
      // The charge includes the header: a 10-byte payload costs 14.
      budget.Take(walker.Offset() - start);
      DispatchFrame(connection, frame.type, frame.payload);
    }
    // A closed connection reports the whole packet as walked, which leaves nothing to resume.
    return connection.IsOpen() ? walker.Offset() : packet.size();
  } catch (const NetReadError& error) {
    spdlog::warn("read error from {}: {}; disconnecting", connection.ToString(), error.what());
    connection.Disconnect();
    return packet.size();
  }
}

void MessageHandlers::DispatchFrame(NetConnection& connection, int16_t type, std::span<const uint8_t> payload) const {
  if (logMessages) {
    spdlog::info("net: message type {} of {} bytes from {}", type, payload.size(), connection.ToString());
  }
  auto it = handlers_.find(type);
  if (it == handlers_.end()) {
    connection.Log().Info("no handler for message type {} from {}; skipped", type, connection.ToString());
    return;
  }
  if (it->second.admission == Admission::Authenticated && !connection.isAuthenticated) {
    connection.Log().Info("message type {} from {} before its login; refused", type, connection.ToString());
    return;
  }
  // The reader covers this payload alone, so a handler that leaves bytes unread does not shift the
  // next frame.
  NetReader reader(payload);
  // Copy: a handler may replace handlers (the client registers its own after connecting).
  Handler handler = it->second.handler;
  handler(connection, reader);
}

}  // namespace vox
