#include "WindowedApp.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <ctime>
#include <filesystem>
#include <memory>
#include <string>

#include <SDL.h>
#include <glm/vec4.hpp>
#include <spdlog/spdlog.h>

#include "engine/core/MainLoop.h"
#include "engine/core/Scene.h"
#include "engine/core/Tuning.h"
#include "engine/metrics/MetricsExposer.h"
#include "engine/gui/Gui.h"
#include "engine/platform/SignalStop.h"
#include "engine/core/Assets.h"
#include "engine/platform/ControlFeed.h"
#include "engine/platform/Input.h"
#include "engine/platform/InputBindings.h"
#include "engine/platform/sdl/MusicPlayer.h"
#include "engine/gui/EventRouter.h"
#include "engine/platform/TouchPointers.h"
#include "engine/platform/sdl/SdlWindow.h"
#include "engine/render/GlDevice.h"
#include "game/entities/Player.h"
#include "game/menus/MenuObjects.h"
#include "game/menus/PauseSwitch.h"
#include "game/session/NetworkManagerSandbox.h"
#include "game/session/ServerMetrics.h"
#include "game/session/SessionScene.h"
#include "game/world/Cells.h"
#include "game/world/WorldRegistry.h"
#include "game/ui/HudObjects.h"
#include "game/ui/LoginScreenObjects.h"
#include "game/ui/UIInventory.h"
#include "game/ui/UIInventoryObjects.h"
#include "game/ui/UIChat.h"
#include "game/ui/UIChatWindow.h"
#include "game/ui/UIPopup.h"
#include "game/ui/UILogin.h"
#include "game/ui/UIRespawn.h"
#include "game/touch/TouchControlsObjects.h"
#include "game/touch/TouchLayout.h"
#include "game/view/WorldView.h"
#include "engine/gui/ScreenTextLayer.h"
#include "engine/model/MainCamera.h"
#include "AndroidBridgeRun.h"
#include "ScreenshotSchedule.h"
#include "engine/model/SkyColor.h"

namespace vox {

namespace {

// Frames drawn before a screenshot is taken: the gui sizes auto-fitting windows over the first
// frames, so the very first one is not yet the settled picture.
constexpr int kScreenshotFrame = 10;

std::string DefaultAddress(const AppOptions& options, const Tuning& tuning) {
  if (!options.address.empty()) return options.address;
  return tuning.GetString("NetworkManager.networkAddress") + ":" + std::to_string(options.port);
}

// The local player of this process's client, nullptr before it has one.
const Player* LocalPlayer(NetworkManager& manager) {
  NetworkIdentity* identity = manager.ClientObjects().LocalPlayer();
  return identity != nullptr ? identity->Object().GetComponent<Player>() : nullptr;
}

WorldViewSettings ViewSettings(const Tuning& tuning) {
  WorldViewSettings settings;
  settings.chunkSize = tuning.GetInt("Chunk.sizeXZ");
  settings.chunksPerRegion = tuning.GetInt("Render.chunksPerRegion");
  settings.viewRangeInChunks = tuning.GetInt("WorldGenerator.viewRangeInChunks");
  settings.skyColor = glm::vec3(SkyColor::kDay);
  return settings;
}

// A file name for an F2 picture in `folder` that is not taken yet: the UTC time, then a counter
// when several fall in one second.
std::filesystem::path NextScreenshotFile(const std::filesystem::path& folder) {
  const std::time_t now = std::time(nullptr);
  std::tm utc{};
  gmtime_r(&now, &utc);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &utc);
  std::filesystem::path file = folder / (std::string("voxsand-") + stamp + ".png");
  for (int counter = 2; std::filesystem::exists(file); ++counter) {
    file = folder / (std::string("voxsand-") + stamp + "-" + std::to_string(counter) + ".png");
  }
  return file;
}

bool SavePicture(const Image& image, const std::string& path) {
  std::string error;
  if (!WritePng(image, path, error)) {
    spdlog::error("screenshot failed: {}", error);
    return false;
  }
  spdlog::info("screenshot written to {}", path);
  return true;
}

// Frame figures over an interval, logged at its end (--set renderStatsInterval=S). The client's
// own work is the frame's work without the buffer swap, where a software renderer does most of
// its rasterising: the update phases (event pump and scene update up to the render hook), the
// world view's meshing and its upload and submit, and the gui.
struct FrameStats {
  int frames = 0;
  double workSeconds = 0.0;
  double maxWorkSeconds = 0.0;
  long drawCalls = 0;
  size_t regionsRebuilt = 0;
  double intervalStart = 0.0;
  double updateSeconds = 0.0;
  double meshingSeconds = 0.0;
  double worldDrawSeconds = 0.0;  // the clear and the whole WorldView::Draw, meshing included
  double guiSeconds = 0.0;
  double guiSubmitSeconds = 0.0;  // of guiSeconds: the gui's draw lists handed to GL
  double swapSeconds = 0.0;
};

// Reports, once per login, the first frame that drew voxels with the ground under the local
// player's feet among the voxels held (its column from the feet down to the world's bottom), and
// how long after the login's acknowledgement it came.
class FirstWorldFrame {
 public:
  explicit FirstWorldFrame(int32_t worldBottom) : bottom_(worldBottom) {}

