#pragma once
// FNV-1a, 32 bit: the stable id of a template ("Player"), a remote method ("Player.CmdHitVoxel")
// or a replicated list. Every build and every peer compute the same id from the same name.
#include <cstdint>
#include <string_view>

namespace vox {

constexpr uint32_t Fnv1a32(std::string_view text) {
  uint32_t hash = 2166136261u;
  for (char c : text) {
    hash ^= static_cast<uint8_t>(c);
    hash *= 16777619u;
  }
  return hash;
}

}  // namespace vox
