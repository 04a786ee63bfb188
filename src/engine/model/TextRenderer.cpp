/*
 * Sets up a text with one default material and lets its content be changed through a named
 * handler.
 */
#include "engine/model/TextRenderer.h"

#include <variant>

namespace vox {

TextRenderer::TextRenderer() { materials.push_back(Material{}); }

bool TextRenderer::CallHandler(std::string_view name, const HandlerArgs& args) {
  static const HandlerTable<TextRenderer> kHandlers{{"SetText", &TextRenderer::SetText}};
  // Names not in this table go on to the base class.
  return kHandlers.Call(*this, name, args) || Renderer::CallHandler(name, args);
}

void TextRenderer::SetText(const HandlerArgs& args) {
  if (args.empty()) return;
  if (const auto* value = std::get_if<std::string>(&args.front())) text = *value;
}

}  // namespace vox
