#pragma once
// Helpers that every screen of the game shares.
#include "engine/core/Scene.h"
#include "engine/gui/Selection.h"
#include "engine/platform/Input.h"

namespace vox {

// A text field of the interface has the keyboard: keyboard shortcuts and movement wait.
inline bool AnyInputActive(Scene& scene) { return Input::Of(scene).TextInputActive(); }

}  // namespace vox
