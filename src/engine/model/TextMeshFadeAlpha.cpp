#include "engine/model/TextMeshFadeAlpha.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/model/TextRenderer.h"

namespace vox {

namespace {

// The shortest fade: a duration of 0 (or less) would divide by nothing.
constexpr float kShortestDuration = 1e-3f;

glm::vec4* TextColour(GameObject& object) {
  auto* text = object.GetComponent<TextRenderer>();
  return text != nullptr && !text->materials.empty() ? &text->materials.front().color : nullptr;
}

}  // namespace

void TextMeshFadeAlpha::Start() {
  const glm::vec4* colour = TextColour(Object());
  perSecond = (colour != nullptr ? colour->a : 0.0f) / std::max(duration, kShortestDuration);
  startTime = static_cast<float>(GetScene().clock.time) + delay;
}

void TextMeshFadeAlpha::Update() {
  glm::vec4* colour = TextColour(Object());
  if (colour == nullptr) return;
  // Only the part of this frame that lies after startTime counts, so the fade starts on time
  // whatever the frame length.
  const double now = GetScene().clock.time;
  const double frameStart = now - GetScene().clock.deltaTime;
  const double faded = now - std::max(frameStart, static_cast<double>(startTime));
  if (faded > 0.0) colour->a -= perSecond * static_cast<float>(faded);
}

}  // namespace vox
