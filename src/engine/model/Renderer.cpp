/*
 * Keeps the scene's registry in step with renderers being enabled and disabled, and decides
 * visibility separately. A registered renderer can still be hidden by one above it, so being
 * listed does not mean being visible.
 */
#include "engine/model/Renderer.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/model/ModelRenderer.h"
#include "engine/model/RenderRegistry.h"
#include "engine/model/TextRenderer.h"

namespace vox {

RenderRegistry& RenderRegistry::Of(Scene& scene) { return scene.Service<RenderRegistry>(); }

bool Renderer::Visible() const {
  if (!IsActive()) return false;
  // Starts at the parent, as IsActive already covered this renderer. One disabled renderer on any
  // ancestor is enough to hide it.
  for (const GameObject* above = Object().Parent(); above != nullptr; above = above->Parent()) {
    for (const Component* component : above->Components()) {
      const auto* renderer = dynamic_cast<const Renderer*>(component);
      if (renderer != nullptr && !renderer->Enabled()) return false;
    }
  }
  return true;
}

void Renderer::OnEnable() {
  RenderRegistry& registry = RenderRegistry::Of(GetScene());
  // The cast picks the list that matches the concrete type.
  if (auto* model = dynamic_cast<ModelRenderer*>(this)) registry.Add(model);
  if (auto* text = dynamic_cast<TextRenderer*>(this)) registry.Add(text);
}

void Renderer::OnDisable() {
  RenderRegistry& registry = RenderRegistry::Of(GetScene());
  if (auto* model = dynamic_cast<ModelRenderer*>(this)) registry.Remove(model);
  if (auto* text = dynamic_cast<TextRenderer*>(this)) registry.Remove(text);
}

}  // namespace vox
