#pragma once
// A text of the world where it falls on the screen: pixels from the top-left corner of the view.
#include <string>

#include <glm/vec4.hpp>

namespace vox {

struct ScreenText {
  float x = 0.0f;
  float y = 0.0f;
  std::string text;
  glm::vec4 color{1.0f};
  float pixelHeight = 16.0f;
};

}  // namespace vox
