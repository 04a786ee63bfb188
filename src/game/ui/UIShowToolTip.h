#pragma once
// The hover tooltip of an element (every slot carries one). The pointer entering the element
// starts a 0.5 s timer; when it fires, CreateToolTip makes a box from tooltipTemplate at the
// element's place (its object's position, screen pixels, which the element's drawer writes) with
// `text` copied into the box's UIToolTipBox. Leaving the element, or the component being disabled
// or destroyed, cancels the timer and removes the box. States: idle, waiting, shown.
#include <string>

#include "engine/core/Component.h"
#include "engine/gui/GuiComponent.h"
#include "game/ui/UIUtils.h"

namespace vox {

class UIShowToolTip : public Component {
 public:
  static constexpr double kDelaySeconds = 0.5;

  UIObjectTemplate tooltipTemplate;  // its object carries a UIToolTipBox
  std::string text;
  GameObject* current = nullptr;

  void OnPointerEnter();
  void OnPointerExit();
  void CreateToolTip();
  void DestroyToolTip();

  bool CallHandler(std::string_view name, const HandlerArgs& args) override;

 protected:
  void OnDisable() override;
  void OnDestroy() override;
};

// The box of a shown tooltip: rich text (bold markup) in a dark frame beside its object's
// position, kept inside the screen, over every other window.
class UIToolTipBox : public GuiComponent {
 public:
  std::string text;
  float offsetX = 64.0f;  // right of the element's top-left corner, past a slot
  float maxWidth = 340.0f;

  void OnGui() override;
};

}  // namespace vox
