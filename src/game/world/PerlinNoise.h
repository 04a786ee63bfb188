#pragma once
// Two-dimensional gradient noise with values from 0 to 1: continuous, deterministic (the same on
// every build and peer: a fixed permutation and eight gradient directions), and cheap, because the
// terrain asks for seven octaves of it per column. Its arithmetic is in NoiseArithmetic.h, shared
// with the tile kernel (OctaveTile.h).
namespace vox {

// Noise at (u, v); integer lattice points give 0.5, so do non-finite and far (|u| >= 4.6e18) points.
float PerlinNoise(float u, float v);

}  // namespace vox
