/*
 * Shows a text box after the pointer has rested on an element, and takes it away again.
 * UIShowToolTip runs the timer and owns the box through `current`, which is null while none is
 * shown; leaving, disabling and destroying all end in DestroyToolTip. The box is a separate object
 * placed under the topmost parent, and its UIToolTipBox draws itself from that object's position
 * and its own copy of the text.
 */
#include "game/ui/UIShowToolTip.h"

#include <algorithm>
#include <cstdio>

#include <imgui.h>

#include "engine/core/GameObject.h"
#include "engine/core/HandlerTable.h"
#include "engine/core/Scene.h"
#include "engine/gui/UIRichText.h"

namespace vox {

// The name is the key that CallHandler's table maps to the method, so the two strings and the one
// in CancelInvoke must change together.
void UIShowToolTip::OnPointerEnter() { Invoke("CreateToolTip", kDelaySeconds); }

void UIShowToolTip::OnPointerExit() { DestroyToolTip(); }

void UIShowToolTip::CreateToolTip() {
  if (!tooltipTemplate) return;
  if (current != nullptr) DestroyToolTip();
  GameObject& box = tooltipTemplate(GetScene());
  box.transform.position = Object().transform.position;
  // Copied once: a later change of `text` shows only in the next box.
  if (auto* content = box.GetComponent<UIToolTipBox>()) content->text = text;
  GameObject* top = &Object();
  while (top->Parent() != nullptr) top = top->Parent();
  // Made last, so drawn after (over) every other window of the interface.
  box.SetParent(top);
  current = &box;
}

void UIShowToolTip::DestroyToolTip() {
  // Comes before the null check, because during the delay there is a timer to cancel but no box
  // yet.
  CancelInvoke("CreateToolTip");
  if (current == nullptr) return;
  current->SetParent(nullptr);
  GetScene().Destroy(*current);
  current = nullptr;
}

bool UIShowToolTip::CallHandler(std::string_view name, const HandlerArgs& args) {
  static const HandlerTable<UIShowToolTip> kHandlers{{"CreateToolTip", &UIShowToolTip::CreateToolTip}};
  // Names missing from this table go on to the base class.
  return kHandlers.Call(*this, name, args) || Component::CallHandler(name, args);
}

void UIShowToolTip::OnDisable() { DestroyToolTip(); }
void UIShowToolTip::OnDestroy() { DestroyToolTip(); }

void UIToolTipBox::OnGui() {
  const glm::vec3 at = Object().transform.position;
  const ImVec2 screen = ImGui::GetIO().DisplaySize;
  // The left edge stops where a box of full width still fits: on an 800 pixel screen an element at
  // 500 asks for 564 and gets 800 - 340 = 460. A screen narrower than the box gives 0.
  ImGui::SetNextWindowPos(ImVec2(std::min(at.x + offsetX, std::max(0.0f, screen.x - maxWidth)), std::max(0.0f, at.y)));
  ImGui::SetNextWindowSizeConstraints(ImVec2(0, 0), ImVec2(maxWidth, screen.y));
  ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(12.0f, 10.0f));
  ImGui::PushStyleVar(ImGuiStyleVar_WindowBorderSize, 1.0f);
  ImGui::PushStyleVar(ImGuiStyleVar_ItemSpacing, ImVec2(4.0f, 3.0f));
  ImGui::PushStyleColor(ImGuiCol_WindowBg, ImVec4(0.06f, 0.06f, 0.08f, 0.94f));
  ImGui::PushStyleColor(ImGuiCol_Border, ImVec4(0.78f, 0.66f, 0.38f, 0.9f));
  const ImGuiWindowFlags flags = ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoInputs |
                                 ImGuiWindowFlags_AlwaysAutoResize | ImGuiWindowFlags_NoSavedSettings |
                                 ImGuiWindowFlags_NoFocusOnAppearing | ImGuiWindowFlags_Tooltip;
  // A window of its own per box: window names are global, not scoped by the id stack.
  char name[48];
  std::snprintf(name, sizeof name, "##tooltip%p", static_cast<void*>(this));
  // The 24 is the horizontal window padding of 12 on both sides, so by default the text wraps at
  // 316 pixels.
  if (ImGui::Begin(name, nullptr, flags)) DrawRichText(text, maxWidth - 24.0f);
  ImGui::End();
  ImGui::PopStyleColor(2);
  ImGui::PopStyleVar(3);
}

}  // namespace vox
