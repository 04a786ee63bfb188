#pragma once
// Where the phone's ad handler puts the local player after a video (AndroidAds::VideoHandleAds).
// The server's move check (MoveAllowance) accepts a move that ends exactly here from anywhere, so
// both sides read this one constant.
#include <glm/vec3.hpp>

namespace vox {

inline constexpr glm::vec3 kRewardSpot{0.0f, 60.0f, 0.0f};

}  // namespace vox
