/*
 * Evaluates one noise point: both coordinates are split into cell, offsets and fade, the two cells
 * are hashed into four corner gradients, and the gradients' dot products are blended by the fades.
 */
#include "game/world/PerlinNoise.h"

#include "game/world/NoiseArithmetic.h"

namespace vox {

float PerlinNoise(float u, float v) {
  using namespace noise;
  if (!IsNear(u) || !IsNear(v)) return 0.5f;
  AxisSample x = SampleAxis(u);
  AxisSample y = SampleAxis(v);
  CornerHashes h = HashCorners(x.cell, y.cell);
  float gaa = Dot(kGradX[h.aa & 7], kGradY[h.aa & 7], x.frac, y.frac);
  // The b corners on x lie one cell further along, hence fracMinusOne.
  float gba = Dot(kGradX[h.ba & 7], kGradY[h.ba & 7], x.fracMinusOne, y.frac);
  float gab = Dot(kGradX[h.ab & 7], kGradY[h.ab & 7], x.frac, y.fracMinusOne);
  float gbb = Dot(kGradX[h.bb & 7], kGradY[h.bb & 7], x.fracMinusOne, y.fracMinusOne);
  return BlendCorners(gaa, gba, gab, gbb, x.fade, y.fade);
}

}  // namespace vox
