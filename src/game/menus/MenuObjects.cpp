/*
 * Builds the menu objects and connects them by raw pointers, so that each window can reach the
 * component it drives. Every part is created before another is pointed at it: the pause window
 * comes first, then the audio that uses its pictures, then the switch that opens it. The login
 * screen and panels come from the context and may be null.
 */
#include "game/menus/MenuObjects.h"

#include "engine/core/Assets.h"
#include "engine/core/Scene.h"
#include "game/menus/AudiosourceManager.h"
#include "game/menus/Debuu.h"
#include "game/menus/Hide.h"
#include "game/menus/PauseButtonWindow.h"
#include "game/menus/PauseMenuWindow.h"
#include "game/menus/PauseSwitch.h"
#include "game/menus/PauseWindow.h"
#include "game/menus/StartButtonWindow.h"
#include "game/menus/StartScreenWindow.h"
#include "game/menus/UIIcon.h"
#include "game/ui/UILogin.h"

namespace vox {

namespace {

GameObject& Child(Scene& scene, const char* name, GameObject& parent) {
  GameObject& child = scene.CreateObject(name);
  child.SetParent(&parent);
  return child;
}

// The root carries Hide and parents both screens, so switching the root off hides them together,
// whatever their own active flags say.
Hide& CreateStartScreen(Scene& scene, const MenuContext& context) {
  GameObject& root = scene.CreateObject("StartScreen");
  Hide& hide = root.AddComponent<Hide>();
  GameObject& background = Child(scene, "StartBackground", root);
  background.AddComponent<StartScreenWindow>().hide = &hide;
  GameObject& button = Child(scene, "StartButton", root);
  auto& buttonWindow = button.AddComponent<StartButtonWindow>();
  buttonWindow.startScreen = &root;
  buttonWindow.login = context.login;
  // Only the background shows at first; Hide::ShowButton later reverses the two.
  button.SetActive(false);
  hide.bg = &background;
  hide.button = &button;
  if (context.startScreen) {
    // The login screen would otherwise be up at the same time as the start screen.
    if (context.login != nullptr) context.login->Hide();
  } else {
    root.SetActive(false);
  }
  return hide;
}

GameObject& MusicPicture(Scene& scene, const char* name, GameObject& parent, const char* sprite) {
  GameObject& picture = Child(scene, name, parent);
  picture.AddComponent<UIIcon>().image.sprite = (AssetsDir() / sprite).string();
  return picture;
}

}  // namespace

// Reads the root's own flag, the one CreateStartScreen clears when no start screen is wanted.
bool MenuObjects::StartScreenShown() const { return start != nullptr && start->Object().ActiveSelf(); }

MenuObjects CreateMenus(Scene& scene, const MenuContext& context) {
  MenuObjects built;
  built.start = &CreateStartScreen(scene, context);

  GameObject& pauseObject = scene.CreateObject("PauseWindow");
  PauseWindow& pause = pauseObject.AddComponent<PauseWindow>();
  pauseObject.AddComponent<PauseMenuWindow>().pause = &pause;
  // As children of the pause window the pictures are seen only while it is active, even though
  // AudiosourceManager sets their own flags.
  GameObject& musicOff = MusicPicture(scene, "MusicOff", pauseObject, "textures/ui/music_off.png");
  GameObject& musicOn = MusicPicture(scene, "MusicOn", pauseObject, "textures/ui/music_on.png");
  pauseObject.SetActive(false);
  built.pauseWindow = &pauseObject;
  built.pause = &pause;

  GameObject& audioObject = scene.CreateObject("AudioSource");
  AudiosourceManager& audio = audioObject.AddComponent<AudiosourceManager>();
  audio.music = context.music;
  // The order matters: ShowTextures shows element 1 while isMusic is true and element 0 otherwise.
  audio.textures = {&musicOff, &musicOn};
  pause.audio = &audio;
  built.audio = &audio;

  // An object of its own, since the pause window's object is inactive until the game is paused and
  // could not hold the button that opens it.
  GameObject& switchObject = scene.CreateObject("PauseSwitch");
  PauseSwitch& pauseSwitch = switchObject.AddComponent<PauseSwitch>();
  pauseSwitch.pause = &pause;
  pauseSwitch.login = context.login;
  pauseSwitch.popup = context.popup;
  pauseSwitch.respawn = context.respawn;
  pauseSwitch.inventory = context.inventory;
  pauseSwitch.openWhenPlaying = context.pauseWhenPlaying;
  switchObject.AddComponent<PauseButtonWindow>().pauseSwitch = &pauseSwitch;
  built.pauseSwitch = &pauseSwitch;

  // Last: it reads the press that the windows drawn before it took in the same gui frame.
  if (context.debugClicks) scene.CreateObject("Debuu").AddComponent<Debuu>();
  return built;
}

}  // namespace vox
