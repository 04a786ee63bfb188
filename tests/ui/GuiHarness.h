#pragma once
// Runs a scene's gui headless and feeds it synthetic input one frame at a time, the way a person
// would use it: move the pointer, press, release, type. A click takes three frames (hover, press,
// release) because ImGui buttons fire on release.
#include <string>

#include <gtest/gtest.h>
#include <imgui.h>

#include "engine/core/Scene.h"
#include "engine/gui/Gui.h"
#include "engine/gui/UIRect.h"

namespace vox::test {

class GuiHarness {
 public:
  static constexpr int kWidth = 1280;
  static constexpr int kHeight = 720;
  static constexpr double kFrameSeconds = 1.0 / 60.0;

  explicit GuiHarness(Scene& scene) : scene_(scene) {
    std::string error;
    ready_ = gui_.InitHeadless(kWidth, kHeight, error);
    EXPECT_TRUE(ready_) << error;
    hook_ = scene_.AddHook(FramePhase::Render, [this] { gui_.RunFrame(scene_, kFrameSeconds); });
  }
  ~GuiHarness() { scene_.RemoveHook(hook_); }
  GuiHarness(const GuiHarness&) = delete;
  GuiHarness& operator=(const GuiHarness&) = delete;

  bool Ready() const { return ready_; }
  Gui& GetGui() { return gui_; }

  void Frame(int count = 1) {
    for (int i = 0; i < count; ++i) scene_.RunFrame(kFrameSeconds);
  }

  void MoveTo(float x, float y) { ImGui::GetIO().MousePos = ImVec2(x, y); }

  // Hover, press and release over the centre of `rect` (a rect as an element last drew it).
  void Click(const UIRect& rect) {
    ASSERT_FALSE(rect.Empty()) << "the element was never drawn";
    ClickAt(rect.CenterX(), rect.CenterY());
  }

  void ClickAt(float x, float y) {
    ImGuiIO& io = ImGui::GetIO();
    MoveTo(x, y);
    Frame();
    io.MouseDown[0] = true;
    Frame();
    io.MouseDown[0] = false;
    Frame();
  }

  // Queues UTF-8 text for the focused field and runs the frame that takes it in.
  void Type(const std::string& text) {
    ImGui::GetIO().AddInputCharactersUTF8(text.c_str());
    Frame();
  }

  // Presses and releases one key (an ImGuiKey_ value; the headless gui maps keys to themselves).
  void Press(int key) {
    ImGuiIO& io = ImGui::GetIO();
    io.KeysDown[io.KeyMap[key]] = true;
    Frame();
    io.KeysDown[io.KeyMap[key]] = false;
    Frame();
  }

 private:
  Scene& scene_;
  Gui gui_;
  bool ready_ = false;
  int hook_ = 0;
};

}  // namespace vox::test
