#pragma once
// Framing of messages inside a packet. Many frames may share one packet.
//
//   offset 0  u16  payload length (the frame's size minus these 4 header bytes)
//   offset 2  i16  message type id (the layer's own below 1000, the game's from 1000)
//   offset 4  ...  payload
//
// Both directions are here: AppendFrame writes one frame, FrameWalker reads them back in order and
// throws NetReadError when a header or a payload runs past the end of the packet.
#include <cstdint>
#include <span>

#include "engine/net/NetStream.h"

namespace vox {

constexpr size_t kFrameHeaderBytes = 4;
constexpr size_t kMaxFramePayload = 65535;

// Appends one frame; false (and nothing appended) when the payload is longer than a frame holds.
bool AppendFrame(NetWriter& packet, int16_t type, std::span<const uint8_t> payload);

struct Frame {
  int16_t type = 0;
  std::span<const uint8_t> payload;
};

class FrameWalker {
 public:
  explicit FrameWalker(std::span<const uint8_t> packet) : reader_(packet) {}
  // Reads the next frame; false at the end of the packet.
  bool Next(Frame& frame);
  // Bytes of the packet walked so far: the start of the next frame.
  size_t Offset() const { return reader_.Position(); }

 private:
  NetReader reader_;
};

}  // namespace vox
