/*
 * Lays out the login panel with ImGui and draws the controls that UILogin owns, keeping no state
 * of its own. OnGui stacks the heading, the two fields, the status line and two rows of buttons,
 * whose widths are worked out from the space left in the window. Enabling, hiding and click
 * handling stay with the controls themselves, as UILogin set them.
 */
#include "game/ui/UILoginWindow.h"

#include <imgui.h>

#include "engine/gui/Gui.h"
#include "game/ui/UILogin.h"

namespace vox {

namespace {

constexpr float kPanelWidth = 460.0f;
constexpr float kLabelWidth = 96.0f;
const ImVec4 kStatusColor(1.0f, 0.85f, 0.45f, 1.0f);

void CenteredHeading(const char* text) {
  ImGui::PushFont(GetGuiFont(GuiFont::Heading));
  const float width = ImGui::CalcTextSize(text).x;
  // Measured with the heading font still pushed, since the width depends on the font: a 100 pixel
  // text in a 460 pixel window starts at 180.
  ImGui::SetCursorPosX((ImGui::GetWindowWidth() - width) * 0.5f);
  ImGui::TextUnformatted(text);
  ImGui::PopFont();
}

void LabelledField(const char* label, UIInputField& field) {
  ImGui::AlignTextToFramePadding();
  ImGui::TextUnformatted(label);
  // The offset counts from the window's left edge, so both fields start in the same column
  // whatever the width of their labels.
  ImGui::SameLine(ImGui::GetStyle().WindowPadding.x + kLabelWidth);
  field.Draw(ImGui::GetContentRegionAvail().x);
}

}  // namespace

void UILoginWindow::OnGui() {
  if (login == nullptr || !login->IsShown()) return;

  const ImGuiViewport* viewport = ImGui::GetMainViewport();
  // The pivot of 0.5, 0.5 puts the window's middle, not its corner, on the centre of the viewport,
  // so it stays centred as its height changes.
  ImGui::SetNextWindowPos(viewport->GetCenter(), ImGuiCond_Always, ImVec2(0.5f, 0.5f));
  ImGui::SetNextWindowSize(ImVec2(kPanelWidth, 0.0f), ImGuiCond_Always);  // height fits the content
  // Kept behind every other window (the popup stays on top even after a click on this panel).
  const ImGuiWindowFlags flags = ImGuiWindowFlags_NoTitleBar | ImGuiWindowFlags_NoResize | ImGuiWindowFlags_NoMove |
                                 ImGuiWindowFlags_NoCollapse | ImGuiWindowFlags_NoSavedSettings |
                                 ImGuiWindowFlags_NoScrollbar | ImGuiWindowFlags_NoBringToFrontOnFocus;
  if (ImGui::Begin("voxsand##login", nullptr, flags)) {
    CenteredHeading("voxsand");
    ImGui::Spacing();
    LabelledField("Name", login->nameInput);
    LabelledField("Address", login->addressInput);

    ImGui::PushStyleColor(ImGuiCol_Text, kStatusColor);
    login->statusText.Draw();
    ImGui::PopStyleColor();

    const float spacing = ImGui::GetStyle().ItemSpacing.x;
    const float row = ImGui::GetContentRegionAvail().x;
    // Three buttons have two gaps between them and two buttons have one: a row of 444 with spacing
    // 8 gives thirds of about 142.7 and halves of 218, so both rows end at the same right edge.
    const float third = (row - 2.0f * spacing) / 3.0f;
    const float half = (row - spacing) / 2.0f;

    login->loginButton.Draw(third);
    ImGui::SameLine();
    login->hostButton.Draw(third);
    ImGui::SameLine();
    login->dedicatedButton.Draw(third);

    // Cancel keeps its place while hidden, so Quit does not jump when a connection starts.
    if (!login->cancelButton.Draw(half) && !login->cancelButton.DrawnLastFrame()) {
      ImGui::Dummy(ImVec2(half, ImGui::GetFrameHeight()));
    }
    ImGui::SameLine();
    login->quitButton.Draw(half);
  }
  // ImGui wants End for each Begin, even when Begin returned false, so it stands outside the if.
  ImGui::End();
}

}  // namespace vox
