/*
 * Ages a text by scene time, and from that age sets its height, its alpha and its end.
 */
#include "engine/model/TextFade.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/model/TextRenderer.h"

namespace vox {

void TextFade::Update() {
  const float step = static_cast<float>(GetScene().clock.deltaTime);
  age_ += step;
  Object().transform.position.y += riseSpeed * step;
  if (auto* text = Object().GetComponent<TextRenderer>(); text != nullptr && !text->materials.empty()) {
    // Lifetime 2 at age 0.5 gives alpha 0.75. The lower bound avoids dividing by zero.
    text->materials.front().color.a = std::clamp(1.0f - age_ / std::max(lifetime, 1e-3f), 0.0f, 1.0f);
  }
  if (age_ >= lifetime) GetScene().Destroy(Object());
}

}  // namespace vox
