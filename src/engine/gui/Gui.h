#pragma once
// Dear ImGui for the process: its context, the fonts, the frame, and the call of every active
// GuiComponent of a scene.
//
// Two ways to run it:
//   windowed  InitWindowed(window): input from SDL events, drawing through the OpenGL 3 backend
//             into the window's current context;
//   headless  InitHeadless(w, h): no window and no renderer. The font atlas is built (so layout
//             and text sizes match the windowed case) and the draw lists are produced but never
//             drawn. Tests feed input themselves through ImGuiIO (MousePos, MouseDown[],
//             KeysDown[] with KeyMap[k] == k, AddInputCharacter) before each frame.
//
// There is one ImGui context per process; a second Init without Shutdown fails.
#include <string>

struct ImFont;
struct SDL_Window;
union SDL_Event;

namespace vox {

class Scene;
class SdlWindow;

// Font files. The defaults are where Debian's fonts-dejavu-core installs them.
struct GuiFontConfig {
  std::string regularPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
  std::string boldPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
  float size = 18.0f;        // regular and bold
  float headingSize = 34.0f; // bold, for screen titles
};

enum class GuiFont { Regular, Bold, Heading };

class Gui {
 public:
  Gui() = default;
  ~Gui();
  Gui(const Gui&) = delete;
  Gui& operator=(const Gui&) = delete;

  // Each returns false with the reason in `error` (a font file missing, a backend that cannot
  // start, a context already open) and leaves nothing initialised.
  bool InitHeadless(int width, int height, std::string& error, const GuiFontConfig& fonts = {});
  bool InitWindowed(SdlWindow& window, std::string& error, const GuiFontConfig& fonts = {});
  void Shutdown();
  bool IsInitialised() const { return initialised_; }
  bool IsHeadless() const { return headless_; }

  // Windowed: hands one SDL event to ImGui. Does nothing headless.
  void ProcessEvent(const SDL_Event& event);
  // Whether a text field had the keyboard in the last frame.
  bool WantsTextInput() const;
  // Whether the pointer was over a window of the gui, or a press began on one, in the last frame.
  bool WantsMouse() const;
  // Whether a window of the gui that takes the pointer (not a tooltip, not a window without
  // inputs) covered the point, in window pixels, in the last frame drawn. A finger that lands
  // there belongs to the gui, wherever the pointer was.
  bool WindowAt(float x, float y) const;

  // One gui frame: BeginFrame, DrawComponents, EndFrame.
  void RunFrame(Scene& scene, double deltaSeconds);

  // Starts a frame lasting `deltaSeconds` (a value <= 0 counts as 1/60 s).
  void BeginFrame(double deltaSeconds);
  // Calls OnGui of every GuiComponent that is active when its turn comes.
  void DrawComponents(Scene& scene);
  // Ends the frame and, windowed, draws it into the current framebuffer.
  void EndFrame();

  // Seconds the last EndFrame spent handing its draw lists to GL (the driver's share of the gui;
  // what is left of the gui frame is the interface's own work).
  double LastSubmitSeconds() const { return lastSubmitSeconds_; }

  // True when a text field held keyboard focus in the last frame drawn: game shortcuts and movement
  // keys should pause.
  bool TextInputFocused() const;

 private:
  bool CreateContext(std::string& error, const GuiFontConfig& fonts);
  // Windowed: the pointer's place from the window's own state.
  void FollowWindowPointer();
  void DestroyContext();

  bool initialised_ = false;
  bool headless_ = false;
  bool rendererStarted_ = false;
  bool platformStarted_ = false;
  bool inFrame_ = false;
  bool textInputFocused_ = false;
  double lastSubmitSeconds_ = 0.0;
  SDL_Window* sdlWindow_ = nullptr;
  int width_ = 0;
  int height_ = 0;
};

// One of the fonts the Gui loaded; the default font when no Gui is running.
ImFont* GetGuiFont(GuiFont font);

}  // namespace vox
