#pragma once
// A picture element: a PNG (by path, loaded through GuiTextures) drawn in a tint colour. No sprite
// (an empty path) or a fully transparent colour draws nothing, which is how an empty slot shows.
#include <string>

#include "engine/gui/UIRect.h"

namespace vox {

struct UIColor {
  float r = 1.0f;
  float g = 1.0f;
  float b = 1.0f;
  float a = 1.0f;

  static constexpr UIColor OpaqueWhite() { return {1.0f, 1.0f, 1.0f, 1.0f}; }
  static constexpr UIColor Clear() { return {0.0f, 0.0f, 0.0f, 0.0f}; }
  friend bool operator==(const UIColor&, const UIColor&) = default;
};

class UIImage {
 public:
  std::string sprite;  // file path; empty: none
  UIColor color = UIColor::OpaqueWhite();

  // Where Draw last put the picture.
  UIRect rect;

  bool Visible() const { return !sprite.empty() && color.a > 0.0f; }
  // Draws into the current window's draw list, filling the square of `size` pixels at (x, y).
  // Pictures keep their texels square: callers pass a whole multiple of the art's size.
  void DrawAt(float x, float y, float size);
};

}  // namespace vox
