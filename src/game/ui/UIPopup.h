#pragma once
// The message popup of the first screen: server refusals, disconnect notices, failed starts.
// Show(message) replaces the text when the popup is hidden and appends ";\n" + message when it is
// already shown, so messages that arrive together pile up. Only the close button hides it.
// UIPopupWindow, on the panel object, draws it.
#include <string>

#include "engine/core/Component.h"
#include "engine/gui/UIButton.h"
#include "engine/gui/UIText.h"
#include "game/session/PopupView.h"

namespace vox {

class GameObject;

class UIPopup : public Component, public PopupView {
 public:
  GameObject* panel = nullptr;  // shown exactly while this object is active
  UIText messageText;
  UIButton closeButton;

  void Show(const std::string& message) override;
  void Close();
  bool IsShown() const;

 protected:
  void Awake() override;
};

}  // namespace vox
