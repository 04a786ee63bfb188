#pragma once
// Two-dimensional gradient noise with values from 0 to 1: continuous, deterministic (the same on
// every build and peer: a fixed permutation and eight gradient directions), and cheap, because the
// terrain asks for seven octaves of it per column.
namespace vox {

// Noise at (u, v); integer lattice points give 0.5.
float PerlinNoise(float u, float v);

}  // namespace vox
