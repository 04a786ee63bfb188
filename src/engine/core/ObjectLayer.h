#pragma once
// An object's layer in one byte: layers are 0..31 (a query's mask has a bit for each). Any other
// number, as an object may be given from authored values, is kept as "none", which matches no
// mask, as that number would.
#include <cstdint>

namespace vox {

class ObjectLayer {
 public:
  static constexpr int kCount = 32;
  // What a layer outside 0..kCount-1 reads as.
  static constexpr int kNone = UINT8_MAX;

  constexpr ObjectLayer() = default;
  constexpr ObjectLayer(int layer) : value_(static_cast<uint8_t>(layer >= 0 && layer < kCount ? layer : kNone)) {}
  constexpr operator int() const { return value_; }

 private:
  uint8_t value_ = 0;
};

}  // namespace vox
