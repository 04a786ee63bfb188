/*
 * Draws the start picture with its pulsing prompt and passes the first tap or key press on to
 * Hide.
 */
#include "game/menus/StartScreenWindow.h"

#include <cmath>

#include <imgui.h>

#include "game/menus/Hide.h"
#include "game/menus/MenuStyle.h"

namespace vox {

namespace {


bool AnyKeyPressed() {
  const ImGuiIO& io = ImGui::GetIO();
  for (int key = 0; key < IM_ARRAYSIZE(io.KeysDown); ++key) {
    // The duration is zero only in the frame a key goes down, so a key already held does not
    // count.
    if (io.KeysDown[key] && io.KeysDownDuration[key] == 0.0f) return true;
  }
  return false;
}

}  // namespace

void StartScreenWindow::OnGui() {
  if (hide == nullptr) return;
  const bool open = BeginMenuScreen("StartScreen", kMenuNoShade);
  if (open) {
    const ScreenRect screen = DrawStartPicture(0);
    // Fades between half and full strength, a slow breath that draws the eye to it.
    const float pulse = 0.75f + 0.25f * std::sin(static_cast<float>(ImGui::GetTime()) * 3.0f);
    DrawCentredHeading(ImGui::GetWindowDrawList(), "Tap to start", screen.CentreX(), screen.At(0.4f), 0.8f,
                       IM_COL32(255, 255, 255, static_cast<int>(255.0f * pulse)));
  }
  // Asked before End, since the hover test refers to the window being drawn; ShowButton waits
  // until the window is closed.
  const bool tapped = ImGui::IsWindowHovered() && ImGui::IsMouseClicked(ImGuiMouseButton_Left);
  ImGui::End();
  if (tapped || AnyKeyPressed()) hide->ShowButton();
}

}  // namespace vox
