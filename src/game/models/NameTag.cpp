/*
 * Finds the topmost parent anew each time, so renames and new parents show; the text is assigned
 * only when it differs.
 */
#include "game/models/NameTag.h"

#include "engine/core/GameObject.h"
#include "engine/model/TextRenderer.h"

namespace vox {

void NameTag::LateUpdate() {
  const GameObject* top = &Object();
  while (top->Parent() != nullptr) top = top->Parent();
  auto* text = Object().GetComponent<TextRenderer>();
  if (text != nullptr && text->text != top->name.view()) text->text = std::string(top->name.view());
}

}  // namespace vox