  void FrameDrawn(const NetworkManagerSandbox& manager, const Player* player, bool worldShown, Scene& scene) {
    const auto loginOk = manager.LoginOkTime();
    if (!worldShown || player == nullptr || !loginOk || loginOk == reported_) return;
    const CellKey feet = CellOf(player->Object().transform.position - glm::vec3(0.0f, 0.5f, 0.0f));
    if (WorldRegistry::Of(scene).HighestVoxelFrom(feet, bottom_) == nullptr) return;
    reported_ = loginOk;
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - *loginOk).count();
    spdlog::info("render: first world frame {:.0f} ms after login ok", ms);
  }

 private:
  int32_t bottom_;
  std::optional<std::chrono::steady_clock::time_point> reported_;
};

// The touch controls over the scene's screens: they open the inventory and the pause menu, and
// hide while it is up.
void AddTouchControls(Scene& scene, const PanelObjects& panels, const MenuObjects& menus, const UIChat& chat) {
  TouchControlsHooks hooks;
  hooks.inventoryOpen = [inventory = panels.inventory] { return inventory->IsOpen(); };
  // The controls bring their own pause button, in their style; Escape stays the menu's.
  menus.pauseSwitch->showPauseButton = false;
  hooks.openPauseMenu = [pauseSwitch = menus.pauseSwitch] { pauseSwitch->OpenPause(); };
  hooks.paused = [pauseSwitch = menus.pauseSwitch] { return pauseSwitch->Paused(); };
  CreateTouchControls(scene, hooks);
  // The controls hold the lower left corner: the chat moves to the top right, under their buttons.
  if (auto* chatWindow = chat.panel->GetComponent<UIChatWindow>()) chatWindow->topRightAt = TouchLayout::kTopRowBottom;
}

}  // namespace

