/*
 * Keeps a parent's child count equal to a requested amount, building children from a template and
 * wiring their click action as they are made.
 */
#include "game/ui/UIUtils.h"

#include <vector>

#include "engine/core/GameObject.h"
#include "game/ui/UIDragAndDropable.h"

namespace vox {

namespace {
// Depth-first search: the object itself comes before its children, and a child's whole subtree
// before the next sibling.
UIDragAndDropable* FirstDragAndDropable(GameObject& root) {
  if (auto* found = root.GetComponent<UIDragAndDropable>()) return found;
  for (GameObject* child : root.Children()) {
    if (auto* found = FirstDragAndDropable(*child)) return found;
  }
  return nullptr;
}
}  // namespace

void BalanceTemplates(const UIObjectTemplate& objectTemplate, int amount, GameObject& parent,
                      const UIClickAction& clickAction) {
  const size_t wanted = amount > 0 ? static_cast<size_t>(amount) : 0;
  while (parent.Children().size() < wanted) {
    GameObject& child = objectTemplate(parent.GetScene());
    child.SetParent(&parent);
    if (clickAction) {
      UIDragAndDropable* slot = FirstDragAndDropable(child);
      if (slot != nullptr && slot->useClick) slot->ClickCallback = clickAction;
    }
  }
  while (parent.Children().size() > wanted) {
    GameObject& last = *parent.Children().back();
    // Detaching shrinks Children() at once; the loop relies on that to end, since destruction
    // comes later.
    last.SetParent(nullptr);
    parent.GetScene().Destroy(last);
  }
}

}  // namespace vox
