// What one client's first full view of the world costs on the wire: a server and one client in
// this process over real UDP on 127.0.0.1, the client logged in on the authored start area; once
// the number of voxels it observes has stayed the same for a second (all 25 chunks shown), the
// bytes its ENet host received (after ENet's compression, without UDP/IP headers) are divided by
// the voxel objects it holds. Prints one JSON line.
//
//   ./build/release/bench/first_view_bench
#include <enet/enet.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>

#include "engine/core/Assets.h"
#include "engine/core/Scene.h"
#include "engine/core/Tuning.h"
#include "engine/net/EnetConnection.h"
#include "engine/net/NetworkIdentity.h"
#include "game/session/NetworkManagerSandbox.h"
#include "game/session/SessionScene.h"
#include "game/world/WorldRegistry.h"
#include "support/LoopbackSession.h"

int main() {
  using namespace vox;
  spdlog::set_level(spdlog::level::warn);
  const auto dataDir = std::filesystem::temp_directory_path() / ("voxsand-first-view-" + std::to_string(getpid()));
  std::filesystem::remove_all(dataDir);
  Tuning tuning;
  tuning.Load(LoadJsonFile(AssetsDir() / "tuning.json"));

  Scene serverScene;
  NetworkManagerSandbox* started = bench::StartLoopbackServer(serverScene, tuning, dataDir);
  if (started == nullptr) return 1;
  NetworkManagerSandbox& server = *started;

  Scene clientScene;
  NetworkManagerSandbox& client = bench::MakeLoopbackClient(clientScene, tuning, dataDir, server);
  if (!client.StartClient()) return 1;

  WorldRegistry& seen = WorldRegistry::Of(clientScene);
  size_t lastCount = 0;
  int stableFrames = 0;
  uint64_t bytes = 0;
  for (int frame = 0; frame < 3000 && stableFrames < 50; ++frame) {
    serverScene.RunFrame(0.02);
    clientScene.RunFrame(0.02);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
    if (auto* connection = dynamic_cast<EnetConnection*>(client.Client().Connection());
        connection != nullptr && connection->Peer() != nullptr) {
      bytes = connection->Peer()->host->totalReceivedData;
    }
    const size_t count = seen.voxels.size();
    stableFrames = count > 0 && count == lastCount ? stableFrames + 1 : 0;
    lastCount = count;
  }
  std::printf("{\"voxels\":%zu,\"bytes_received\":%llu,\"bytes_per_voxel\":%.2f}\n", lastCount,
              static_cast<unsigned long long>(bytes), lastCount > 0 ? static_cast<double>(bytes) / lastCount : 0.0);
  client.StopClient();
  server.StopServer();
  std::filesystem::remove_all(dataDir);
  return 0;
}
