#include "engine/platform/sdl/SdlWindow.h"

#include <SDL.h>
#include <epoxy/gl.h>
#include <spdlog/spdlog.h>

#include "engine/core/BuildProfile.h"

#if defined(__SANITIZE_ADDRESS__)
#include <dlfcn.h>
#include <link.h>

#include <vector>
#endif

namespace vox {

namespace {

std::string SdlError(const char* what) {
  std::string text = what;
  const char* reason = SDL_GetError();
  if (reason != nullptr && reason[0] != '\0') text += std::string(": ") + reason;
  return text;
}

// SDL falls back to its "offscreen" (and, if asked, "dummy") driver when no display answers: a
// window then opens without error but nobody can see it. Those count as a display only when the
// user chose them through SDL_VIDEODRIVER.
bool OnRealDisplay(std::string& error) {
  const char* driver = SDL_GetCurrentVideoDriver();
  if (driver == nullptr) {
    error = "no video driver";
    return false;
  }
  const std::string name = driver;
  if (name != "offscreen" && name != "dummy") return true;
  const char* requested = SDL_getenv("SDL_VIDEODRIVER");
  if (requested != nullptr && std::string(requested).find(name) != std::string::npos) return true;
  error = "no display (only SDL's " + name + " video driver started)";
  return false;
}

#if defined(__SANITIZE_ADDRESS__)
// Sanitizer builds only: keeps every library loaded so far (the GL driver and what it pulled in)
// mapped until exit. The driver is unloaded before LeakSanitizer looks, and an allocation made by
// unloaded code has no module name left, so tests/lsan.supp could not tell the driver's own leaks
// from ours.
void PinLoadedLibraries() {
  std::vector<std::string> names;
  dl_iterate_phdr(
      [](dl_phdr_info* info, size_t, void* out) {
        if (info->dlpi_name != nullptr && info->dlpi_name[0] != '\0') {
          static_cast<std::vector<std::string>*>(out)->push_back(info->dlpi_name);
        }
        return 0;
      },
      &names);
  // Opened outside the iteration, which holds the loader's lock. Never closed on purpose.
  for (const std::string& name : names) dlopen(name.c_str(), RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
}
#else
void PinLoadedLibraries() {}
#endif

// Starts the video subsystem on a display someone can see; false, with the reason, otherwise.
bool InitVideo(std::string& error) {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    error = SdlError("no video device");
    return false;
  }
  if (!OnRealDisplay(error)) {
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return false;
  }
  return true;
}

}  // namespace

SdlWindow::~SdlWindow() { Close(); }

bool SdlWindow::Open(const WindowConfig& config, std::string& error) {
  Close();
  quitRequested_ = false;
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, config.mouseAsTouch ? "1" : "0");
  if (!InitVideo(error)) return false;
  videoInitialised_ = true;

  // A phone has OpenGL ES only.
  const bool gles = kPhoneBuild || config.gles;
  SDL_GL_ResetAttributes();
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, gles ? 0 : 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, gles ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
  const char* wanted = gles ? "OpenGL ES 3.0" : "OpenGL 3.3 core";
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);

  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
  if (config.resizable) flags |= SDL_WINDOW_RESIZABLE;
  window_ = SDL_CreateWindow(config.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, config.width,
                             config.height, flags);
  if (window_ == nullptr) {
    error = SdlError("cannot create the window");
    Close();
    return false;
  }
  context_ = SDL_GL_CreateContext(window_);
  if (context_ == nullptr) {
    error = SdlError((std::string("cannot create an ") + wanted + " context").c_str());
    Close();
    return false;
  }
  if (SDL_GL_MakeCurrent(window_, context_) != 0) {
    error = SdlError("cannot make the OpenGL context current");
    Close();
    return false;
  }
  // A driver may hand out an older context, or another kind, than asked for.
  const bool desktop = epoxy_is_desktop_gl();
  if (desktop == gles || epoxy_gl_version() < (gles ? 30 : 33)) {
    error = std::string(wanted) + " is not available (the driver offers " + (desktop ? "OpenGL " : "OpenGL ES ") +
            std::to_string(epoxy_gl_version() / 10) + "." + std::to_string(epoxy_gl_version() % 10) + ")";
    Close();
    return false;
  }
  gles_ = gles;
  SDL_GL_SetSwapInterval(config.vsync ? 1 : 0);
  PinLoadedLibraries();
  return true;
}

void SdlWindow::Close() {
  CapturePointer(false);
  if (context_ != nullptr) {
    SDL_GL_MakeCurrent(window_, nullptr);
    SDL_GL_DeleteContext(context_);
    context_ = nullptr;
    gles_ = false;
  }
  if (window_ != nullptr) {
    SDL_DestroyWindow(window_);
    window_ = nullptr;
  }
  if (videoInitialised_) {
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    videoInitialised_ = false;
  }
}

void SdlWindow::PumpEvents(const EventListener& listener) {
  if (!videoInitialised_) return;
  SDL_Event event;
  while (SDL_PollEvent(&event) != 0) {
    if (listener) listener(event);
    if (event.type == SDL_QUIT) quitRequested_ = true;
    if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_CLOSE && window_ != nullptr &&
        event.window.windowID == SDL_GetWindowID(window_)) {
      quitRequested_ = true;
    }
  }
}

void SdlWindow::CapturePointer(bool captured) {
  if (window_ == nullptr || captured == pointerCaptured_) return;
  pointerCaptured_ = captured;
  if (SDL_SetRelativeMouseMode(captured ? SDL_TRUE : SDL_FALSE) != 0) {
    spdlog::warn("cannot {} the mouse pointer: {}", captured ? "hold" : "release", SDL_GetError());
    return;
  }
  spdlog::debug(captured ? "mouse pointer held" : "mouse pointer given back");
}

void SdlWindow::SwapBuffers() {
  if (window_ != nullptr) SDL_GL_SwapWindow(window_);
}

int SdlWindow::Width() const {
  int width = 0;
  int height = 0;
  if (window_ != nullptr) SDL_GetWindowSize(window_, &width, &height);
  return width;
}

int SdlWindow::Height() const {
  int width = 0;
  int height = 0;
  if (window_ != nullptr) SDL_GetWindowSize(window_, &width, &height);
  return height;
}

bool SdlWindow::HasTouchDevice() const {
  if (!videoInitialised_) return false;
  for (int i = 0; i < SDL_GetNumTouchDevices(); ++i) {
    if (SDL_GetTouchDevice(i) != SDL_MOUSE_TOUCHID) return true;
  }
  return false;
}

int SdlWindow::DrawableWidth() const {
  int width = 0;
  int height = 0;
  if (window_ != nullptr) SDL_GL_GetDrawableSize(window_, &width, &height);
  return width;
}

int SdlWindow::DrawableHeight() const {
  int width = 0;
  int height = 0;
  if (window_ != nullptr) SDL_GL_GetDrawableSize(window_, &width, &height);
  return height;
}

bool IsVideoAvailable(std::string* reason) {
  std::string error;
  if (SDL_WasInit(SDL_INIT_VIDEO) != 0) {
    if (OnRealDisplay(error)) return true;
  } else if (InitVideo(error)) {
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return true;
  }
  if (reason != nullptr) *reason = error;
  return false;
}

}  // namespace vox
