#include "WindowedApp.h"

#include <atomic>
#include <string>

#include <glm/vec4.hpp>
#include <spdlog/spdlog.h>

#include "engine/core/MainLoop.h"
#include "engine/core/Scene.h"
#include "engine/core/Tuning.h"
#include "engine/gui/Gui.h"
#include "engine/platform/SignalStop.h"
#include "engine/core/Assets.h"
#include "engine/platform/ControlFeed.h"
#include "engine/platform/Input.h"
#include "engine/platform/InputBindings.h"
#include "engine/platform/sdl/PointerCapture.h"
#include "engine/platform/sdl/SdlInput.h"
#include "engine/platform/sdl/SdlWindow.h"
#include "engine/render/GlDevice.h"
#include "game/session/NetworkManagerSandbox.h"
#include "game/session/SessionScene.h"
#include "game/ui/LoginScreenObjects.h"
#include "game/ui/UIPopup.h"
#include "game/ui/UILogin.h"

namespace vox {

namespace {

// Frames drawn before a screenshot is taken: the gui sizes auto-fitting windows over the first
// frames, so the very first one is not yet the settled picture.
constexpr int kScreenshotFrame = 10;
const glm::vec4 kSkyColor(0.53f, 0.71f, 0.92f, 1.0f);

std::string DefaultAddress(const AppOptions& options, const Tuning& tuning) {
  if (!options.address.empty()) return options.address;
  return tuning.GetString("NetworkManager.networkAddress") + ":" + std::to_string(options.port);
}

}  // namespace

std::optional<int> RunWindowed(const AppOptions& options, Tuning& tuning) {
  // Installed before SDL starts: SDL then leaves both signals to us instead of turning them into
  // quit events, and the window stops the same way the dedicated server does.
  const std::atomic<bool>& stop = InstallStopSignals();
  SdlWindow window;
  std::string error;
  if (!window.Open(WindowConfig{}, error)) {
    spdlog::info("no window: {}", error);
    return std::nullopt;
  }
  Gui gui;
  if (!gui.InitWindowed(window, error)) {
    spdlog::error("cannot start the user interface: {}", error);
    return 1;
  }

  int exitCode = 0;
  {
    Scene scene;
    scene.tuning = &tuning;
    scene.clock.targetFrameRate = tuning.GetInt("Time.clientFrameRate");
    scene.clock.fixedDeltaTime = tuning.GetDouble("Time.fixedDeltaTime");

    NetworkManagerSandbox& manager = CreateSessionObjects(scene, options.dataDir);
    manager.networkPort = options.port;
    manager.networkAddress = DefaultAddress(options, tuning);

    LoginScreenObjects screen = CreateLoginScreen(scene, manager);
    UILogin& login = *screen.login;
    login.addressInput.text = manager.networkAddress;
    if (options.name) login.nameInput.text = *options.name;
    if (options.mode == StartMode::Host) {
      login.ClickNextFrame(login.hostButton);
    } else if (options.mode == StartMode::Connect || options.name) {
      login.ClickNextFrame(login.loginButton);
    }

    GlDevice device;
    int framesDrawn = 0;
    scene.AddHook(FramePhase::Render, [&] {
      const int width = window.DrawableWidth();
      const int height = window.DrawableHeight();
      device.SetViewport(width, height);
      device.Clear(kSkyColor);
      gui.RunFrame(scene, scene.clock.unscaledDeltaTime);
      ++framesDrawn;
      if (!options.screenshotPath.empty() && framesDrawn == kScreenshotFrame) {
        std::string writeError;
        if (WritePng(device.ReadBackBuffer(width, height), options.screenshotPath, writeError)) {
          spdlog::info("screenshot written to {}", options.screenshotPath);
        } else {
          spdlog::error("screenshot failed: {}", writeError);
          exitCode = 1;
        }
        scene.Quit();
      }
      window.SwapBuffers();
    });

    ControlFeed feed(InputBindings::FromJson(LoadJsonFile(AssetsDir() / "bindings.json")), Input::Of(scene));
    PointerCapture pointer;
    MainLoop loop(scene);
    loop.Run(&stop, [&] {
      feed.BeginFrame();
      pointer.SetWanted(!login.IsShown() && !screen.popup->IsShown());
      window.PumpEvents([&](const SDL_Event& event) {
        const EventRoute route = pointer.Route(event);
        if (route.toGui) gui.ProcessEvent(event);
        if (route.toGame) FeedInput(event, feed);
      });
      window.CapturePointer(pointer.Captured());
      if (window.QuitRequested()) scene.Quit();
    });
    // Objects go before the gui and the window: a component may still touch either when it is
    // destroyed (the session stops its client and server here).
    scene.Clear();
  }
  gui.Shutdown();
  window.Close();
  return exitCode;
}

}  // namespace vox
