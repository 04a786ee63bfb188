/*
 * Update works out anew each frame whether the user plays, and from that sets the pause button's
 * visibility, hides a menu left open, and only then looks at the key. Key and button both open the
 * menu through OpenPause, which repeats the Playing check and closes the inventory first.
 */
#include "game/menus/PauseSwitch.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/platform/Input.h"
#include "game/entities/LocalPlayer.h"
#include "game/menus/PauseWindow.h"
#include "game/ui/UIInventory.h"
#include "game/ui/UILogin.h"
#include "game/ui/UIPopup.h"
#include "game/ui/UIRespawn.h"
#include "game/ui/UIUtils.h"

namespace vox {

void PauseSwitch::Awake() {
  pauseButton.label = "Pause";
  pauseButton.onClick = [this] { OpenPause(); };
}

bool PauseSwitch::Playing() const {
  return ClientLocalPlayer(GetScene()) != nullptr && !(login != nullptr && login->IsShown()) &&
         !(respawn != nullptr && respawn->IsShown());
}

bool PauseSwitch::Paused() const { return pause != nullptr && pause->IsShown(); }

void PauseSwitch::OpenPause() {
  if (pause == nullptr || !Playing()) return;
  if (inventory != nullptr) inventory->SetOpen(false);
  pause->Object().SetActive(true);
}

void PauseSwitch::Update() {
  const bool playing = Playing();
  pauseButton.shown = showPauseButton && playing && !Paused();
  if (!playing) {
    // Paused() is true only with a pause window set, so the pointer needs no test of its own.
    if (Paused()) pause->Object().SetActive(false);
    return;
  }
  if (openWhenPlaying) {
    openWhenPlaying = false;
    OpenPause();
    // Ends the frame here, as a key press in it would otherwise reach Back on the menu just
    // opened.
    return;
  }
  Scene& scene = GetScene();
  if (!Input::Of(scene).GetButtonDown(key) || AnyInputActive(scene)) return;
  if (popup != nullptr && popup->IsShown()) return;
  if (Paused()) {
    pause->Back();
  } else if (inventory != nullptr && inventory->IsOpen()) {
    inventory->SetOpen(false);
  } else {
    OpenPause();
  }
}

}  // namespace vox
