#include "game/ui/UIPopupWindow.h"

#include <imgui.h>

#include "game/ui/ScreenShade.h"
#include "game/ui/UIPopup.h"

namespace vox {

namespace {

constexpr float kPopupWidth = 420.0f;
constexpr float kButtonWidth = 96.0f;
const ImVec4 kShadeColor(0.0f, 0.0f, 0.0f, 0.45f);
const ImVec4 kBoxColor(0.17f, 0.19f, 0.24f, 1.0f);
const ImVec4 kBorderColor(0.45f, 0.62f, 0.90f, 1.0f);

}  // namespace

// The popup is one screen-wide window: its background shades everything beneath and takes the
// clicks meant for it, so the message is closed before the screen below can be used again. The
// message box is drawn by hand in the middle, sized to the wrapped text.
void UIPopupWindow::OnGui() {
  if (popup == nullptr || !popup->IsShown()) return;

  const ImGuiViewport* viewport = ImGui::GetMainViewport();
  const bool open = BeginScreenShade("##popup", kShadeColor);
  if (open) {
    const ImGuiStyle& style = ImGui::GetStyle();
    const ImVec2 padding = style.WindowPadding;
    const float textWidth = kPopupWidth - 2.0f * padding.x;
    const std::string& message = popup->messageText.text;
    const ImVec2 textSize = ImGui::CalcTextSize(message.data(), message.data() + message.size(), false, textWidth);
    const float buttonHeight = ImGui::GetFrameHeight();
    const float height = padding.y + textSize.y + style.ItemSpacing.y * 2.0f + buttonHeight + padding.y;

    const ImVec2 center = viewport->GetCenter();
    const ImVec2 min(center.x - kPopupWidth * 0.5f, center.y - height * 0.5f);
    const ImVec2 max(min.x + kPopupWidth, min.y + height);
    ImDrawList* draw = ImGui::GetWindowDrawList();
    draw->AddRectFilled(min, max, ImGui::GetColorU32(kBoxColor), style.WindowRounding);
    draw->AddRect(min, max, ImGui::GetColorU32(kBorderColor), style.WindowRounding, 0, 1.5f);

    ImGui::SetCursorScreenPos(ImVec2(min.x + padding.x, min.y + padding.y));
    popup->messageText.wrapWidth = textWidth;
    popup->messageText.Draw();
    ImGui::SetCursorScreenPos(ImVec2(max.x - padding.x - kButtonWidth, max.y - padding.y - buttonHeight));
    popup->closeButton.Draw(kButtonWidth);
  }
  ImGui::End();
}

}  // namespace vox
