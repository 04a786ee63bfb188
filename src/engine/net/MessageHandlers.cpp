#include "engine/net/MessageHandlers.h"

#include <spdlog/spdlog.h>

#include "engine/net/MessageFrame.h"

namespace vox {

void MessageHandlers::Register(int16_t type, Handler handler) { handlers_[type] = std::move(handler); }

void MessageHandlers::Unregister(int16_t type) { handlers_.erase(type); }

bool MessageHandlers::Has(int16_t type) const { return handlers_.count(type) != 0; }

bool MessageHandlers::Dispatch(NetConnection& connection, std::span<const uint8_t> packet) const {
  FrameWalker walker(packet);
  try {
    Frame frame;
    while (connection.IsOpen() && walker.Next(frame)) {
      if (logMessages) {
        spdlog::info("net: message type {} of {} bytes from {}", frame.type, frame.payload.size(), connection.ToString());
      }
      auto it = handlers_.find(frame.type);
      if (it == handlers_.end()) {
        spdlog::info("no handler for message type {} from {}; skipped", frame.type, connection.ToString());
        continue;
      }
      NetReader reader(frame.payload);
      // Copy: a handler may replace handlers (the client registers its own after connecting).
      Handler handler = it->second;
      handler(connection, reader);
    }
    return true;
  } catch (const NetReadError& error) {
    spdlog::warn("read error from {}: {}; disconnecting", connection.ToString(), error.what());
    connection.Disconnect();
    return false;
  }
}

}  // namespace vox
