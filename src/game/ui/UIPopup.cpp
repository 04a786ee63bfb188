/*
 * Gathers messages into one text and shows or hides it through the panel's active state, which
 * also decides whether Show appends or replaces.
 */
#include "game/ui/UIPopup.h"

#include "engine/core/GameObject.h"

namespace vox {

void UIPopup::Awake() {
  closeButton.label = "OK";
  closeButton.onClick = [this] { Close(); };
}

void UIPopup::Show(const std::string& message) {
  if (IsShown()) {
    messageText.text += ";\n" + message;
  } else {
    messageText.text = message;
  }
  if (panel != nullptr) panel->SetActive(true);
}

// The text is left as it is; the next Show finds the popup hidden and overwrites it.
void UIPopup::Close() {
  if (panel != nullptr) panel->SetActive(false);
}

bool UIPopup::IsShown() const { return panel != nullptr && panel->ActiveInHierarchy(); }

}  // namespace vox
