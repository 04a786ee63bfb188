#include "engine/gui/UIText.h"

#include <imgui.h>

#include "engine/gui/Gui.h"
#include "engine/gui/UIElementRect.h"

namespace vox {

void UIText::Draw() {
  if (!shown) {
    rect = UIRect{};
    return;
  }
  if (bold) ImGui::PushFont(GetGuiFont(GuiFont::Bold));
  if (wrapWidth > 0.0f) ImGui::PushTextWrapPos(ImGui::GetCursorPosX() + wrapWidth);
  // TextUnformatted: the text is shown as it is, never read as a format string.
  ImGui::TextUnformatted(text.data(), text.data() + text.size());
  if (wrapWidth > 0.0f) ImGui::PopTextWrapPos();
  if (bold) ImGui::PopFont();
  rect = LastItemRect();
}

}  // namespace vox
