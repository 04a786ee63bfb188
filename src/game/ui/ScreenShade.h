#pragma once
// A screen-wide gui window without decoration whose background, in `colour`, shades everything
// beneath and takes the clicks meant for it: the base of the modal screens (popup, death panel).
// Like ImGui::Begin, it returns whether to draw the contents, and ImGui::End() must follow either way.
#include <imgui.h>

namespace vox {

bool BeginScreenShade(const char* id, const ImVec4& colour);

}  // namespace vox
