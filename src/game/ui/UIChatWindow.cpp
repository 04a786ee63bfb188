#include "game/ui/UIChatWindow.h"

#include "game/ui/BottomBar.h"

#include <algorithm>

#include <imgui.h>
#include <imgui_internal.h>

#include "engine/core/Scene.h"
#include "engine/gui/Gui.h"
#include "engine/gui/UIElementRect.h"
#include "game/ui/UIChat.h"

namespace vox {

namespace {

constexpr float kMargin = 12.0f;
// The panel's size follows the screen's, within these bounds, so that it stays in its corner,
// clear of the crosshair in the middle, on a small window too.
constexpr float kMaxWidth = 460.0f;
constexpr float kMinWidth = 160.0f;
constexpr float kBesideBarWidth = 420.0f;  // narrower beside the toolbar would wrap most lines
constexpr float kMaxLinesHeight = 190.0f;
constexpr float kMinLinesHeight = 56.0f;
const ImVec4 kPanelColor(0.05f, 0.06f, 0.09f, 0.55f);
const ImVec4 kFieldColor(0.0f, 0.0f, 0.0f, 0.45f);
const ImU32 kHoverColor = IM_COL32(255, 255, 255, 28);

ImVec4 ToImVec4(const glm::vec4& color) { return ImVec4(color.r, color.g, color.b, color.a); }

// Puts the caret of the field that was drawn last at the end of its text, nothing selected.
void CaretToEndOfLastField() {
  ImGuiInputTextState* state = ImGui::GetInputTextState(ImGui::GetItemID());
  if (state == nullptr) return;
  state->Stb.cursor = state->CurLenW;
  state->Stb.select_start = state->Stb.select_end = state->CurLenW;
  state->CursorAnimReset();
}

}  // namespace

void UIChatWindow::OnGui() {
  if (chat == nullptr) return;
  const ImGuiViewport* viewport = ImGui::GetMainViewport();
  ImVec2 corner(viewport->WorkPos.x + kMargin, viewport->WorkPos.y + viewport->WorkSize.y - kMargin);
  float width = std::clamp(viewport->WorkSize.x * 0.36f, kMinWidth, kMaxWidth);
  // Beside the toolbar where a readable width fits, else above it.
  if (const BottomBar& bar = BottomBar::Of(GetScene()); bar.Shown() && corner.x + width + kMargin > bar.min.x) {
    const float room = bar.min.x - kMargin - corner.x;
    if (room >= kBesideBarWidth) {
      width = room;
    } else {
      corner.y = std::min(corner.y, bar.min.y - kMargin);
    }
  }
  ImVec2 pivot(0.0f, 1.0f);
  if (topRightAt) {
    width = std::clamp(viewport->WorkSize.x * 0.36f, kMinWidth, kMaxWidth);
    corner = ImVec2(viewport->WorkPos.x + viewport->WorkSize.x - kMargin, viewport->WorkPos.y + *topRightAt);
    pivot = ImVec2(1.0f, 0.0f);
  }
  ImGui::SetNextWindowPos(corner, ImGuiCond_Always, pivot);
  ImGui::SetNextWindowSize(ImVec2(width, 0.0f), ImGuiCond_Always);
  linesHeight_ = std::clamp(viewport->WorkSize.y * 0.2f, kMinLinesHeight, kMaxLinesHeight);
  ImGui::PushStyleColor(ImGuiCol_WindowBg, kPanelColor);
  ImGui::PushStyleColor(ImGuiCol_Border, ImVec4(1.0f, 1.0f, 1.0f, 0.12f));
  ImGui::PushStyleVar(ImGuiStyleVar_WindowRounding, 6.0f);
  // Kept behind the other windows: a click in the chat does not raise it over a popup.
  const ImGuiWindowFlags flags = ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoMove |
                                 ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoBringToFrontOnFocus |
                                 ImGuiWindowFlags_NoFocusOnAppearing;
  if (ImGui::Begin("##chat", nullptr, flags)) {
    DrawLines();
    DrawInputRow();
  }
  ImGui::End();
  ImGui::PopStyleVar();
  ImGui::PopStyleColor(2);
}

void UIChatWindow::DrawLines() {
  ImGui::PushStyleColor(ImGuiCol_ChildBg, ImVec4(0.0f, 0.0f, 0.0f, 0.0f));
  ImGui::PushStyleVar(ImGuiStyleVar_ItemSpacing, ImVec2(ImGui::GetStyle().ItemSpacing.x, 3.0f));
  if (ImGui::BeginChild("##lines", ImVec2(0.0f, linesHeight_), false)) {
    const float wrapRight = ImGui::GetWindowContentRegionMax().x;  // local to the child, as PushTextWrapPos takes it
    const UIChatLine* clicked = nullptr;
    for (UIChatLine& line : chat->lines) {
      const auto [name, text] = SplitLeadingBold(line.info.content);
      ImGui::BeginGroup();
      ImGui::PushStyleColor(ImGuiCol_Text, ToImVec4(line.info.color));
      if (!name.empty()) {
        ImGui::PushFont(GetGuiFont(GuiFont::Bold));
        ImGui::TextUnformatted(name.data(), name.data() + name.size());
        ImGui::PopFont();
        ImGui::SameLine();
      }
      // Plain text, never a format string, wrapped under itself at the right edge.
      ImGui::PushTextWrapPos(wrapRight);
      ImGui::TextUnformatted(text.data(), text.data() + text.size());
      ImGui::PopTextWrapPos();
      ImGui::PopStyleColor();
      ImGui::EndGroup();
      line.rect = LastItemRect();
      if (!line.info.replyPrefix.empty() && ImGui::IsItemHovered()) {
        ImGui::GetWindowDrawList()->AddRectFilled(ImGui::GetItemRectMin(), ImGui::GetItemRectMax(), kHoverColor, 3.0f);
        if (ImGui::IsMouseClicked(ImGuiMouseButton_Left)) clicked = &line;
      }
    }
    if (chat->TakeScrollRequest()) ImGui::SetScrollHereY(1.0f);
    if (clicked != nullptr) {
      // The field lets go of its own copy of the text, so the reply prefix shows in it.
      ImGui::ClearActiveID();
      chat->ClickLine(*clicked);
    }
  }
  ImGui::EndChild();
  ImGui::PopStyleVar();
  ImGui::PopStyleColor();
}

void UIChatWindow::DrawInputRow() {
  const float spacing = ImGui::GetStyle().ItemSpacing.x;
  const float buttonWidth = ImGui::CalcTextSize(chat->sendButton.label.c_str()).x + 2.0f * ImGui::GetStyle().FramePadding.x + 12.0f;
  // Not while a mouse button is held: the gui's own click handling would take the focus back.
  if (!ImGui::IsAnyMouseDown() && chat->TakeFocusRequest()) {
    ImGui::SetWindowFocus();
    ImGui::SetKeyboardFocusHere();
    caretToEnd_ = true;
  }
  ImGui::PushStyleColor(ImGuiCol_FrameBg, kFieldColor);
  chat->messageInput.Draw(ImGui::GetContentRegionAvail().x - buttonWidth - spacing);
  ImGui::PopStyleColor();
  const bool focused = chat->messageInput.focused;
  if (focused && caretToEnd_) {
    CaretToEndOfLastField();
    caretToEnd_ = false;
  }
  if (wasFocused_ && !focused) chat->EndEdit();
  wasFocused_ = focused;
  ImGui::SameLine();
  chat->sendButton.Draw(buttonWidth);
}

UIChat& CreateChatWindow(Scene& scene) {
  GameObject& chatObject = scene.CreateObject("UIChat");
  GameObject& panel = scene.CreateObject("ChatPanel");
  panel.SetParent(&chatObject);
  UIChat& chat = chatObject.AddComponent<UIChat>();
  chat.panel = &panel;
  panel.AddComponent<UIChatWindow>().chat = &chat;
  panel.SetActive(false);
  return chat;
}

}  // namespace vox
