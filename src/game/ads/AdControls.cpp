/*
 * Draws two small overlay windows with Dear ImGui, a column of buttons at the bottom right and a
 * banner at the top centre. Both are laid out afresh on each OnGui call, so they follow the
 * viewport when it changes size. The button window keeps no list of its own: it gathers the active
 * child objects that carry an AdButton every time, so showing or hiding a button is a matter of
 * switching its object on or off.
 */
#include "game/ads/AdControls.h"

#include <imgui.h>
#include <imgui_internal.h>

#include "engine/core/GameObject.h"
#include "engine/gui/Gui.h"

namespace vox {

namespace {

constexpr float kMargin = 16.0f;
constexpr float kButtonWidth = 180.0f;
constexpr float kButtonHeight = 40.0f;
const ImVec4 kPanelColor(0.10f, 0.11f, 0.14f, 0.88f);
const ImVec4 kBannerColor(0.96f, 0.72f, 0.20f, 0.95f);
const ImVec4 kBannerText(0.16f, 0.10f, 0.02f, 1.0f);
// The windows size themselves to their content, cannot be moved, store nothing in ImGui's settings
// file and do not take the focus when they appear.
constexpr ImGuiWindowFlags kFixedWindow = ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_AlwaysAutoResize |
                                          ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoMove |
                                          ImGuiWindowFlags_NoFocusOnAppearing;

}  // namespace

void AdControls::OnGui() {
  std::vector<AdButton*> shown;
  for (GameObject* child : Object().Children()) {
    if (!child->ActiveInHierarchy()) continue;
    if (auto* button = child->GetComponent<AdButton>()) shown.push_back(button);
  }
  // Leaves before anything is pushed, so there is no style to undo and no empty panel on the
  // screen.
  if (shown.empty()) return;
  const ImGuiViewport* viewport = ImGui::GetMainViewport();
  // The pivot (1, 1) pins the window's bottom right corner, so it grows up and to the left as
  // buttons are added. In a 1280 x 720 work area starting at 0, 0 that corner sits at 1264, 704.
  ImGui::SetNextWindowPos(ImVec2(viewport->WorkPos.x + viewport->WorkSize.x - kMargin,
                                 viewport->WorkPos.y + viewport->WorkSize.y - kMargin),
                          ImGuiCond_Always, ImVec2(1.0f, 1.0f));
  ImGui::PushStyleColor(ImGuiCol_WindowBg, kPanelColor);
  ImGui::PushStyleVar(ImGuiStyleVar_WindowRounding, 8.0f);
  if (ImGui::Begin("##adcontrols", nullptr, kFixedWindow)) {
    // Over the pause menu's shade, which came to the front when the menu appeared.
    if (ImGui::IsWindowAppearing()) ImGui::BringWindowToDisplayFront(ImGui::GetCurrentWindow());
    // A click may hide buttons (an unlock): the list was taken before any ran.
    for (AdButton* button : shown) button->button.Draw(kButtonWidth, kButtonHeight);
  }
  // ImGui wants End after every Begin, even one that returned false, so it stands outside the if,
  // as do the pops.
  ImGui::End();
  ImGui::PopStyleVar();
  ImGui::PopStyleColor();
}

void AdBanner::OnGui() {
  const ImGuiViewport* viewport = ImGui::GetMainViewport();
  // The pivot (0.5, 0) centres the window on this point whatever its text width and hangs it down
  // from the margin.
  ImGui::SetNextWindowPos(ImVec2(viewport->WorkPos.x + viewport->WorkSize.x * 0.5f, viewport->WorkPos.y + kMargin),
                          ImGuiCond_Always, ImVec2(0.5f, 0.0f));
  ImGui::PushStyleColor(ImGuiCol_WindowBg, kBannerColor);
  ImGui::PushStyleColor(ImGuiCol_Text, kBannerText);
  ImGui::PushStyleVar(ImGuiStyleVar_WindowRounding, 6.0f);
  ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(18.0f, 8.0f));
  // NoInputs lets clicks pass through the banner to whatever lies under it.
  if (ImGui::Begin("##moregames", nullptr, kFixedWindow | ImGuiWindowFlags_NoInputs)) {
    if (ImGui::IsWindowAppearing()) ImGui::BringWindowToDisplayFront(ImGui::GetCurrentWindow());
    ImFont* heading = GetGuiFont(GuiFont::Heading);
    // Without a heading font the current one is used; the pop has the same condition so that the
    // font stack stays balanced.
    if (heading != nullptr) ImGui::PushFont(heading);
    ImGui::TextUnformatted("More games");
    if (heading != nullptr) ImGui::PopFont();
  }
  ImGui::End();
  // The counts must match the two style variables and two colours pushed above.
  ImGui::PopStyleVar(2);
  ImGui::PopStyleColor(2);
}

}  // namespace vox
