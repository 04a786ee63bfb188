#pragma once
// Draws the chat window: a translucent panel at the bottom left of the screen with the lines (the
// name part of each in bold, the text after it plain, in the line's colour), scrolled to the
// newest, and under them the input field and the send button. It sits on the chat's panel
// object, so it draws exactly while the panel is shown.
#include <optional>

#include "engine/gui/GuiComponent.h"

namespace vox {

class Scene;
class UIChat;

class UIChatWindow : public GuiComponent {
 public:
  UIChat* chat = nullptr;
  // When set, the panel stands in the top right corner with its top edge this many pixels down
  // (the touch controls hold the lower corners), instead of at the bottom left.
  std::optional<float> topRightAt;

  void OnGui() override;

 private:
  void DrawLines();
  void DrawInputRow();

  bool wasFocused_ = false;
  bool caretToEnd_ = false;
  float linesHeight_ = 0.0f;
};

// Builds the chat window into a scene: a UIChat on its own object, with a child panel object that
// carries its UIChatWindow, hidden until there is a local player.
UIChat& CreateChatWindow(Scene& scene);

}  // namespace vox
