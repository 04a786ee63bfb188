#pragma once
// Keeps the back panel (Ad1001) in step with the inventory window, however the window opened or
// closed (the inventory button's tap presses the virtual button "I" like the key does): the frame
// the window is seen open, OpenBack; the frame it is seen closed again, CloseBack.
#include <functional>

#include "engine/core/Component.h"

namespace vox {

class Ad1001;

class TouchInventoryButton : public Component {
 public:
  Ad1001* back = nullptr;
  std::function<bool()> inventoryOpen;

 protected:
  void Update() override;
  void OnDisable() override;

 private:
  bool open_ = false;
};

}  // namespace vox
