/*
 * Wires the hearts and the death panel together with plain pointers: the panel child and its
 * respawn parent each point at the other, so both must be built before the links are set.
 */
#include "game/ui/HudObjects.h"

#include "engine/core/Scene.h"
#include "game/ui/UIHearts.h"
#include "game/ui/UIKeepInScreen.h"
#include "game/ui/UIPlacement.h"
#include "game/ui/UIRespawn.h"
#include "game/ui/UIRespawnWindow.h"

namespace vox {

HudObjects CreateHud(Scene& scene) {
  HudObjects built;

  UIHearts& hearts = scene.CreateObject("UIHearts").AddComponent<UIHearts>();
  hearts.heartFull = "textures/ui/heart_full.png";
  hearts.heartEmpty = "textures/ui/heart_empty.png";
  built.hearts = &hearts;

  GameObject& respawnObject = scene.CreateObject("UIRespawn");
  GameObject& respawnPanel = scene.CreateObject("RespawnPanel");
  respawnPanel.SetParent(&respawnObject);
  UIRespawn& respawn = respawnObject.AddComponent<UIRespawn>();
  respawn.panel = &respawnPanel;
  respawnPanel.AddComponent<UIPlacement>();
  respawnPanel.AddComponent<UIRespawnWindow>().respawn = &respawn;
  respawnPanel.AddComponent<UIKeepInScreen>();
  // Only the child is switched off, once its three components are on it; the parent carrying
  // UIRespawn is left active.
  respawnPanel.SetActive(false);
  built.respawn = &respawn;

  return built;
}

}  // namespace vox
