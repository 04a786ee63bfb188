#pragma once
// Timed destruction on this peer only: destroys its object `time` seconds after its first
// activation, whatever the network does.
#include "engine/core/Component.h"

namespace vox {

class DestroyAfter : public Component {
 public:
  float time = 1.0f;
  void DestroyNow();

 protected:
  void Start() override;
  bool CallHandler(std::string_view name, const HandlerArgs& args) override;
};

}  // namespace vox
