/*
 * Draws the shared look of the menu screens with ImGui's immediate calls, keeping no state between
 * frames. A screen opens its window with BeginMenuScreen, may then paint DrawStartPicture into
 * that window's draw list, and places its buttons on top. Within the picture, later shapes cover
 * earlier ones, so the order of the drawing calls is the order of depth.
 */
#include "game/menus/MenuStyle.h"

#include <imgui_internal.h>

#include "engine/gui/Gui.h"
#include "engine/gui/UIButton.h"

namespace vox {

namespace {

const ImU32 kSkyTop = IM_COL32(58, 110, 190, 255);
const ImU32 kSkyBottom = IM_COL32(170, 210, 240, 255);
const ImU32 kSun = IM_COL32(255, 236, 170, 255);
const ImU32 kFarHills = IM_COL32(96, 140, 120, 255);
const ImU32 kGrass = IM_COL32(92, 168, 70, 255);
const ImU32 kGrassLight = IM_COL32(124, 196, 92, 255);
const ImU32 kDirt = IM_COL32(124, 86, 58, 255);
const ImU32 kDirtDark = IM_COL32(100, 68, 46, 255);
const ImU32 kStone = IM_COL32(112, 112, 118, 255);

// Column heights of the near hills, in blocks above the ground line: a fixed, gentle skyline.
constexpr int kNearHills[] = {3, 3, 4, 4, 5, 5, 5, 4, 4, 3, 3, 2, 2, 2, 3, 3, 4, 5, 6, 6, 6, 5, 4, 4,
                              3, 3, 3, 2, 2, 3, 4, 4, 5, 5, 4, 3, 3, 2, 2, 2, 3, 4};
constexpr int kFarHillsHeights[] = {5, 6, 7, 7, 8, 8, 7, 6, 6, 5, 5, 6, 7, 8, 9, 9, 8, 7, 6, 5, 5,
                                    6, 6, 7, 7, 6, 5, 5, 6, 7, 8, 8, 7, 6, 6, 5, 5, 6, 7, 7, 6, 5};
// Taken from kNearHills, 42 columns, and used to index both tables: kFarHillsHeights must have at
// least as many entries.
constexpr int kColumns = static_cast<int>(sizeof kNearHills / sizeof kNearHills[0]);

const ImVec4 kPrimary(0.25f, 0.55f, 0.27f, 1.0f);
const ImVec4 kPrimaryHover(0.31f, 0.66f, 0.33f, 1.0f);
const ImVec4 kPrimaryActive(0.20f, 0.45f, 0.22f, 1.0f);
const ImVec4 kSlate(0.24f, 0.27f, 0.32f, 1.0f);
const ImVec4 kSlateHover(0.32f, 0.36f, 0.42f, 1.0f);
const ImVec4 kSlateActive(0.19f, 0.21f, 0.25f, 1.0f);

}  // namespace

bool BeginMenuScreen(const char* id, const ImVec4& shade) {
  const ImGuiViewport* viewport = ImGui::GetMainViewport();
  // Position and size are set every frame, so the screen follows a resized viewport.
  ImGui::SetNextWindowPos(viewport->Pos, ImGuiCond_Always);
  ImGui::SetNextWindowSize(viewport->Size, ImGuiCond_Always);
  ImGui::PushStyleColor(ImGuiCol_WindowBg, shade);
  ImGui::PushStyleVar(ImGuiStyleVar_WindowRounding, 0.0f);
  ImGui::PushStyleVar(ImGuiStyleVar_WindowBorderSize, 0.0f);
  // No padding: the screen's own drawing reaches the window's edges (the clip follows the padding).
  ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(0.0f, 0.0f));
  const ImGuiWindowFlags flags = ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoMove |
                                 ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoScrollWithMouse |
                                 ImGuiWindowFlags_NoBringToFrontOnFocus;
  const bool open = ImGui::Begin(id, nullptr, flags);
  // The flags keep a click from raising the window, so it is raised by hand, once, in the frame it
  // appears.
  if (ImGui::IsWindowAppearing()) ImGui::BringWindowToDisplayFront(ImGui::GetCurrentWindow());
  // Begin has already used these values; popping them here keeps them from the widgets and popups
  // drawn inside. The count must match the three pushes above.
  ImGui::PopStyleVar(3);
  ImGui::PopStyleColor();
  return open;
}

