/*
 * Each GUI pass lays out one centred box by hand: the height is summed from the rows of the
 * current page, then a running y places those rows from the top down. PauseWindow decides which
 * page is shown, and it and AudiosourceManager own the buttons drawn here. The window itself keeps
 * no state between passes, so the sums and the rows must be changed together.
 */
#include "game/menus/PauseMenuWindow.h"

#include <imgui.h>

#include "engine/core/GameObject.h"
#include "engine/gui/Gui.h"
#include "engine/gui/UIElementRect.h"
#include "game/menus/AudiosourceManager.h"
#include "game/menus/MenuStyle.h"
#include "game/menus/PauseWindow.h"
#include "game/menus/UIIcon.h"

namespace vox {

namespace {

constexpr float kBoxWidth = 380.0f;
constexpr float kPadding = 28.0f;
constexpr float kButtonHeight = 48.0f;
constexpr float kGap = 12.0f;
constexpr float kIconSize = 48.0f;  // the 16-texel pictures, three times over
const ImVec4 kShade(0.02f, 0.04f, 0.08f, 0.62f);
const ImU32 kBoxColour = IM_COL32(28, 31, 38, 240);
const ImU32 kBoxBorder = IM_COL32(92, 168, 70, 255);
const ImU32 kHintColour = IM_COL32(170, 176, 186, 255);

// The music button: a square button with the shown picture of the switch on it.
void DrawMusicButton(AudiosourceManager& audio) {
  // Taken before the button is drawn, because drawing an item moves ImGui's cursor and the picture
  // has to land on the button.
  const ImVec2 at = ImGui::GetCursorScreenPos();
  audio.button.label = "##music";
  // 56 pixels square, which leaves a rim of 4 pixels around the 48-pixel picture.
  DrawMenuButton(audio.button, kIconSize + 8.0f, kIconSize + 8.0f, false);
  if (GameObject* shown = audio.ShownTexture()) {
    if (auto* icon = shown->GetComponent<UIIcon>()) icon->image.DrawAt(at.x + 4.0f, at.y + 4.0f, kIconSize);
  }
}

// The music button with the switch's state beside it.
void DrawMusicRow(AudiosourceManager& audio) {
  DrawMusicButton(audio);
  ImGui::SameLine(0.0f, 16.0f);
  const ImVec2 cursor = ImGui::GetCursorScreenPos();
  // Centres the line of text on the 56-pixel button: a 20-pixel font starts 18 pixels further
  // down.
  ImGui::SetCursorScreenPos(ImVec2(cursor.x, cursor.y + (kIconSize + 8.0f - ImGui::GetFontSize()) * 0.5f));
  ImGui::TextUnformatted(audio.isMusic ? "Music: on" : "Music: off");
}

void DrawBox(ImDrawList* draw, ImVec2 min, ImVec2 max, const char* title) {
  draw->AddRectFilled(min, max, kBoxColour, 10.0f);
  draw->AddRect(min, max, kBoxBorder, 10.0f, 0, 2.0f);
  DrawCentredHeading(draw, title, (min.x + max.x) * 0.5f, min.y + kPadding * 0.8f, 1.0f, kMenuTitleColour);
}

}  // namespace

void PauseMenuWindow::OnGui() {
  if (pause == nullptr) return;
  const bool open = BeginMenuScreen("PauseMenu", kShade);
  if (open) {
    const ImGuiViewport* viewport = ImGui::GetMainViewport();
    const ImVec2 centre = viewport->GetCenter();
    const float titleHeight = GetGuiFont(GuiFont::Heading)->FontSize + kPadding;
    const float buttonWidth = kBoxWidth - 2.0f * kPadding;
    // Read once, so that a change of page during this pass cannot leave a box sized for one page
    // with the rows of the other.
    const bool settings = pause->SettingOpen();
    // Rows of button height: the hint and Back on the settings page, the three buttons on the menu
    // page. The taller music row is on both pages and is added separately.
    const float rows = settings ? 2.0f : 3.0f;
    const float musicRow = kIconSize + 8.0f + kGap;
    // Without the title this gives 28 + 3 * 60 + 68 + 28 = 304 pixels for the menu page and 244
    // for the settings page. A new row must be counted here or it runs out of the box.
    const float height = kPadding + titleHeight + rows * (kButtonHeight + kGap) + musicRow + kPadding;
    const ImVec2 min(centre.x - kBoxWidth * 0.5f, centre.y - height * 0.5f);
    const ImVec2 max(min.x + kBoxWidth, min.y + height);
    ImDrawList* draw = ImGui::GetWindowDrawList();
    DrawBox(draw, min, max, settings ? "Settings" : "Paused");

    float y = min.y + kPadding + titleHeight;
    // Moves y on by the row's stated height, not by what is drawn in it, so the music row keeps
    // its space even when there is no audio manager.
    auto nextRow = [&](float rowHeight) {
      ImGui::SetCursorScreenPos(ImVec2(min.x + kPadding, y));
      y += rowHeight + kGap;
    };
    ImGui::PushFont(GetGuiFont(GuiFont::Bold));
    if (settings) {
      nextRow(kIconSize + 8.0f);
      AudiosourceManager* audio = pause->audio;
      if (audio != nullptr) DrawMusicRow(*audio);
      nextRow(kButtonHeight);
      ImGui::PushStyleColor(ImGuiCol_Text, ImGui::ColorConvertU32ToFloat4(kHintColour));
      ImGui::TextWrapped("Escape or the pause button opens this menu while you play.");
      ImGui::PopStyleColor();
      nextRow(kButtonHeight);
      DrawMenuButton(pause->settingsBackButton, buttonWidth, kButtonHeight, true);
    } else {
      nextRow(kButtonHeight);
      DrawMenuButton(pause->b2, buttonWidth, kButtonHeight, true);
      nextRow(kButtonHeight);
      DrawMenuButton(pause->settingsButton, buttonWidth, kButtonHeight, false);
      nextRow(kButtonHeight);
      DrawMenuButton(pause->b1, buttonWidth, kButtonHeight, false);
      nextRow(kIconSize + 8.0f);
      if (pause->audio != nullptr) DrawMusicRow(*pause->audio);
    }
    ImGui::PopFont();
  }
  // Stands outside the test because ImGui wants an End for every Begin, even one that returned
  // false.
  ImGui::End();
}

}  // namespace vox
