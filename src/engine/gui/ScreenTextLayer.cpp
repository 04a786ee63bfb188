/*
 * Draws each text twice into ImGui's background list, shadow then face, measuring it first to
 * centre it.
 */
#include "engine/gui/ScreenTextLayer.h"

#include <algorithm>

#include <imgui.h>

namespace vox {

void DrawScreenTexts(std::span<const ScreenText> texts) {
  ImDrawList* layer = ImGui::GetBackgroundDrawList();
  ImFont* font = ImGui::GetFont();
  for (const ScreenText& text : texts) {
    if (text.text.empty() || text.color.a <= 0.0f) continue;
    const float size = std::max(text.pixelHeight, 1.0f);
    const char* begin = text.text.data();
    const char* end = begin + text.text.size();
    // The wrap width of 0 turns wrapping off, so only a '\n' breaks a line.
    const ImVec2 extent = font->CalcTextSizeA(size, 1.0e6f, 0.0f, begin, end);
    // A text measuring 40 by 10 at (100, 50) starts at (80, 45).
    const ImVec2 corner(text.x - 0.5f * extent.x, text.y - 0.5f * extent.y);
    const ImU32 shadow = ImGui::GetColorU32(ImVec4(0.0f, 0.0f, 0.0f, 0.7f * text.color.a));
    const ImU32 colour = ImGui::GetColorU32(ImVec4(text.color.r, text.color.g, text.color.b, text.color.a));
    // The shadow goes first because later draws cover earlier ones; its alpha follows the text's,
    // so both fade together.
    layer->AddText(font, size, ImVec2(corner.x + 1.0f, corner.y + 1.0f), shadow, begin, end);
    layer->AddText(font, size, corner, colour, begin, end);
  }
}

}  // namespace vox
