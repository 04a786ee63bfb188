/*
 * Keeps the music player and the button's two pictures in step with isMusic. Awake wires the
 * button to SetMusic, Start applies the initial state, and each later press flips it.
 */
#include "game/menus/AudiosourceManager.h"

#include "engine/core/GameObject.h"
#include "engine/platform/sdl/MusicPlayer.h"
#include "game/android/SendMsgAndroidUtil.h"

namespace vox {

void AudiosourceManager::Awake() {
  button.label = "Music";
  button.onClick = [this] { SetMusic(); };
}

void AudiosourceManager::Start() {
  if (isMusic && playOnStart && music != nullptr) music->PlayFromStart();
  ShowTextures();
}

void AudiosourceManager::OnDestroy() {
  if (music != nullptr) music->Stop();
}

void AudiosourceManager::SetMusic() {
  if (isMusic) {
    SendMsgAndroidUtil::ClickSelectBtn("MusicOff");
    isMusic = false;
    if (music != nullptr) music->Stop();
  } else {
    SendMsgAndroidUtil::ClickSelectBtn("MusicOn");
    isMusic = true;
    if (music != nullptr) music->PlayFromStart();
  }
  // Comes after the flip, because the picture is chosen from isMusic.
  ShowTextures();
}

GameObject* AudiosourceManager::ShownTexture() const {
  const size_t index = isMusic ? 1 : 0;
  return index < textures.size() ? textures[index] : nullptr;
}

void AudiosourceManager::ShowTextures() {
  // Stops at the shorter of two and the list's size, so missing pictures are simply skipped.
  for (size_t i = 0; i < textures.size() && i < 2; ++i) {
    if (textures[i] != nullptr) textures[i]->SetActive(i == (isMusic ? 1u : 0u));
  }
}

}  // namespace vox
