#include <string>

#include "engine/core/GameObject.h"
#include "engine/model/TextMeshCopyName.h"
#include "engine/model/TextMeshCopyText.h"
#include "engine/model/TextRenderer.h"

namespace vox {

namespace {

// Writes only on a change, so a copy that holds costs a comparison.
void ShowText(GameObject& object, std::string_view text) {
  auto* own = object.GetComponent<TextRenderer>();
  if (own != nullptr && own->text != text) own->text = std::string(text);
}

}  // namespace

void TextMeshCopyName::LateUpdate() {
  if (source != nullptr) ShowText(Object(), source->name.view());
}

void TextMeshCopyText::LateUpdate() {
  if (source != nullptr) ShowText(Object(), source->text);
}

}  // namespace vox
