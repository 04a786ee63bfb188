#pragma once
// Builds the panels of the game into a scene: the inventory window (closed) and the toolbar, each
// a component on its own object with a child panel that carries its window, and the templates of
// their slots, tooltip boxes and drag images. Made after the login screen and the popup, the
// panels draw over the first and under the second.
namespace vox {

class Scene;
class UIInventory;
class UIToolbar;

struct PanelObjects {
  UIInventory* inventory = nullptr;
  UIToolbar* toolbar = nullptr;
};

PanelObjects CreatePanels(Scene& scene);

}  // namespace vox
