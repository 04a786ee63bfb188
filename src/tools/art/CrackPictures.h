#pragma once
// The crack overlays of a damaged voxel: transparent pictures with dark crack lines. Picture 0
// shows the most damage and the last picture the least (one short crack). Each picture holds
// every line of the pictures after it and more, so a voxel's cracks only grow as it is hit.
#include <vector>

#include "Canvas.h"

namespace vox {

inline constexpr int kCrackPictureCount = 10;

// "crack_0.png" .. "crack_9.png".
std::vector<Canvas> DrawCrackPictures(int count = kCrackPictureCount);

}  // namespace vox
