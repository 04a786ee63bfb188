#pragma once
// A server of the game on a free port of 127.0.0.1 and a client of it, each in a scene of its own,
// for the benchmarks that measure a client against a real server.
#include <filesystem>
#include <string>

#include "engine/core/Scene.h"
#include "engine/core/Tuning.h"
#include "game/session/NetworkManagerSandbox.h"
#include "game/session/SessionScene.h"

namespace vox::bench {

// Starts the server in `scene` on `dataDir`; nullptr when it cannot start.
inline NetworkManagerSandbox* StartLoopbackServer(Scene& scene, const Tuning& tuning,
                                                  const std::filesystem::path& dataDir) {
  scene.tuning = &tuning;
  NetworkManagerSandbox& server = CreateSessionObjects(scene, dataDir.string());
  server.networkPort = 0;
  return server.StartServer() ? &server : nullptr;
}

// A client session "viewer" in `scene`, aimed at `server`, not started yet.
inline NetworkManagerSandbox& MakeLoopbackClient(Scene& scene, const Tuning& tuning,
                                                 const std::filesystem::path& dataDir,
                                                 NetworkManagerSandbox& server) {
  scene.tuning = &tuning;
  NetworkManagerSandbox& client = CreateSessionObjects(scene, dataDir.string());
  client.id = "viewer";
  client.networkAddress = "127.0.0.1:" + std::to_string(server.Server().Port());
  return client;
}

}  // namespace vox::bench
