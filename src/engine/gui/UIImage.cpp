/*
 * Draws a tinted square texture looked up by path; the rectangle is stored before the visibility
 * test, so an empty slot still has a place.
 */
#include "engine/gui/UIImage.h"

#include <imgui.h>

#include "engine/gui/GuiTextures.h"

namespace vox {

void UIImage::DrawAt(float x, float y, float size) {
  rect = UIRect{x, y, size, size};
  if (!Visible()) return;
  const ImTextureID texture = GuiTextures::Instance().Get(sprite);
  if (texture == ImTextureID{}) return;
  ImGui::GetWindowDrawList()->AddImage(texture, ImVec2(x, y), ImVec2(x + size, y + size), ImVec2(0, 0), ImVec2(1, 1),
                                       ImGui::GetColorU32(ImVec4(color.r, color.g, color.b, color.a)));
}

}  // namespace vox
