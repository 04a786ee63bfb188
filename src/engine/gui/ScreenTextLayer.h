#pragma once
// Draws the texts of the world (name tags, damage numbers) behind the windows of the gui, each
// centred on its place, with a dark shadow so it reads on the sky and on the ground alike. Call
// inside a gui frame.
#include <span>

#include "engine/model/ScreenText.h"

namespace vox {

void DrawScreenTexts(std::span<const ScreenText> texts);

}  // namespace vox