std::optional<int> RunWindowed(const AppOptions& options, Tuning& tuning) {
  // Installed before SDL starts: SDL then leaves both signals to us instead of turning them into
  // quit events, and the window stops the same way the dedicated server does.
  const std::atomic<bool>& stop = InstallStopSignals();
  SdlWindow window;
  std::string error;
  WindowConfig windowConfig;
  windowConfig.width = options.windowWidth;
  windowConfig.height = options.windowHeight;
  windowConfig.gles = options.gles;
  windowConfig.mouseAsTouch = options.touch;
  if (!window.Open(windowConfig, error)) {
    spdlog::info("no window: {}", error);
    return std::nullopt;
  }
  // One endpoint for the whole run; each scene's session puts its server's values in it.
  std::unique_ptr<MetricsExposer> metricsExposer;
  if (options.metricsPort) {
    try {
      metricsExposer = std::make_unique<MetricsExposer>(*options.metricsPort);
    } catch (const MetricsError& failure) {
      spdlog::error("{}", failure.what());
      return 2;
    }
    spdlog::info("metrics at http://127.0.0.1:{}/metrics", metricsExposer->Port());
  }
  Gui gui;
  if (!gui.InitWindowed(window, error)) {
    spdlog::error("cannot start the user interface: {}", error);
    return 1;
  }

  MusicPlayer music;  // the device and the track for the whole run; silent without a device
  music.Open(AssetsDir() / "audio" / "music.wav");

  AndroidBridgeRun androidSide(options);
  // The touch controls show with --touch, or by themselves on a device with a touch screen.
  const bool touchMode = options.touch || window.HasTouchDevice();
  if (touchMode) spdlog::info("touch controls on{}", options.touch ? "" : " (a touch screen is attached)");

  int exitCode = 0;
  // One scene after another: a scene that asks for scene 0 (the first screen: a respawn on a host)
  // ends and the login screen is built anew; the start flags act on the first one only.
  for (bool firstScene = true;; firstScene = false) {
    Scene scene;
    scene.tuning = &tuning;
    scene.graphicsDevice = true;
    scene.clock.targetFrameRate = tuning.GetInt("Time.clientFrameRate");
    scene.clock.fixedDeltaTime = tuning.GetDouble("Time.fixedDeltaTime");

    NetworkManagerSandbox& manager = CreateSessionObjects(scene, options.dataDir);
    manager.networkPort = options.port;
    manager.networkAddress = DefaultAddress(options, tuning);

    LoginScreenObjects screen = CreateLoginScreen(scene, manager);
    const HudObjects hud = CreateHud(scene);
    const PanelObjects panels = CreatePanels(scene);
    if (firstScene) panels.inventory->SetOpen(tuning.GetBool("UIInventory.openAtStart"));
    const UIChat& chat = CreateChatWindow(scene);
    UILogin& login = *screen.login;
    login.addressInput.text = manager.networkAddress;
    if (options.name) login.nameInput.text = *options.name;
    // The start flags and the screenshot runs go past the start screen at once.
    const bool flagsStart = options.mode == StartMode::Host || options.mode == StartMode::Connect || options.name ||
                            !options.screenshotPath.empty();
    const MenuObjects menus = CreateMenus(scene, {.login = &login, .popup = screen.popup, .respawn = hud.respawn,
                                                  .inventory = panels.inventory, .music = &music,
                                                  .startScreen = !(firstScene && flagsStart),
                                                  .debugClicks = tuning.GetBool("Debuu.logClicks"),
                                                  .pauseWhenPlaying = firstScene && tuning.GetBool("PauseWindow.openAtStart")});
    androidSide.ConnectScene(scene, *menus.pauseWindow);
    if (touchMode) AddTouchControls(scene, panels, menus, chat);
    // A scene built again starts at the login screen, whatever the flags asked for at start.
    if (firstScene && options.mode == StartMode::Host) {
      login.ClickNextFrame(login.hostButton);
    } else if (firstScene && (options.mode == StartMode::Connect || options.name)) {
      login.ClickNextFrame(login.loginButton);
    }

    GlDevice device;
    WorldView view(scene, ViewSettings(tuning));
    if (!view.Init(window.IsGles() ? GlDialect::Es30 : GlDialect::Desktop33, AssetsDir() / "textures", error)) {
      spdlog::error("cannot start the world renderer: {}", error);
      exitCode = 1;
      scene.Quit();
    }
    const auto start = std::chrono::steady_clock::now();
    auto secondsSinceStart = [&] { return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(); };
    ScreenshotSchedule schedule(kScreenshotFrame, options.screenshotAfter, kScreenshotGraceSeconds);
    bool pictureRequested = false;  // F2
    const double statsInterval = tuning.GetDouble("Render.renderStatsInterval");
    FrameStats stats;
    FirstWorldFrame firstWorldFrame(tuning.GetInt("WorldGenerator.bottom"));
    using StatsClock = std::chrono::steady_clock;
    auto seconds = [](StatsClock::time_point from, StatsClock::time_point to) {
      return std::chrono::duration<double>(to - from).count();
    };
    StatsClock::time_point frameStart;
    scene.AddHook(FramePhase::Render, [&] {
      const auto drawStart = StatsClock::now();
      const int width = window.DrawableWidth();
      const int height = window.DrawableHeight();
      device.SetViewport(width, height);
      const glm::vec4 sky = SkyColor::Of(scene).color;
      device.Clear(sky);
      view.SetFogColor(glm::vec3(sky));
      const Player* player = LocalPlayer(manager);
      const bool worldShown = view.Draw(player, width, height);
      if (worldShown) {
        MainCamera::Of(scene).forward = view.GetCamera().Forward();
      } else {
        MainCamera::Of(scene).Clear();
      }
      const auto drawEnd = StatsClock::now();
      firstWorldFrame.FrameDrawn(manager, player, worldShown, scene);
      stats.drawCalls += view.Stats().drawCalls;
      stats.regionsRebuilt += view.RegionsRebuilt();
      gui.BeginFrame(scene.clock.unscaledDeltaTime);
      DrawScreenTexts(view.ScreenTexts(width, height));
      gui.DrawComponents(scene);
      gui.EndFrame();
      const auto guiEnd = StatsClock::now();
      stats.updateSeconds += seconds(frameStart, drawStart);
      stats.meshingSeconds += view.MeshingSeconds();
      stats.worldDrawSeconds += seconds(drawStart, drawEnd);
      stats.guiSeconds += seconds(drawEnd, guiEnd);
      stats.guiSubmitSeconds += gui.LastSubmitSeconds();
      if (pictureRequested) {
        pictureRequested = false;
        const std::filesystem::path folder = std::filesystem::path(options.dataDir) / "Screenshots";
        std::error_code ignored;
        std::filesystem::create_directories(folder, ignored);
        SavePicture(device.ReadBackBuffer(width, height), NextScreenshotFile(folder).string());
      }
      if (!options.screenshotPath.empty() && schedule.FrameDrawn(secondsSinceStart(), worldShown)) {
        if (!SavePicture(device.ReadBackBuffer(width, height), options.screenshotPath)) exitCode = 1;
        scene.Quit();
      }
      const auto swapStart = StatsClock::now();
      window.SwapBuffers();
      stats.swapSeconds += seconds(swapStart, StatsClock::now());
    });

    ControlFeed feed(InputBindings::FromJson(LoadJsonFile(AssetsDir() / "bindings.json")), Input::Of(scene));
    EventRouter router(gui, feed, TouchPointers::Of(scene));
    router.SetTouchMode(touchMode);
    bool wasPaused = false;
    // A host's server half (the frame's work time is the whole window frame's).
    std::unique_ptr<ServerMetrics> serverMetrics;
    if (metricsExposer != nullptr) serverMetrics = std::make_unique<ServerMetrics>(metricsExposer->Registry(), manager);
    MainLoop loop(scene);
    loop.Run(
        &stop,
        [&] {
          frameStart = StatsClock::now();
          feed.BeginFrame();
          // Paused, the game gets no input but the pause key (what is held is let go), so the
          // character stands still while the world runs on.
          const bool paused = menus.Paused();
          if (paused && !wasPaused) feed.ReleaseAll();
          wasPaused = paused;
          // An open panel frees the pointer for its slots (and the look stops turning, UIInventory);
          // so does the chat while the user types, to click a line to reply.
          router.SetPointerWanted(!login.IsShown() && !screen.popup->IsShown() && !hud.respawn->IsShown() &&
                                  !panels.inventory->IsOpen() && !chat.Typing() && !paused && !menus.StartScreenShown());
          router.SetGamePaused(paused);
          router.SetScreenSize(window.Width(), window.Height());
          window.PumpEvents([&](const SDL_Event& event) {
            router.Route(event);
            if (event.type == SDL_KEYDOWN && event.key.keysym.sym == SDLK_F2 && event.key.repeat == 0) {
              pictureRequested = true;
            }
          });
          window.CapturePointer(router.PointerCaptured());
          Input::Of(scene).SetTextInputActive(gui.WantsTextInput());
          if (window.QuitRequested()) scene.Quit();
        },
        [&](double workSeconds) {
          if (serverMetrics != nullptr) serverMetrics->OnFrame(workSeconds);
          if (statsInterval <= 0.0) return;
          ++stats.frames;
          stats.workSeconds += workSeconds;
          stats.maxWorkSeconds = std::max(stats.maxWorkSeconds, workSeconds);
          const double now = secondsSinceStart();
          if (now - stats.intervalStart < statsInterval) return;
          const RenderStats& last = view.Stats();
          const double msPerFrame = 1000.0 / stats.frames;
          spdlog::info("render: {} frames, {:.2f} ms per frame (max {:.2f}), {:.1f} draw calls per frame, last frame {} "
                       "regions drawn {} culled {} triangles, {} regions rebuilt; client {:.2f} ms per frame (update "
                       "{:.2f}, meshing {:.2f}, world upload and submit {:.2f}, gui {:.2f} of which its GL submit {:.2f}), swap "
                       "{:.2f}; {} voxels held",
                       stats.frames, msPerFrame * stats.workSeconds, 1000.0 * stats.maxWorkSeconds,
                       static_cast<double>(stats.drawCalls) / stats.frames, last.regionsDrawn, last.regionsCulled,
                       last.triangles, stats.regionsRebuilt, msPerFrame * (stats.workSeconds - stats.swapSeconds),
                       msPerFrame * stats.updateSeconds, msPerFrame * stats.meshingSeconds,
                       msPerFrame * (stats.worldDrawSeconds - stats.meshingSeconds), msPerFrame * stats.guiSeconds,
                       msPerFrame * stats.guiSubmitSeconds, msPerFrame * stats.swapSeconds, WorldRegistry::Of(scene).voxels.size());
          stats = FrameStats{};
          stats.intervalStart = now;
        });
    const bool another = scene.SceneToLoad() == 0 && !scene.QuitRequested() && !stop.load();
    if (scene.SceneToLoad().value_or(0) != 0) spdlog::warn("no scene {} to load", *scene.SceneToLoad());
    // Objects go before the gui and the window: a component may still touch either when it is
    // destroyed (the session stops its client and server here).
    serverMetrics.reset();
    scene.Clear();
    if (!another) break;
  }
  gui.Shutdown();
  window.Close();
  return exitCode;
}

}  // namespace vox
