#pragma once
// Bit-for-bit float comparison: NaN equals the same NaN, -0 differs from 0.
#include <bit>
#include <cstdint>

namespace vox::test {

inline bool SameBits(float a, float b) { return std::bit_cast<uint32_t>(a) == std::bit_cast<uint32_t>(b); }

}  // namespace vox::test
