#pragma once
// Which parts of a character controller's capsule touched something during a move (bit flags).
#include <cstdint>

namespace vox {

enum class CollisionFlags : uint8_t {
  None = 0,
  Sides = 1,  // the side, or a lower contact too steep to stand on
  Above = 2,  // the upper half: a ceiling
  Below = 4,  // ground it can stand on
};

constexpr CollisionFlags operator|(CollisionFlags a, CollisionFlags b) {
  return static_cast<CollisionFlags>(static_cast<uint8_t>(a) | static_cast<uint8_t>(b));
}
constexpr CollisionFlags& operator|=(CollisionFlags& a, CollisionFlags b) { return a = a | b; }
constexpr CollisionFlags operator&(CollisionFlags a, CollisionFlags b) {
  return static_cast<CollisionFlags>(static_cast<uint8_t>(a) & static_cast<uint8_t>(b));
}
// Whether every bit of `flag` is set in `flags` (None: always).
constexpr bool HasFlags(CollisionFlags flags, CollisionFlags flag) { return (flags & flag) == flag; }

}  // namespace vox
