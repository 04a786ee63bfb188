/*
 * Packs messages into length-prefixed frames and walks them back out of a packet.
 */
#include "engine/net/MessageFrame.h"

namespace vox {

bool AppendFrame(NetWriter& packet, int16_t type, std::span<const uint8_t> payload) {
  // Checked before the cast to u16 below, which would otherwise cut the length.
  if (payload.size() > kMaxFramePayload) return false;
  packet.WriteU16(static_cast<uint16_t>(payload.size()));
  packet.WriteI16(type);
  packet.WriteBytes(payload);
  return true;
}

bool FrameWalker::Next(Frame& frame) {
  if (reader_.AtEnd()) return false;
  uint16_t length = reader_.ReadU16();
  frame.type = reader_.ReadI16();
  if (length > reader_.Remaining()) {
    throw NetReadError("frame of type " + std::to_string(frame.type) + " claims " + std::to_string(length) +
                       " bytes, packet has " + std::to_string(reader_.Remaining()) + " left");
  }
  // The payload is a view into the packet and must not outlive its bytes.
  frame.payload = reader_.ReadBytes(length);
  return true;
}

}  // namespace vox
