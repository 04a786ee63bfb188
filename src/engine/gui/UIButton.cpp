#include "engine/gui/UIButton.h"

#include <imgui.h>

#include "engine/gui/UIElementRect.h"

namespace vox {

bool UIButton::Click() {
  if (!shown || !interactable || !onClick) return false;
  // A copy: the listener may assign a new listener to this very button while it runs.
  const std::function<void()> listener = onClick;
  listener();
  return true;
}

bool UIButton::DrawnLastFrame() const {
  return ImGui::GetCurrentContext() != nullptr && drawnFrame == ImGui::GetFrameCount();
}

bool UIButton::Draw(float width, float height) {
  if (!shown) return false;
  ImGui::PushID(this);
  ImGui::BeginDisabled(!interactable);
  const bool pressed = ImGui::Button(label.c_str(), ImVec2(width, height));
  ImGui::EndDisabled();
  ImGui::PopID();
  rect = LastItemRect();
  drawnFrame = ImGui::GetFrameCount();
  return pressed && Click();
}

}  // namespace vox
