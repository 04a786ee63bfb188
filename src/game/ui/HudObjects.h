#pragma once
// Builds the on-screen display into a scene: the hearts and the death panel, each a component on
// its own object; the death panel's child object carries its drawing, its place on the screen and
// the keep-in-screen rule, and starts hidden.
namespace vox {

class Scene;
class UIHearts;
class UIRespawn;

struct HudObjects {
  UIHearts* hearts = nullptr;
  UIRespawn* respawn = nullptr;
};

HudObjects CreateHud(Scene& scene);

}  // namespace vox
