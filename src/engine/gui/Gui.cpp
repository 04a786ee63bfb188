#include "engine/gui/Gui.h"

#include <chrono>
#include <fstream>

#include <imgui.h>
#include <imgui_impl_opengl3.h>
#include <imgui_impl_sdl.h>
#include <imgui_internal.h>
#include <SDL.h>

#include "engine/gui/GuiTextures.h"
#include "engine/gui/UIPointerArea.h"

#include "engine/core/Scene.h"
#include "engine/gui/GuiComponent.h"
#include "engine/platform/sdl/SdlWindow.h"

namespace vox {

namespace {

// Order in which the fonts are added to the atlas; GetGuiFont indexes by it.
constexpr int kFontCount = 3;

bool FileReadable(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  return file.good();
}

void ApplyStyle() {
  ImGui::StyleColorsDark();
  ImGuiStyle& style = ImGui::GetStyle();
  style.WindowRounding = 6.0f;
  style.FrameRounding = 4.0f;
  style.WindowPadding = ImVec2(24.0f, 20.0f);
  style.FramePadding = ImVec2(10.0f, 6.0f);
  style.ItemSpacing = ImVec2(10.0f, 10.0f);
  style.WindowBorderSize = 0.0f;
  style.Colors[ImGuiCol_WindowBg] = ImVec4(0.10f, 0.11f, 0.13f, 0.96f);
  style.Colors[ImGuiCol_PopupBg] = ImVec4(0.12f, 0.13f, 0.16f, 0.98f);
}

}  // namespace

Gui::~Gui() { Shutdown(); }

bool Gui::CreateContext(std::string& error, const GuiFontConfig& fonts) {
  if (ImGui::GetCurrentContext() != nullptr) {
    error = "a gui is already running in this process";
    return false;
  }
  for (const std::string* path : {&fonts.regularPath, &fonts.boldPath}) {
    if (!FileReadable(*path)) {
      error = "font file not found: " + *path + " (Debian package fonts-dejavu-core)";
      return false;
    }
  }
  IMGUI_CHECKVERSION();
  ImGui::CreateContext();
  ImGuiIO& io = ImGui::GetIO();
  io.IniFilename = nullptr;  // layouts are code, not a file left in the working directory
  io.LogFilename = nullptr;
  ApplyStyle();

  ImFont* regular = io.Fonts->AddFontFromFileTTF(fonts.regularPath.c_str(), fonts.size);
  ImFont* bold = io.Fonts->AddFontFromFileTTF(fonts.boldPath.c_str(), fonts.size);
  ImFont* heading = io.Fonts->AddFontFromFileTTF(fonts.boldPath.c_str(), fonts.headingSize);
  if (regular == nullptr || bold == nullptr || heading == nullptr || !io.Fonts->Build()) {
    error = "cannot load the fonts " + fonts.regularPath + " and " + fonts.boldPath;
    ImGui::DestroyContext();
    return false;
  }
  io.FontDefault = regular;
  return true;
}

void Gui::DestroyContext() {
  if (ImGui::GetCurrentContext() != nullptr) ImGui::DestroyContext();
}

bool Gui::InitHeadless(int width, int height, std::string& error, const GuiFontConfig& fonts) {
  if (initialised_) {
    error = "the gui is already initialised";
    return false;
  }
  if (!CreateContext(error, fonts)) return false;
  ImGuiIO& io = ImGui::GetIO();
  // The atlas texture is never uploaded; a non-null id keeps draw commands well formed.
  io.Fonts->SetTexID(reinterpret_cast<ImTextureID>(static_cast<intptr_t>(1)));
  // Keys are addressed by ImGui's own key index, so a test presses KeysDown[ImGuiKey_Backspace].
  for (int key = 0; key < ImGuiKey_COUNT; ++key) io.KeyMap[key] = key;
  width_ = width;
  height_ = height;
  GuiTextures::Instance().SetWindowed(false);
  headless_ = true;
  initialised_ = true;
  return true;
}

bool Gui::InitWindowed(SdlWindow& window, std::string& error, const GuiFontConfig& fonts) {
  if (initialised_) {
    error = "the gui is already initialised";
    return false;
  }
  if (!window.IsOpen()) {
    error = "the window is not open";
    return false;
  }
  if (!CreateContext(error, fonts)) return false;
  if (!ImGui_ImplSDL2_InitForOpenGL(window.Handle(), window.GlContext())) {
    error = "the ImGui SDL backend cannot start";
    DestroyContext();
    return false;
  }
  platformStarted_ = true;
  sdlWindow_ = window.Handle();
  if (!ImGui_ImplOpenGL3_Init(window.IsGles() ? "#version 300 es" : "#version 330 core")) {
    error = "the ImGui OpenGL 3 backend cannot start";
    ImGui_ImplSDL2_Shutdown();
    platformStarted_ = false;
    DestroyContext();
    return false;
  }
  rendererStarted_ = true;
  GuiTextures::Instance().SetWindowed(true);
  headless_ = false;
  initialised_ = true;
  return true;
}

void Gui::Shutdown() {
  if (!initialised_) return;
  if (inFrame_) {
    ImGui::EndFrame();
    inFrame_ = false;
  }
  GuiTextures::Instance().Release();  // while the window's context is still current
  if (rendererStarted_) ImGui_ImplOpenGL3_Shutdown();
  if (platformStarted_) ImGui_ImplSDL2_Shutdown();
  rendererStarted_ = false;
  platformStarted_ = false;
  sdlWindow_ = nullptr;
  DestroyContext();
  initialised_ = false;
  headless_ = false;
  textInputFocused_ = false;
}

bool Gui::WantsTextInput() const { return initialised_ && ImGui::GetIO().WantTextInput; }

void Gui::FollowWindowPointer() {
  // The backend reads the pointer from SDL's global state, which can lag behind the window's own
  // motion events (it stays put under Xvfb driven through XTest, so hovering and dragging saw a
  // stale place): the window's state follows every event. Not while the game holds the pointer
  // (relative mode), when the gui has no pointer to follow.
  if (sdlWindow_ == nullptr || SDL_GetMouseFocus() != sdlWindow_ || SDL_GetRelativeMouseMode() == SDL_TRUE) return;
  int x = 0;
  int y = 0;
  SDL_GetMouseState(&x, &y);
  ImGui::GetIO().MousePos = ImVec2(static_cast<float>(x), static_cast<float>(y));
}

bool Gui::WantsMouse() const { return initialised_ && ImGui::GetIO().WantCaptureMouse; }

bool Gui::WindowAt(float x, float y) const {
  if (!initialised_) return false;
  const ImGuiContext& context = *ImGui::GetCurrentContext();
  const ImVec2 point(x, y);
  for (const ImGuiWindow* window : context.Windows) {
    if (!window->Active || window->Hidden || (window->Flags & ImGuiWindowFlags_NoMouseInputs) != 0) continue;
    if (window->OuterRectClipped.Contains(point)) return true;
  }
  return false;
}

void Gui::ProcessEvent(const SDL_Event& event) {
  if (platformStarted_) ImGui_ImplSDL2_ProcessEvent(&event);
}

void Gui::RunFrame(Scene& scene, double deltaSeconds) {
  BeginFrame(deltaSeconds);
  DrawComponents(scene);
  EndFrame();
}

void Gui::BeginFrame(double deltaSeconds) {
  if (!initialised_ || inFrame_) return;
  if (rendererStarted_) ImGui_ImplOpenGL3_NewFrame();
  if (platformStarted_) {
    ImGui_ImplSDL2_NewFrame();
    FollowWindowPointer();
  } else {
    ImGuiIO& io = ImGui::GetIO();
    io.DisplaySize = ImVec2(static_cast<float>(width_), static_cast<float>(height_));
    io.DeltaTime = deltaSeconds > 0.0 ? static_cast<float>(deltaSeconds) : 1.0f / 60.0f;
  }
  ImGui::NewFrame();
  inFrame_ = true;
}

void Gui::DrawComponents(Scene& scene) {
  if (!inFrame_) return;
  // Copied first: an OnGui may create, hide or destroy objects. Destruction waits for the end of
  // the scene frame, so every pointer stays valid for this loop; activity is checked at each turn.
  const std::vector<GuiComponent*> components = GuiComponents::Of(scene).All();
  for (GuiComponent* component : components) {
    if (component->IsActive() && !component->Object().IsDestroyed()) component->OnGui();
  }
}

void Gui::EndFrame() {
  if (!inFrame_) return;
  // After every component drew: the drops of this frame are in, so the drags' ends may follow.
  UIPointerArea::FinishFrame();
  ImGui::Render();
  inFrame_ = false;
  // io.WantTextInput only changes at the next NewFrame; the context already knows whether a text
  // field was active in the frame just drawn.
  textInputFocused_ = ImGui::GetCurrentContext()->WantTextInputNextFrame == 1;
  if (rendererStarted_) {
    const auto submitStart = std::chrono::steady_clock::now();
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
    lastSubmitSeconds_ = std::chrono::duration<double>(std::chrono::steady_clock::now() - submitStart).count();
  }
}

bool Gui::TextInputFocused() const { return initialised_ && textInputFocused_; }

ImFont* GetGuiFont(GuiFont font) {
  if (ImGui::GetCurrentContext() == nullptr) return nullptr;
  ImFontAtlas* atlas = ImGui::GetIO().Fonts;
  const int index = static_cast<int>(font);
  if (atlas->Fonts.Size < kFontCount || index >= atlas->Fonts.Size) return ImGui::GetFont();
  return atlas->Fonts[index];
}

}  // namespace vox
