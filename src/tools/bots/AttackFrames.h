#pragma once
// The packets of the hostile scenario, framed with the layer's own AppendFrame (u16 payload
// length, i16 type id, payload; many frames back to back in one packet).
#include <cstddef>
#include <cstdint>
#include <random>
#include <span>
#include <vector>

#include "engine/net/MessageFrame.h"
#include "engine/net/NetStream.h"

namespace vox {

// One frame of a type with a payload (cut to the longest a frame carries).
std::vector<uint8_t> FrameOf(int16_t type, std::span<const uint8_t> payload = {});

// One message as a frame, as NetConnection::Send would frame it. Empty when the message cannot be
// written (a string of 32768 bytes or more).
template <class Message>
std::vector<uint8_t> FrameOf(const Message& message) {
  NetWriter payload;
  message.Serialize(payload);
  if (payload.Failed()) return {};
  return FrameOf(Message::MsgId, payload.Bytes());
}

// Concatenates frames (or runs of frames) into one packet.
std::vector<uint8_t> Joined(std::span<const std::vector<uint8_t>> parts);

// `unit` (whole frames) repeated as often as it fits in `bytes`, at least once.
std::vector<uint8_t> Repeated(const std::vector<uint8_t>& unit, size_t bytes);

// Well-framed frames of random type ids with random payloads, `bytes` long in all at most (and at
// least one frame). Half the frames carry an id the layer or the session uses, a quarter one of
// the layer's range (below 1000), a quarter any i16; payloads are mostly short, some up to 512
// bytes.
std::vector<uint8_t> RandomFrames(std::mt19937& random, size_t bytes);

}  // namespace vox
