#pragma once
// Whether the application has the input focus, for the first-person movement: a class-wide flag,
// true until the platform first reports a change. The component passes on each focus report that
// reaches its scene's input layer; one such object in the scene is enough.
#include "engine/core/Component.h"

namespace vox {

class DetectFocus : public Component {
 public:
  static inline bool focused = true;

  void Update() override;

 private:
  unsigned reportsSeen_ = 0;
};

}  // namespace vox
