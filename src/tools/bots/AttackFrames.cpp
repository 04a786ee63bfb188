#include "AttackFrames.h"

#include <algorithm>
#include <array>

namespace vox {

std::vector<uint8_t> FrameOf(int16_t type, std::span<const uint8_t> payload) {
  NetWriter frame;
  AppendFrame(frame, type, payload.first(std::min(payload.size(), kMaxFramePayload)));
  return frame.Bytes();
}

std::vector<uint8_t> Joined(std::span<const std::vector<uint8_t>> parts) {
  std::vector<uint8_t> packet;
  for (const auto& part : parts) packet.insert(packet.end(), part.begin(), part.end());
  return packet;
}

std::vector<uint8_t> Repeated(const std::vector<uint8_t>& unit, size_t bytes) {
  const size_t copies = unit.empty() ? 0 : std::max<size_t>(1, bytes / unit.size());
  std::vector<uint8_t> packet(copies * unit.size());
  for (size_t at = 0; at < packet.size(); at += unit.size()) std::copy(unit.begin(), unit.end(), packet.begin() + static_cast<std::ptrdiff_t>(at));
  return packet;
}

namespace {

// The ids the layer and the session use in either direction, and their neighbours.
constexpr std::array<int16_t, 14> kKnownTypes{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 999, 1000, 2000, 2001};

int16_t RandomType(std::mt19937& random) {
  switch (std::uniform_int_distribution<int>(0, 3)(random)) {
    case 0:
    case 1: return kKnownTypes[std::uniform_int_distribution<size_t>(0, kKnownTypes.size() - 1)(random)];
    case 2: return static_cast<int16_t>(std::uniform_int_distribution<int>(0, 999)(random));
    default: return static_cast<int16_t>(std::uniform_int_distribution<int>(-32768, 32767)(random));
  }
}

}  // namespace

std::vector<uint8_t> RandomFrames(std::mt19937& random, size_t bytes) {
  std::vector<uint8_t> packet;
  std::vector<uint8_t> payload;
  std::uniform_int_distribution<int> byte(0, 255);
  do {
    const size_t longest = std::uniform_int_distribution<int>(0, 3)(random) == 0 ? 512 : 16;
    size_t length = std::uniform_int_distribution<size_t>(0, longest)(random);
    if (!packet.empty()) {
      const size_t room = bytes > packet.size() + kFrameHeaderBytes ? bytes - packet.size() - kFrameHeaderBytes : 0;
      if (room == 0) break;
      length = std::min(length, room);
    }
    payload.resize(length);
    for (uint8_t& b : payload) b = static_cast<uint8_t>(byte(random));
    std::vector<uint8_t> frame = FrameOf(RandomType(random), payload);
    packet.insert(packet.end(), frame.begin(), frame.end());
  } while (packet.size() < bytes);
  return packet;
}

}  // namespace vox
