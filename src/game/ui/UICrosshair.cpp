#include "game/ui/UICrosshair.h"

#include <utility>

#include <imgui.h>

#include "game/ui/UILogin.h"

namespace vox {

void UICrosshair::OnGui() {
  if (login != nullptr && login->IsShown()) return;
  const ImVec2 size = ImGui::GetIO().DisplaySize;
  const ImVec2 centre(size.x * 0.5f, size.y * 0.5f);
  ImDrawList* draw = ImGui::GetBackgroundDrawList();
  // A dark outline under a light cross, so it reads over snow and over shadowed stone alike.
  for (const auto& [colour, width] : {std::pair{IM_COL32(20, 20, 20, 200), thickness + 2.0f},
                                      std::pair{IM_COL32(245, 245, 245, 230), thickness}}) {
    draw->AddLine(ImVec2(centre.x - halfLength, centre.y), ImVec2(centre.x + halfLength, centre.y), colour, width);
    draw->AddLine(ImVec2(centre.x, centre.y - halfLength), ImVec2(centre.x, centre.y + halfLength), colour, width);
  }
}

}  // namespace vox
