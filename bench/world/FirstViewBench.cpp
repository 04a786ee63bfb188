// What one client's first full view of the world costs on the wire: a server and one client in
// this process over real UDP on 127.0.0.1, the client logged in on the authored start area; once
// the number of voxels it observes has stayed the same for a second (all 25 chunks shown), the
// bytes its ENet host received (after ENet's compression, without UDP/IP headers) are divided by
// the voxel objects it holds. It also times the login: from the client's start to the moment it
// holds a voxel in every column of the chunk under its player. Then both sides stay idle for
// 10 s and the upkeep of the connection is measured at the IP level (ENet's datagrams plus 28
// bytes of UDP and IP headers each), per second and direction. Prints one JSON line.
//
//   ./build/release/bench/first_view_bench [KEY=VALUE...]   (tuning values, as --set)
#include <enet/enet.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>

#include "engine/core/Assets.h"
#include "engine/core/Scene.h"
#include "engine/core/Tuning.h"
#include "engine/net/ClientReplication.h"
#include "engine/net/EnetConnection.h"
#include "engine/net/NetworkIdentity.h"
#include "game/session/NetworkManagerSandbox.h"
#include "game/session/SessionScene.h"
#include "game/world/Chunk.h"
#include "game/world/WorldRegistry.h"
#include "support/LoopbackSession.h"

namespace {

using Clock = std::chrono::steady_clock;

// Whether the client holds a voxel in every column of the chunk under its player.
bool ChunkUnderPlayerShown(vox::NetworkManagerSandbox& client, vox::WorldRegistry& seen, int32_t sizeXZ) {
  vox::NetworkIdentity* player = client.ClientObjects().LocalPlayer();
  if (player == nullptr) return false;
  const glm::vec3 feet = player->Object().transform.position;
  const glm::vec3 centre = vox::RoundToChunkPosition(feet, sizeXZ);
  const int32_t half = sizeXZ / 2;
  const auto top = static_cast<int32_t>(feet.y) + 64;
  for (int32_t x = static_cast<int32_t>(centre.x) - half; x <= static_cast<int32_t>(centre.x) + half; ++x) {
    for (int32_t z = static_cast<int32_t>(centre.z) - half; z <= static_cast<int32_t>(centre.z) + half; ++z) {
      if (seen.HighestVoxelFrom(vox::CellKey{x, top, z}, top - 128) == nullptr) return false;
    }
  }
  return true;
}

// IP-level bytes of a host so far: its ENet datagrams and their UDP/IP headers.
struct IpBytes {
  uint64_t in = 0;
  uint64_t out = 0;
};
IpBytes IpBytesOf(const ENetHost& host) {
  constexpr uint64_t kUdpIpHeader = 28;
  return {host.totalReceivedData + kUdpIpHeader * host.totalReceivedPackets,
          host.totalSentData + kUdpIpHeader * host.totalSentPackets};
}

}  // namespace

int main(int argc, char** argv) {
  using namespace vox;
  spdlog::set_level(spdlog::level::warn);
  const auto dataDir = std::filesystem::temp_directory_path() / ("voxsand-first-view-" + std::to_string(getpid()));
  std::filesystem::remove_all(dataDir);
  Tuning tuning;
  tuning.Load(LoadJsonFile(AssetsDir() / "tuning.json"));
  for (int i = 1; i < argc; ++i) {  // KEY=VALUE, as the game's --set
    const std::string setting = argv[i];
    const size_t equals = setting.find('=');
    if (equals == std::string::npos) return 2;
    tuning.Set(setting.substr(0, equals), setting.substr(equals + 1));
  }

  Scene serverScene;
  NetworkManagerSandbox* started = bench::StartLoopbackServer(serverScene, tuning, dataDir);
  if (started == nullptr) return 1;
  NetworkManagerSandbox& server = *started;

  Scene clientScene;
  NetworkManagerSandbox& client = bench::MakeLoopbackClient(clientScene, tuning, dataDir, server);
  const Clock::time_point startedAt = Clock::now();
  if (!client.StartClient()) return 1;
  const int32_t chunkSize = static_cast<int32_t>(tuning.GetInt("Chunk.sizeXZ")) | 1;
  double loginMs = -1.0;

  WorldRegistry& seen = WorldRegistry::Of(clientScene);
  size_t lastCount = 0;
  int stableFrames = 0;
  uint64_t bytes = 0;
  ENetHost* clientHost = nullptr;
  for (int frame = 0; frame < 3000 && stableFrames < 50; ++frame) {
    serverScene.RunFrame(0.02);
    clientScene.RunFrame(0.02);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
    if (auto* connection = dynamic_cast<EnetConnection*>(client.Client().Connection());
        connection != nullptr && connection->Peer() != nullptr) {
      clientHost = connection->Peer()->host;
      bytes = clientHost->totalReceivedData;
    }
    if (loginMs < 0.0 && ChunkUnderPlayerShown(client, seen, chunkSize)) {
      loginMs = std::chrono::duration<double, std::milli>(Clock::now() - startedAt).count();
    }
    const size_t count = seen.voxels.size();
    stableFrames = count > 0 && count == lastCount ? stableFrames + 1 : 0;
    lastCount = count;
  }
  // Idle: both sides keep running frames at 50 per second and nobody moves.
  constexpr double kIdleSeconds = 10.0;
  const IpBytes idleStart = clientHost != nullptr ? IpBytesOf(*clientHost) : IpBytes{};
  const Clock::time_point idleFrom = Clock::now();
  while (std::chrono::duration<double>(Clock::now() - idleFrom).count() < kIdleSeconds) {
    serverScene.RunFrame(0.02);
    clientScene.RunFrame(0.02);
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  const IpBytes idleEnd = clientHost != nullptr ? IpBytesOf(*clientHost) : IpBytes{};
  const double idleSeconds = std::chrono::duration<double>(Clock::now() - idleFrom).count();
  std::printf(
      "{\"voxels\":%zu,\"bytes_received\":%llu,\"bytes_per_voxel\":%.2f,\"login_to_chunk_ms\":%.1f,"
      "\"idle_in_bytes_per_s\":%.1f,\"idle_out_bytes_per_s\":%.1f}\n",
      lastCount, static_cast<unsigned long long>(bytes), lastCount > 0 ? static_cast<double>(bytes) / lastCount : 0.0,
      loginMs, static_cast<double>(idleEnd.in - idleStart.in) / idleSeconds,
      static_cast<double>(idleEnd.out - idleStart.out) / idleSeconds);
  client.StopClient();
  server.StopServer();
  std::filesystem::remove_all(dataDir);
  return 0;
}
