#include "game/touch/TouchInventoryButton.h"

#include "game/touch/Ad1001.h"

namespace vox {

void TouchInventoryButton::Update() {
  const bool open = inventoryOpen && inventoryOpen();
  if (open == open_ || back == nullptr) return;
  open_ = open;
  if (open) {
    back->OpenBack();
  } else {
    back->CloseBack();
  }
}

void TouchInventoryButton::OnDisable() {
  // Hidden (no player any more): the panel comes back with the controls.
  if (open_ && back != nullptr) back->CloseBack();
  open_ = false;
}

}  // namespace vox