void DrawStartLandscape(ImDrawList* draw, ImVec2 min, ImVec2 max) {
  const float width = max.x - min.x;
  const float height = max.y - min.y;
  draw->AddRectFilledMultiColor(min, max, kSkyTop, kSkyTop, kSkyBottom, kSkyBottom);
  draw->AddCircleFilled(ImVec2(min.x + width * 0.8f, min.y + height * 0.22f), height * 0.07f, kSun, 32);

  // Blocks are sized from the width alone, so the same 42 columns fit any screen: 1260 pixels give
  // blocks of 30.
  const float block = width / static_cast<float>(kColumns);
  const float ground = min.y + height * 0.74f;
  for (int column = 0; column < kColumns; ++column) {
    const float x0 = min.x + block * static_cast<float>(column);
    // One extra pixel overlaps the next column and hides the seams that fractional block widths
    // would leave.
    const float x1 = x0 + block + 1.0f;
    // Far hills count in half blocks: with blocks of 30 and the ground at 740, a height of 5 tops
    // out at 665.
    const float far = ground - block * 0.5f * static_cast<float>(kFarHillsHeights[column]);
    draw->AddRectFilled(ImVec2(x0, far), ImVec2(x1, ground), kFarHills);
  }
  for (int column = 0; column < kColumns; ++column) {
    const float x0 = min.x + block * static_cast<float>(column);
    const float x1 = x0 + block + 1.0f;
    // Two is taken off, so a height of 2 lies level with the ground line. With blocks of 30 and
    // the ground at 740, a height of 3 gives a top of 710.
    const float top = ground - block * static_cast<float>(kNearHills[column] - 2);
    draw->AddRectFilled(ImVec2(x0, top), ImVec2(x1, top + block * 0.35f), kGrass);
    draw->AddRectFilled(ImVec2(x0, top), ImVec2(x1, top + block * 0.12f), kGrassLight);
    // Rows start under the grass strip and run to the bottom edge. From a top of 710 they begin at
    // 720.5, 750.5 and 780.5 as dirt; the next, at 810.5, is past 740 + 60 and turns to stone.
    for (float y = top + block * 0.35f; y < max.y; y += block) {
      const bool deep = y > ground + block * 2.0f;
      // Row plus column parity gives the two dirt shades a checkerboard.
      const bool odd = (static_cast<int>((y - top) / block) + column) % 2 == 1;
      draw->AddRectFilled(ImVec2(x0, y), ImVec2(x1, y + block + 1.0f), deep ? kStone : (odd ? kDirtDark : kDirt));
    }
  }
}

ScreenRect DrawStartPicture(ImU32 veil) {
  const ImGuiViewport* viewport = ImGui::GetMainViewport();
  const ScreenRect screen{viewport->Pos, ImVec2(viewport->Pos.x + viewport->Size.x, viewport->Pos.y + viewport->Size.y)};
  ImDrawList* draw = ImGui::GetWindowDrawList();
  DrawStartLandscape(draw, screen.min, screen.max);
  // The veil goes over the landscape but under the title, which keeps its full brightness.
  if (veil != 0) draw->AddRectFilled(screen.min, screen.max, veil);
  DrawCentredHeading(draw, "voxsand", screen.CentreX(), screen.At(0.2f), 2.0f, kMenuTitleColour);
  return screen;
}

float DrawCentredHeading(ImDrawList* draw, const char* text, float centreX, float top, float scale, ImU32 colour) {
  ImFont* heading = GetGuiFont(GuiFont::Heading);
  const float size = heading->FontSize * scale;
  // Measured at the scaled size, with a wrap width of 0 so the text stays on one line. A 200 pixel
  // text centred on 640 then starts at 540.
  const ImVec2 extent = heading->CalcTextSizeA(size, 1.0e6f, 0.0f, text);
  const ImVec2 at(centreX - extent.x * 0.5f, top);
  // The shadow is drawn first, so that the text covers it; the returned height leaves out its 3
  // pixel offset.
  draw->AddText(heading, size, ImVec2(at.x + 3.0f, at.y + 3.0f), IM_COL32(0, 0, 0, 120), text);
  draw->AddText(heading, size, at, colour, text);
  return extent.y;
}

bool DrawMenuButton(UIButton& button, float width, float height, bool primary) {
  ImGui::PushStyleColor(ImGuiCol_Button, primary ? kPrimary : kSlate);
  ImGui::PushStyleColor(ImGuiCol_ButtonHovered, primary ? kPrimaryHover : kSlateHover);
  ImGui::PushStyleColor(ImGuiCol_ButtonActive, primary ? kPrimaryActive : kSlateActive);
  ImGui::PushStyleVar(ImGuiStyleVar_FrameRounding, 6.0f);
  const bool clicked = button.Draw(width, height);
  // Popped straight after the button, so its colours and rounding do not reach the widgets that
  // follow.
  ImGui::PopStyleVar();
  ImGui::PopStyleColor(3);
  return clicked;
}

}  // namespace vox
