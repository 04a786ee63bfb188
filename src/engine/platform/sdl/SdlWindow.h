#pragma once
// The desktop window: SDL's video subsystem, one window and an OpenGL 3.3 core context (or, when
// asked, an OpenGL ES 3.0 one, as phones have) made current on the calling thread, with GL
// functions resolved through libepoxy.
//
// Open() either leaves everything open or nothing: on failure (no display, no video driver, no GL
// 3.3 / ES 3.0) it returns false with the reason, closes what it had opened and never aborts the process,
// so the caller can fall back to running without a window. SDL's invisible fallback drivers
// (offscreen, dummy) count as "no display" unless SDL_VIDEODRIVER names them.
#include <functional>
#include <string>

struct SDL_Window;
union SDL_Event;

namespace vox {

struct WindowConfig {
  std::string title = "voxsand";
  int width = 1280;
  int height = 720;
  bool resizable = true;
  // Off by default: the main loop paces frames itself, and a swap that waits for the display would
  // pace them a second time.
  bool vsync = false;
  // OpenGL ES 3.0 instead of desktop OpenGL 3.3 core (always, in the phone build).
  bool gles = false;
  // The mouse's left button and its drags also come as finger events (SDL_MOUSE_TOUCHID), so a
  // desktop can be played with the touch controls. A hint SDL reads only when video starts.
  bool mouseAsTouch = false;
};

class SdlWindow {
 public:
  SdlWindow() = default;
  ~SdlWindow();
  SdlWindow(const SdlWindow&) = delete;
  SdlWindow& operator=(const SdlWindow&) = delete;

  // Opens the window and its GL context. False, with the reason in `error`, when any step fails.
  bool Open(const WindowConfig& config, std::string& error);
  // Destroys the context and the window and releases the video subsystem. Safe to call twice.
  void Close();
  bool IsOpen() const { return window_ != nullptr; }
  // Whether the open context is OpenGL ES (the shaders need its version header).
  bool IsGles() const { return gles_; }

  using EventListener = std::function<void(const SDL_Event&)>;
  // Drains the event queue, handing every event to `listener` (may be empty). A quit event or a
  // close request of this window sets QuitRequested().
  void PumpEvents(const EventListener& listener);
  bool QuitRequested() const { return quitRequested_; }

  // Holds the mouse pointer for looking around (SDL's relative mouse mode: hidden, motion reported
  // without bounds) or gives it back. Calls SDL only when the wish changes; a platform that cannot
  // hold it is logged once per wish and leaves the pointer free. Each change that took effect is a
  // debug line, "mouse pointer held" or "mouse pointer given back", so whoever drives the window
  // from outside knows when motion starts to turn the view.
  void CapturePointer(bool captured);

  // Presents the back buffer.
  void SwapBuffers();

  // Size of the window in the pixels of its events and of the gui (smaller than the drawable on
  // high-density displays); 0 when closed.
  int Width() const;
  int Height() const;
  // Whether SDL knows a touch screen or pad of a device (the mouse's own stand-in does not count).
  bool HasTouchDevice() const;

  // Size of the GL drawable in pixels (larger than the window size on high-density displays).
  int DrawableWidth() const;
  int DrawableHeight() const;

  SDL_Window* Handle() const { return window_; }
  void* GlContext() const { return context_; }

 private:
  SDL_Window* window_ = nullptr;
  void* context_ = nullptr;
  bool videoInitialised_ = false;
  bool gles_ = false;
  bool quitRequested_ = false;
  bool pointerCaptured_ = false;
};

// True when SDL's video subsystem can start on a display someone can see (the same rule as Open).
// On false, `reason` (when given) says why. Leaves the subsystem as it found it.
bool IsVideoAvailable(std::string* reason = nullptr);

}  // namespace vox
