/*
 * Creates the objects of the touch controls, then wires them together through pointers and
 * callbacks. Child places an object under its parent, and Button adds a TouchButton with the art
 * that draws it. The parent decides what hides together: children of the panel go with the panel,
 * while the inventory and pause buttons hang from `shown` and stay. Positions are not set here;
 * they come from TouchControls::Update.
 */
#include "game/touch/TouchControlsObjects.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "game/touch/Ad1001.h"
#include "game/touch/ButtonDown.h"
#include "game/touch/ButtonUp.h"
#include "game/touch/LookArea.h"
#include "game/touch/MobileJoystick.h"
#include "game/touch/TouchButton.h"
#include "game/touch/TouchControls.h"
#include "game/touch/TouchInventoryButton.h"
#include "game/touch/UITouchArt.h"

namespace vox {

namespace {

GameObject& Child(Scene& scene, const char* name, GameObject& parent) {
  GameObject& object = scene.CreateObject(name);
  object.SetParent(&parent);
  return object;
}

// The art reads position and radius from the button at draw time. A new button has radius 0, so
// its art draws nothing until the layout places it.
TouchButton& Button(Scene& scene, const char* name, GameObject& parent, TouchIcon icon, std::string label) {
  GameObject& object = Child(scene, name, parent);
  TouchButton& button = object.AddComponent<TouchButton>();
  UITouchButtonArt& art = object.AddComponent<UITouchButtonArt>();
  art.button = &button;
  art.icon = icon;
  art.label = std::move(label);
  return button;
}

}  // namespace

TouchControls& CreateTouchControls(Scene& scene, const TouchControlsHooks& hooks) {
  GameObject& root = scene.CreateObject("TouchControls");
  TouchControls& controls = root.AddComponent<TouchControls>();
  GameObject& shown = Child(scene, "TouchShown", root);
  GameObject& panel = Child(scene, "TouchPanel", shown);
  controls.shown = &shown;
  controls.panel = &panel;
  // The hooks are copied, so the caller's struct may go away after this call, but whatever the
  // functions refer to must outlive the controls.
  controls.openPauseMenu = hooks.openPauseMenu;
  controls.paused = hooks.paused;

  controls.look = &Child(scene, "TouchLook", panel).AddComponent<LookArea>();
  GameObject& joystickObject = Child(scene, "MobileJoystick", panel);
  controls.joystick = &joystickObject.AddComponent<MobileJoystick>();
  joystickObject.AddComponent<UIJoystickArt>().joystick = controls.joystick;

  controls.jump = &Button(scene, "TouchJump", panel, TouchIcon::Jump, "Jump");
  controls.jump->virtualButton = "Jump";
  controls.hit = &Button(scene, "TouchHit", panel, TouchIcon::Hit, "Hit");
  controls.hit->virtualButton = "MouseL";
  controls.place = &Button(scene, "TouchPlace", panel, TouchIcon::Place, "Place");
  controls.place->virtualButton = "MouseR";

  // The object and its component are named ButtonDown although this is the rise button; the sink
  // button below carries ButtonUp.
  controls.rise = &Button(scene, "ButtonDown", panel, TouchIcon::Rise, "");
  ButtonDown& rise = controls.rise->Object().AddComponent<ButtonDown>();
  // Capturing the local reference refers to the component itself, so the callback stays usable
  // after this function returns. The component must live as long as the button can call it.
  controls.rise->onDown = [&rise] { rise.OnPointerDown(); };
  controls.rise->onUp = [&rise] { rise.OnPointerUp(); };
  controls.sink = &Button(scene, "ButtonUp", panel, TouchIcon::Sink, "");
  ButtonUp& sink = controls.sink->Object().AddComponent<ButtonUp>();
  controls.sink->onDown = [&sink] { sink.OnPointerDown(); };
  controls.sink->onUp = [&sink] { sink.OnPointerUp(); };
  // TouchButton runs onUp before onClick, so the height hold is given back before DownButtonClick
  // enables the controller.
  controls.sink->onClick = [&sink] { sink.DownButtonClick(); };

  // Parented to `shown`, not the panel: the TouchInventoryButton added here is what calls
  // CloseBack, so it must not be hidden along with the panel.
  controls.inventory = &Button(scene, "TouchInventory", shown, TouchIcon::Inventory, "");
  controls.inventory->virtualButton = "I";
  Ad1001& back = controls.inventory->Object().AddComponent<Ad1001>();
  back.a = &panel;
  TouchInventoryButton& follower = controls.inventory->Object().AddComponent<TouchInventoryButton>();
  follower.back = &back;
  follower.inventoryOpen = hooks.inventoryOpen;

  controls.pause = &Button(scene, "TouchPause", shown, TouchIcon::Pause, "");
  TouchControls* self = &controls;
  // Goes through OpenPauseMenu at each click, so a function assigned to openPauseMenu later is
  // used, and an empty one does nothing.
  controls.pause->onClick = [self] { self->OpenPauseMenu(); };

  // The root stays active, so TouchControls::Update can show this child later.
  shown.SetActive(false);  // until there is a local player
  return controls;
}

}  // namespace vox
