/*
 * Draws the joystick and the buttons from their current state, keeping no state of its own about
 * presses or positions. Both OnGui methods draw into ImGui's background list, which lies behind
 * ImGui's windows. Shapes are sized as fractions of a radius, so they follow the layout's scaling.
 * Within a control the order of calls is the order of layers: disc, rim, then icon or knob.
 */
#include "game/touch/UITouchArt.h"

#include <algorithm>

#include <imgui.h>

#include "engine/gui/Gui.h"
#include "game/touch/MobileJoystick.h"
#include "game/touch/TouchButton.h"

namespace vox {

namespace {

// The last value is alpha out of 255; the low one here lets the game show through the disc.
const ImU32 kDisc = IM_COL32(12, 16, 24, 96);
const ImU32 kDiscPressed = IM_COL32(90, 150, 240, 150);
const ImU32 kRim = IM_COL32(240, 244, 255, 150);
const ImU32 kIcon = IM_COL32(255, 255, 255, 225);
const ImU32 kLabel = IM_COL32(255, 255, 255, 200);
const ImU32 kShadow = IM_COL32(0, 0, 0, 110);

ImVec2 At(ImVec2 c, float x, float y) { return ImVec2(c.x + x, c.y + y); }

// An arrow head pointing up (dir 1) or down (dir -1), `s` its half width.
void Chevron(ImDrawList& list, ImVec2 c, float s, float dir, float thickness) {
  // Window y counts down, so a negative y is the upper point: s = 10 and dir 1 give (-10, 5), (0,
  // -5), (10, 5).
  const ImVec2 points[] = {At(c, -s, s * 0.5f * dir), At(c, 0.0f, -s * 0.5f * dir), At(c, s, s * 0.5f * dir)};
  list.AddPolyline(points, 3, kIcon, ImDrawFlags_None, thickness);
}

void DrawIcon(ImDrawList& list, TouchIcon icon, ImVec2 c, float r) {
  const float s = r * 0.42f;
  // Keeps strokes at least 2 pixels wide; the fraction takes over above a radius of about 22.
  const float line = std::max(2.0f, r * 0.09f);
  switch (icon) {
    case TouchIcon::Jump:
      Chevron(list, At(c, 0.0f, -s * 0.35f), s, 1.0f, line);
      Chevron(list, At(c, 0.0f, s * 0.25f), s, 1.0f, line);
      break;
    case TouchIcon::Rise:
      list.AddTriangleFilled(At(c, 0.0f, -s), At(c, s, s * 0.6f), At(c, -s, s * 0.6f), kIcon);
      break;
    case TouchIcon::Sink:
      list.AddTriangleFilled(At(c, -s, -s * 0.6f), At(c, s, -s * 0.6f), At(c, 0.0f, s), kIcon);
      break;
    case TouchIcon::Hit:
      // A pick: a handle and a curved head.
      list.AddLine(At(c, -s * 0.8f, s * 0.8f), At(c, s * 0.5f, -s * 0.5f), kIcon, line * 1.3f);
      // Angles are in radians and, with y down, negative ones lie above the centre, so the arc
      // sweeps from upper left over the top to upper right. PathStroke also empties the path for
      // the next shape.
      list.PathArcTo(At(c, s * 0.15f, s * 0.15f), s * 1.05f, -2.6f, -0.5f, 12);
      list.PathStroke(kIcon, ImDrawFlags_None, line * 1.3f);
      break;
    case TouchIcon::Place: {
      // A block with a plus.
      const float b = s * 0.8f;
      list.AddRect(At(c, -b, -b), At(c, b, b), kIcon, r * 0.06f, ImDrawFlags_None, line);
      list.AddLine(At(c, -b * 0.5f, 0.0f), At(c, b * 0.5f, 0.0f), kIcon, line);
      list.AddLine(At(c, 0.0f, -b * 0.5f), At(c, 0.0f, b * 0.5f), kIcon, line);
      break;
    }
    case TouchIcon::Inventory: {
      // A 3 x 3 grid of slots.
      const float cell = s * 0.62f;
      const float gap = s * 0.12f;
      for (int i = -1; i <= 1; ++i) {
        for (int j = -1; j <= 1; ++j) {
          // Neighbouring cells are 0.74 s apart, so the grid reaches 0.74 s + 0.31 s = 1.05 s from
          // the centre on each side.
          const ImVec2 o = At(c, i * (cell + gap), j * (cell + gap));
          list.AddRectFilled(At(o, -cell * 0.5f, -cell * 0.5f), At(o, cell * 0.5f, cell * 0.5f), kIcon, 2.0f);
        }
      }
      break;
    }
    case TouchIcon::Pause: {
      // Two bars 0.45 s wide with a gap of 0.4 s, mirrored around the centre.
      list.AddRectFilled(At(c, -s * 0.65f, -s * 0.8f), At(c, -s * 0.2f, s * 0.8f), kIcon, 2.0f);
      list.AddRectFilled(At(c, s * 0.2f, -s * 0.8f), At(c, s * 0.65f, s * 0.8f), kIcon, 2.0f);
      break;
    }
  }
}

}  // namespace

void UIJoystickArt::OnGui() {
  if (joystick == nullptr) return;
  ImDrawList& list = *ImGui::GetBackgroundDrawList();
  const bool active = joystick->onJoystickDrag;
  // Update moves m_TouchPos to rest after a release, so the ring returns at once while the knob is
  // still gliding.
  const glm::vec2 centre = joystick->ToWindow(active ? joystick->m_TouchPos : joystick->m_StartPos);
  const glm::vec2 knob = joystick->ToWindow(joystick->knob);
  // Screen units differ from window pixels only in the direction of y, so the range serves
  // directly as a pixel radius.
  const float range = static_cast<float>(joystick->MovementRange);
  const float fade = active ? 1.0f : 0.7f;
  const ImVec2 c(centre.x, centre.y);
  list.AddCircleFilled(c, range, IM_COL32(12, 16, 24, static_cast<int>(80 * fade)), 48);
  list.AddCircle(c, range, IM_COL32(240, 244, 255, static_cast<int>(130 * fade)), 48, 3.0f);
  // Four small marks on the ring: the directions of walking.
  for (int i = 0; i < 4; ++i) {
    // The order is right, left, down, up. At range 100 each mark runs from 78 to 90 pixels out,
    // just inside the ring.
    const float dx = i == 0 ? 1.0f : i == 1 ? -1.0f : 0.0f;
    const float dy = i == 2 ? 1.0f : i == 3 ? -1.0f : 0.0f;
    list.AddLine(At(c, dx * range * 0.78f, dy * range * 0.78f), At(c, dx * range * 0.9f, dy * range * 0.9f),
                 IM_COL32(240, 244, 255, static_cast<int>(140 * fade)), 3.0f);
  }
  const float knobRadius = range * 0.42f;
  const ImVec2 k(knob.x, knob.y);
  // Drawn before the knob and 3 pixels lower, so only its lower edge shows as a shadow.
  list.AddCircleFilled(At(k, 0.0f, 3.0f), knobRadius, kShadow, 40);
  list.AddCircleFilled(k, knobRadius, IM_COL32(235, 240, 250, static_cast<int>(150 * fade)), 40);
  list.AddCircle(k, knobRadius, IM_COL32(255, 255, 255, static_cast<int>(220 * fade)), 40, 2.5f);
}

void UITouchButtonArt::OnGui() {
  // A radius of 0 means the button has not been placed yet.
  if (button == nullptr || button->radius <= 0.0f) return;
  ImDrawList& list = *ImGui::GetBackgroundDrawList();
  const ImVec2 c(button->center.x, button->center.y);
  const float r = button->radius;
  list.AddCircleFilled(c, r, button->Pressed() ? kDiscPressed : kDisc, 40);
  list.AddCircle(c, r, kRim, 40, 2.5f);
  // Below a radius of 36 the label is dropped and the icon takes the full size in the centre.
  const bool labelled = !label.empty() && r >= 36.0f;
  // A labelled icon moves up and shrinks to make room: at radius 58 it is drawn 8.12 pixels higher
  // with a radius of 49.3.
  const ImVec2 iconCentre = labelled ? At(c, 0.0f, -r * 0.14f) : c;
  DrawIcon(list, icon, iconCentre, labelled ? r * 0.85f : r);
  if (!labelled) return;
  ImFont* font = GetGuiFont(GuiFont::Bold);
  // Text does not go below 13 pixels; at radius 58 it is 17.4 pixels high and starts 23.2 pixels
  // under the centre.
  const float size = std::max(13.0f, r * 0.30f);
  // Measured with the same font and size as the drawing below, otherwise the label would sit off
  // centre.
  const ImVec2 textSize = font->CalcTextSizeA(size, 1000.0f, 0.0f, label.c_str());
  const ImVec2 textAt(c.x - textSize.x * 0.5f, c.y + r * 0.40f);
  // The shadow goes first, one pixel right and down, so the label covers it and stays readable on
  // bright ground.
  list.AddText(font, size, At(textAt, 1.0f, 1.0f), kShadow, label.c_str());
  list.AddText(font, size, textAt, kLabel, label.c_str());
}

}  // namespace vox
