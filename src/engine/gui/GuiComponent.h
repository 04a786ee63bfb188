#pragma once
// A component that draws with Dear ImGui. The Gui calls OnGui of every active GuiComponent of the
// scene once per rendered frame, in the order they were made, between the start and the end of
// the gui frame. A click handled inside OnGui may run game actions at once (start a client, quit),
// and may hide or destroy objects; the Gui copes with both.
//
// Each one lists itself in its scene's GuiComponents when it is made and leaves when it is
// destroyed, so a frame finds the few of them without looking at every object of the scene.
#include <vector>

#include "engine/core/Component.h"

namespace vox {

class GuiComponent : public Component {
 public:
  virtual void OnGui() = 0;

 protected:
  void Awake() final;
  void OnDestroy() final;
};

// The scene's gui components (Scene::Service), in the order they were made.
class GuiComponents {
 public:
  static GuiComponents& Of(Scene& scene);
  const std::vector<GuiComponent*>& All() const { return all_; }

 private:
  friend class GuiComponent;
  std::vector<GuiComponent*> all_;
};

}  // namespace vox
