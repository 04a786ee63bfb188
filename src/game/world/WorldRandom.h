#pragma once
// The world's shared uniform random generator, reseedable by an integer. Structures reseed it for
// every column and entry and draw one value, so the first draw after a reseed must already be well
// mixed: neighbouring seeds must not give neighbouring values (trees would stand in rows). A
// SplitMix64 step does that in a few multiplications. One per scene (Scene::Service).
#include <cstdint>

namespace vox {

class WorldRandom {
 public:
  void Reseed(int32_t seed) { state_ = static_cast<uint64_t>(static_cast<uint32_t>(seed)); }
  // Uniform in [0, 1].
  float Value() { return static_cast<float>(Next() >> 40) * (1.0f / 16777215.0f); }
  // Uniform in [min, max].
  float Range(float min, float max) { return min + (max - min) * Value(); }

 private:
  uint64_t Next() {
    uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  uint64_t state_ = 0x853C49E6748FEA9Bull;
};

}  // namespace vox
