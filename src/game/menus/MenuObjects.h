#pragma once
// Builds the phone shell's screens into a scene, after the login screen, the display and the
// panels they stand over:
//   "StartScreen"  Hide, with its children "StartBackground" (bg: the landscape and "Tap to
//                  start") and "StartButton" (button: hidden until the tap). While it is shown the
//                  login screen is hidden; its start button shows the login screen. Built hidden
//                  (the login screen straight away) when `startScreen` is false;
//   "PauseWindow"  PauseWindow and its drawing, hidden, with the music button's two pictures as
//                  children ("MusicOff", "MusicOn");
//   "PauseSwitch"  Escape and the pause button;
//   "AudioSource"  AudiosourceManager on the process's music player;
//   "Debuu"        only when `debugClicks`.
#include "engine/core/GameObject.h"

namespace vox {

class AudiosourceManager;
class Hide;
class MusicPlayer;
class PauseSwitch;
class PauseWindow;
class Scene;
class UIInventory;
class UILogin;
class UIPopup;
class UIRespawn;

struct MenuContext {
  UILogin* login = nullptr;
  UIPopup* popup = nullptr;
  UIRespawn* respawn = nullptr;
  UIInventory* inventory = nullptr;
  MusicPlayer* music = nullptr;
  bool startScreen = true;
  bool debugClicks = false;
  bool pauseWhenPlaying = false;  // PauseSwitch::openWhenPlaying
};

struct MenuObjects {
  Hide* start = nullptr;
  // The pause window's object: what is parented under it shows exactly while the game is paused.
  GameObject* pauseWindow = nullptr;
  PauseWindow* pause = nullptr;
  PauseSwitch* pauseSwitch = nullptr;  // its pauseButton: the on-screen pause button
  AudiosourceManager* audio = nullptr;

  bool Paused() const { return pauseWindow != nullptr && pauseWindow->ActiveSelf(); }
  bool StartScreenShown() const;
};

MenuObjects CreateMenus(Scene& scene, const MenuContext& context);

}  // namespace vox
