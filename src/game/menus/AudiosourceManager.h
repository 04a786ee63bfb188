#pragma once
// The music switch. `music` is the process's music player (it outlives the scene); `textures` are
// two scene objects, the button's pictures: element 0 is shown while the music is off, element 1
// while it is on. `isMusic` starts true with every scene, and the music then plays from the start
// (playOnStart); the choice is not kept across scenes.
//
// SetMusic(), the music button's one listener:
//   on   "MusicOff" to the phone's side; isMusic false; the music stops; textures[0] shown, [1] hidden;
//   off  "MusicOn"; isMusic true; the music plays from the start; textures[0] hidden, [1] shown.
// The music stops when the scene ends.
#include <vector>

#include "engine/core/Component.h"
#include "engine/gui/UIButton.h"

namespace vox {

class GameObject;
class MusicPlayer;

class AudiosourceManager : public Component {
 public:
  MusicPlayer* music = nullptr;  // none: the switch still switches, silently
  std::vector<GameObject*> textures;
  bool isMusic = true;
  bool playOnStart = true;
  UIButton button;

  void SetMusic();
  // The picture object shown now (textures[isMusic]), or nullptr.
  GameObject* ShownTexture() const;

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  void ShowTextures();
};

}  // namespace vox
