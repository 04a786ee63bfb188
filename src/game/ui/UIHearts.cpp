/*
 * Draws the local player's health as hearts: on each GUI pass OnGui has Refresh rebuild hearts_
 * from the player's health, then picks the full or the empty picture for each entry.
 */
#include "game/ui/UIHearts.h"

#include <algorithm>

#include <imgui.h>

#include "engine/core/Assets.h"
#include "engine/gui/GuiTextures.h"
#include "game/entities/LocalPlayer.h"

namespace vox {

void UIHearts::Refresh() {
  const Player* player = ClientLocalPlayer(GetScene());
  if (player == nullptr) return;
  // A negative maximum would become a huge size in the cast to size_t; it counts as no hearts.
  const int32_t count = std::max(player->healthMax(), 0);
  const int32_t health = player->health();
  hearts_.resize(static_cast<size_t>(count), Heart::Empty);
  for (int32_t i = 0; i < count; ++i) hearts_[static_cast<size_t>(i)] = health > i ? Heart::Full : Heart::Empty;
}

void UIHearts::OnGui() {
  // Refresh keeps the former hearts when there is no player, so this check is what stops them from
  // being drawn.
  if (ClientLocalPlayer(GetScene()) == nullptr) return;
  Refresh();
  GuiTextures& textures = GuiTextures::Instance();
  const ImTextureID full = textures.Get((AssetsDir() / heartFull).string());
  const ImTextureID empty = textures.Get((AssetsDir() / heartEmpty).string());
  // Under every window: the hearts never take a click.
  ImDrawList* draw = ImGui::GetBackgroundDrawList();
  const float step = heartSize + 2.0f;
  const int columns = std::max(perRow, 1);
  for (size_t i = 0; i < hearts_.size(); ++i) {
    const ImTextureID picture = hearts_[i] == Heart::Full ? full : empty;
    if (picture == nullptr) continue;
    // With the default sizes a step is 26 pixels, so heart 12 is in column 2 of row 1, at x = 12 +
    // 52 = 64 and y = 12 + 26 = 38.
    const float x = margin + step * static_cast<float>(i % static_cast<size_t>(columns));
    const float y = margin + step * static_cast<float>(i / static_cast<size_t>(columns));
    draw->AddImage(picture, ImVec2(x, y), ImVec2(x + heartSize, y + heartSize));
  }
}

}  // namespace vox
