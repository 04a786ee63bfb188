#pragma once
// Pictures for the gui (item icons, hearts): PNG files loaded once into textures that ImGui draws,
// by path. Windowed, each is a GL texture of the current context with nearest filtering (the art is
// 16 x 16 texels, drawn large); headless, there is no GL, so each picture gets a stand-in id that
// the draw lists carry and nobody draws. A file that cannot be read gives 0, once logged.
//
// One per process, like the gui's context; Release (the Gui's shutdown) deletes the textures.
#include <cstdint>
#include <string>
#include <unordered_map>

#include <imgui.h>

namespace vox {

class GuiTextures {
 public:
  static GuiTextures& Instance();

  // Windowed: textures are made in the current GL context. Headless: stand-in ids.
  void SetWindowed(bool windowed) { windowed_ = windowed; }
  // The texture of a file, loaded on first use; 0 for a file that cannot be read.
  ImTextureID Get(const std::string& path);
  void Release();

 private:
  bool windowed_ = false;
  std::unordered_map<std::string, ImTextureID> textures_;
  uintptr_t nextStandIn_ = 2;  // 1 is the headless font atlas
};

}  // namespace vox
