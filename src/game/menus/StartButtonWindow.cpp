/*
 * Draws the start screen's button over the start picture and wires its click, which swaps this
 * screen for the login screen.
 */
#include "game/menus/StartButtonWindow.h"

#include <imgui.h>

#include "engine/core/GameObject.h"
#include "engine/gui/Gui.h"
#include "game/menus/MenuStyle.h"
#include "game/ui/UILogin.h"

namespace vox {

namespace {
const ImU32 kVeil = IM_COL32(10, 20, 40, 70);
constexpr float kButtonWidth = 260.0f;
constexpr float kButtonHeight = 64.0f;
}  // namespace

void StartButtonWindow::OnGui() {
  startButton.label = "Start";
  // Set again on every pass; the listener reads both pointers when clicked, and either may be
  // null.
  startButton.onClick = [this] {
    if (startScreen != nullptr) startScreen->SetActive(false);
    if (login != nullptr) login->Show();
  };
  const bool open = BeginMenuScreen("StartButton", kMenuNoShade);
  if (open) {
    const ScreenRect screen = DrawStartPicture(kVeil);
    // Half the width is taken off to centre the button: around x = 640 it starts at 510.
    ImGui::SetCursorScreenPos(ImVec2(screen.CentreX() - kButtonWidth * 0.5f, screen.At(0.55f)));
    ImGui::PushFont(GetGuiFont(GuiFont::Bold));
    DrawMenuButton(startButton, kButtonWidth, kButtonHeight, true);
    ImGui::PopFont();
  }
  ImGui::End();
}

}  // namespace vox
