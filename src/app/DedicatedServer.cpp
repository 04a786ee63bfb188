#include "DedicatedServer.h"

#include <iostream>

#include <spdlog/spdlog.h>

#include "engine/core/MainLoop.h"
#include "engine/core/Scene.h"
#include "engine/core/Tuning.h"
#include "engine/platform/SignalStop.h"
#include "game/session/NetworkManagerSandbox.h"
#include "game/session/SessionScene.h"

namespace vox {

int RunDedicatedServer(const AppOptions& options, const Tuning& tuning, bool headless) {
  const std::atomic<bool>& stop = InstallStopSignals();
  Scene scene;
  scene.tuning = &tuning;
  scene.clock.fixedDeltaTime = tuning.GetDouble("Time.fixedDeltaTime");
  NetworkManagerSandbox& session = CreateSessionObjects(scene, options.dataDir);
  session.networkPort = options.port;
  bool started = headless ? session.StartHeadlessServer() : session.StartServer();
  if (!started) {
    std::cerr << "voxsand: " << session.LastError() << "\n";
    return 2;
  }
  MainLoop(scene).Run(&stop);
  spdlog::info("stopping server");
  session.StopServer();
  return 0;
}

}  // namespace vox
