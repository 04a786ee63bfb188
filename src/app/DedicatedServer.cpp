/*
 * Runs a server without a window: it builds one scene with its session, optionally opens a metrics
 * endpoint, starts the server and stays in the main loop until the stop flag ends it. After each
 * frame the loop can hand the frame's work time to a callback, which feeds the metrics and a
 * periodic log line. The session is stopped before the metrics and the scene go away.
 */
#include "DedicatedServer.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <iostream>
#include <memory>
#include <vector>

#include <spdlog/spdlog.h>

#include "engine/core/MainLoop.h"
#include "engine/core/Scene.h"
#include "engine/core/Tuning.h"
#include "engine/metrics/MetricsExposer.h"
#include "engine/platform/SignalStop.h"
#include "game/session/NetworkManagerSandbox.h"
#include "game/session/ServerMetrics.h"
#include "game/session/SessionScene.h"

namespace vox {

int RunDedicatedServer(const AppOptions& options, const Tuning& tuning, bool headless) {
  const std::atomic<bool>& stop = InstallStopSignals();
  Scene scene;
  scene.tuning = &tuning;
  scene.clock.fixedDeltaTime = tuning.GetDouble("Time.fixedDeltaTime");
  NetworkManagerSandbox& session = CreateSessionObjects(scene, options.dataDir);
  session.networkPort = options.port;
  // Declared after the scene, and the exposer before the metrics: on every return the metrics go
  // first, while the registry and session they were built with still exist.
  std::unique_ptr<MetricsExposer> exposer;
  std::unique_ptr<ServerMetrics> metrics;
  if (options.metricsPort) {
    try {
      exposer = std::make_unique<MetricsExposer>(*options.metricsPort);
    } catch (const MetricsError& error) {
      std::cerr << "voxsand: " << error.what() << "\n";
      return 2;
    }
    metrics = std::make_unique<ServerMetrics>(exposer->Registry(), session);
    spdlog::info("metrics at http://127.0.0.1:{}/metrics", exposer->Port());
  }
  bool started = headless ? session.StartHeadlessServer() : session.StartServer();
  if (!started) {
    std::cerr << "voxsand: " << session.LastError() << "\n";
    return 2;
  }
  // tickStatsInterval > 0: every that many seconds one line with the frames' work time (without
  // the sleep that holds the tick rate), nearest-rank p50 and p99, and the max.
  const double statsInterval = tuning.GetDouble("NetworkManager.tickStatsInterval");
  std::vector<double> workMs;
  auto statsStart = std::chrono::steady_clock::now();
  auto tickStats = [&](double workSeconds) {
    if (metrics != nullptr) metrics->OnFrame(workSeconds);
    if (statsInterval <= 0.0) return;
    // Added before the interval check, so the list is never empty when the percentiles and
    // workMs.back() are read.
    workMs.push_back(workSeconds * 1000.0);
    auto now = std::chrono::steady_clock::now();
    double elapsed = std::chrono::duration<double>(now - statsStart).count();
    if (elapsed < statsInterval) return;
    std::sort(workMs.begin(), workMs.end());
    auto rank = [&](double fraction) {
      // Ranks count from 1: with 50 frames p50 is ceil(25) = 25, index 24, and p99 is ceil(49.5) =
      // 50, index 49, the maximum.
      size_t index = static_cast<size_t>(std::ceil(fraction * static_cast<double>(workMs.size())));
      return workMs[std::clamp<size_t>(index, 1, workMs.size()) - 1];
    };
    spdlog::info("tick: {} frames in {:.1f} s, work p50 {:.3f} ms, p99 {:.3f} ms, max {:.3f} ms, {} connections",
                 workMs.size(), elapsed, rank(0.50), rank(0.99), workMs.back(), session.Server().Connections().size());
    workMs.clear();
    statsStart = now;
  };
  // The callback captures locals by reference, which holds because Run returns before they go.
  // With neither statistics nor metrics wanted, an empty function is passed.
  MainLoop(scene).Run(&stop, {}, statsInterval > 0.0 || metrics != nullptr ? std::function<void(double)>(tickStats) : nullptr);
  spdlog::info("stopping server");
  session.StopServer();
  metrics.reset();
  return 0;
}

}  // namespace vox
