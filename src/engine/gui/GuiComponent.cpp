/*
 * Awake and OnDestroy maintain the scene's list: one appends a raw, non-owning pointer, the other
 * erases it and keeps the remaining order.
 */
#include "engine/gui/GuiComponent.h"

#include <algorithm>

#include "engine/core/Scene.h"

namespace vox {

GuiComponents& GuiComponents::Of(Scene& scene) { return scene.Service<GuiComponents>(); }

void GuiComponent::Awake() { GuiComponents::Of(GetScene()).all_.push_back(this); }

void GuiComponent::OnDestroy() {
  auto& all = GuiComponents::Of(GetScene()).all_;
  all.erase(std::remove(all.begin(), all.end(), this), all.end());
}

}  // namespace vox
