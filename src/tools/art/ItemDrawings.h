#pragma once
// The icons of items that are not blocks (materials, potions, weapons, armour): pixel drawings in
// the shared palette with the icons' dark outline, looked up by the stem of the item's image path
// ("stone_sword" for "textures/items/stone_sword.png").
#include <optional>
#include <string_view>
#include <vector>

#include "Canvas.h"

namespace vox {

// The icon drawn for `stem`; nullopt when there is no drawing of that name.
std::optional<Canvas> DrawItemIcon(std::string_view stem);

// Every stem with a drawing, in the table's order.
std::vector<std::string_view> ItemDrawingStems();

}  // namespace vox
