#include "Palette.h"

#include <algorithm>

namespace vox {

Rgba Ramp::Pick(int value, int contrast) const {
  const int stretched = std::clamp(128 + (value - 128) * contrast / 256, 0, 255);
  return shades[static_cast<size_t>(stretched * static_cast<int>(shades.size()) / 256)];
}

}  // namespace vox
