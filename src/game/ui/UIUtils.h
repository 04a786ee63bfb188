#pragma once
// Helpers that every screen of the game shares.
#include <functional>

#include "engine/core/Scene.h"
#include "engine/gui/Selection.h"
#include "engine/platform/Input.h"

namespace vox {

class GameObject;

// A text field of the interface has the keyboard: keyboard shortcuts and movement wait.
inline bool AnyInputActive(Scene& scene) { return Input::Of(scene).TextInputActive(); }

// An object template of the interface: builds one object (a slot, a tooltip box, a drag image)
// with its components and children, and returns its root.
using UIObjectTemplate = std::function<GameObject&(Scene&)>;

// What a click on a slot does, given the slot's object.
using UIClickAction = std::function<void(GameObject&)>;

// Makes `parent` have exactly `amount` children. Missing ones are made from the template and
// attached at the end; when `clickAction` is given and the new child's first UIDragAndDropable
// (on itself or a descendant) has useClick set, the action becomes its ClickCallback. Surplus
// children go from the last one down to index `amount`: they leave the parent at once (so the
// children are right for the rest of the frame) and are destroyed at the end of the frame.
// Existing children are never touched.
void BalanceTemplates(const UIObjectTemplate& objectTemplate, int amount, GameObject& parent,
                      const UIClickAction& clickAction = {});

}  // namespace vox
