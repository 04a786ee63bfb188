#pragma once
// The look the phone shell's screens share (start screen, pause menu): a full-screen gui window
// as the screen's base, the start screen's landscape, and big rounded buttons. ImGui code only.
#include <imgui.h>

namespace vox {

class UIButton;

inline constexpr ImU32 kMenuTitleColour = IM_COL32(255, 250, 235, 255);
// The start screens draw their own picture over the whole window: no shade under it.
inline const ImVec4 kMenuNoShade(0.0f, 0.0f, 0.0f, 0.0f);

// A screen-wide window without decoration, its background in `shade`, that takes every click
// meant for what lies beneath. It comes to the front when it appears and stays where it is when
// clicked, so windows that appear after it (buttons that other parts add to a screen) stay over
// it. Like ImGui::Begin: returns whether to draw, and ImGui::End() must follow either way.
bool BeginMenuScreen(const char* id, const ImVec4& shade);

// A calm blocky landscape under a sky, filling [min, max]: the start screen's picture.
void DrawStartLandscape(ImDrawList* draw, ImVec2 min, ImVec2 max);

// The start screens' picture over the whole current window: the landscape, darkened by `veil`
// (0: none), and the title. Returns the screen's rectangle.
struct ScreenRect {
  ImVec2 min;
  ImVec2 max;
  float CentreX() const { return (min.x + max.x) * 0.5f; }
  float At(float share) const { return min.y + (max.y - min.y) * share; }  // a height, from the top
};
ScreenRect DrawStartPicture(ImU32 veil);

// Text centred on x in the heading font, scaled; returns its height.
float DrawCentredHeading(ImDrawList* draw, const char* text, float centreX, float top, float scale, ImU32 colour);

// `button` at the cursor, `width` x `height`, in the menus' green (primary) or slate colours.
bool DrawMenuButton(UIButton& button, float width, float height, bool primary);

}  // namespace vox
