/*
 * Runs a window's title bar: it draws the bar, turns ImGui's held state into drag steps and closes
 * the window. DrawTitleBar feeds HandleDrag, which moves the rect of the window's UIPlacement,
 * while the close button leads to OnClose. Both first send a message to the window object, so its
 * components can react before the move or the close.
 */
#include "game/ui/UIWindow.h"

#include <algorithm>

#include <imgui.h>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/gui/UIElementRect.h"
#include "game/android/SendMsgAndroidUtil.h"
#include "game/ui/UIPlacement.h"

namespace vox {

void UIWindow::Awake() {
  window = Object().Parent();
  closeButton.label = "X";
  closeButton.onClick = [this] { OnClose(); };
}

void UIWindow::Start() {
  // Looks again for the parent in case the title bar had none when Awake ran.
  if (window == nullptr) window = Object().Parent();
  SendMsgAndroidUtil::ClickSelectBtn("BackView");
}

void UIWindow::HandleDrag(const PointerDrag& event) {
  if (window == nullptr) return;
  window->SendMessage("OnWindowDrag", {event.x, event.y, event.dx, event.dy});
  // Without a UIPlacement the window stays put, though the hook has already been sent.
  if (auto* placement = window->GetComponent<UIPlacement>()) {
    placement->rect.x += event.dx;
    placement->rect.y += event.dy;
  }
}

void UIWindow::OnClose() {
  if (window == nullptr) return;
  window->SendMessage("OnWindowClose");
  switch (onClose) {
    case CloseOption::DeactivateWindow: window->SetActive(false); break;
    case CloseOption::DestroyWindow: GetScene().Destroy(*window); break;
    case CloseOption::DoNothing: break;
  }
}

void UIWindow::DrawTitleBar() {
  const ImGuiStyle& style = ImGui::GetStyle();
  const float height = ImGui::GetFrameHeight();
  // A hidden button takes no width. The drag area is kept at least 1 pixel wide because ImGui does
  // not accept an invisible button of zero size.
  const float buttonWidth = closeButton.shown ? height : 0.0f;
  const ImVec2 start = ImGui::GetCursorScreenPos();
  const float width = ImGui::GetContentRegionAvail().x;

  // The drag area: the bar less the button. ImGui reports the press, each frame it is held and the
  // release; every one of them is a step of the drag.
  ImGui::InvisibleButton("##titlebar", ImVec2(std::max(width - buttonWidth - style.ItemSpacing.x, 1.0f), height));
  barRect = LastItemRect();
  const bool held = ImGui::IsItemActive();
  // dragging_ still holds the previous frame's state here, so the frame of the release gives one
  // last step: held for 3 frames, the bar makes 4 calls.
  if (held || dragging_) {
    const ImGuiIO& io = ImGui::GetIO();
    HandleDrag(PointerDrag{io.MousePos.x, io.MousePos.y, io.MouseDelta.x, io.MouseDelta.y});
  }
  dragging_ = held;
  if (ImGui::IsItemHovered() || held) ImGui::SetMouseCursor(ImGuiMouseCursor_ResizeAll);

  ImDrawList* draw = ImGui::GetWindowDrawList();
  // The fill spans the full width, including the part under the close button, so it has to be
  // drawn before that button.
  draw->AddRectFilled(start, ImVec2(start.x + width, start.y + height), ImGui::GetColorU32(ImGuiCol_TitleBgActive),
                      style.FrameRounding);
  draw->AddText(ImVec2(start.x + style.FramePadding.x, start.y + style.FramePadding.y), ImGui::GetColorU32(ImGuiCol_Text),
                title.c_str());
  if (closeButton.shown) {
    ImGui::SameLine();
    ImGui::SetCursorScreenPos(ImVec2(start.x + width - buttonWidth, start.y));
    closeButton.Draw(buttonWidth, height);
  }
}

}  // namespace vox
