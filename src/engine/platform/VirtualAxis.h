#pragma once
// One virtual axis that an on-screen control owns: made by registering a name on a scene's input
// layer, written with Update, given up with Remove. It acts only on its own registration: once
// that was unregistered or replaced (another control registered the name anew), Update and Remove
// do nothing. Destroying the handle leaves the axis registered: its owner removes it.
#include <string>
#include <utility>

#include "engine/platform/Input.h"

namespace vox {

class VirtualAxis {
 public:
  VirtualAxis() = default;
  // Registers `name` on `input`; IsRegistered() is false when that name was taken.
  VirtualAxis(Input& input, std::string name) : input_(&input), name_(std::move(name)) {
    token_ = input_->RegisterVirtualAxis(name_);
  }

  const std::string& Name() const { return name_; }
  bool IsRegistered() const { return input_ != nullptr && token_ != 0 && input_->HoldsVirtualAxis(name_, token_); }
  void Update(float value) {
    if (input_ != nullptr && token_ != 0) input_->UpdateVirtualAxis(name_, token_, value);
  }
  void Remove() {
    if (input_ != nullptr && token_ != 0) input_->RemoveVirtualAxis(name_, token_);
    token_ = 0;
  }

 private:
  Input* input_ = nullptr;
  std::string name_;
  unsigned token_ = 0;
};

}  // namespace vox
