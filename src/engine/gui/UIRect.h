#pragma once
// A rectangle in screen pixels (origin top left), as an element was last drawn.
namespace vox {

struct UIRect {
  float x = 0.0f;
  float y = 0.0f;
  float width = 0.0f;
  float height = 0.0f;

  bool Empty() const { return width <= 0.0f || height <= 0.0f; }
  float CenterX() const { return x + width * 0.5f; }
  float CenterY() const { return y + height * 0.5f; }
  bool Contains(float px, float py) const { return px >= x && py >= y && px < x + width && py < y + height; }
};

}  // namespace vox
