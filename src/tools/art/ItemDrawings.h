#pragma once
// The icons of items that are not blocks (materials, potions, weapons, armour): pixel drawings in
// the shared palette with the icons' dark outline, looked up by the stem of the item's image path
// ("stone_sword" for "textures/items/stone_sword.png").
#include <array>
#include <optional>
#include <string_view>
#include <vector>

#include "Canvas.h"

namespace vox {

struct Ramp;

// A drawing is 16 rows of 16 letters: '.' is clear, '1'..'5' the shades of its material (darkest
// first), 'a'..'e' the shades of its second material (a handle, a liquid), 'o' the outline colour
// inside the shape. The outline around the shape is added afterwards, so drawings keep the outer
// ring clear.
using PixelRows = std::array<std::string_view, kTexels>;

// The picture of `rows` in those materials (`second` may be null: its letters stay clear), with
// the dark outline around the shape.
Canvas DrawPixelRows(const PixelRows& rows, const Ramp& material, const Ramp* second);

// The icon drawn for `stem`; nullopt when there is no drawing of that name.
std::optional<Canvas> DrawItemIcon(std::string_view stem);

// Every stem with a drawing, in the table's order.
std::vector<std::string_view> ItemDrawingStems();

}  // namespace vox
