#pragma once
// The game server's metrics in a registry (served by a MetricsExposer): players online, connections,
// bytes on the socket, the frames' work time, commands accepted and refused by command, saves and
// their durations, and, counted once a second, scene objects by kind and chunks by state.
//
// Every value is set from the thread that runs the server's frames (OnFrame and the session's
// events); the registry's values are thread-safe, so an exposer may serialize them meanwhile.
#include <array>
#include <chrono>
#include <cstdint>
#include <string>
#include <unordered_map>

#include <prometheus/counter.h>
#include <prometheus/gauge.h>
#include <prometheus/histogram.h>
#include <prometheus/registry.h>

namespace vox {

class NetworkManagerSandbox;

class ServerMetrics {
 public:
  // Hooks into the session's command and save events; the session must outlive this object.
  ServerMetrics(prometheus::Registry& registry, NetworkManagerSandbox& session);
  ~ServerMetrics();
  ServerMetrics(const ServerMetrics&) = delete;
  ServerMetrics& operator=(const ServerMetrics&) = delete;

  // After each server frame, with the seconds its work took.
  void OnFrame(double workSeconds);

 private:
  struct CommandCounters {
    prometheus::Counter* accepted;
    prometheus::Counter* refused;
  };
  void OnCommand(const char* command, bool accepted);
  void CountObjectsAndChunks();

  NetworkManagerSandbox& session_;
  prometheus::Gauge& players_;
  prometheus::Gauge& connections_;
  prometheus::Counter& bytesIn_;
  prometheus::Counter& bytesOut_;
  prometheus::Histogram& tick_;
  prometheus::Family<prometheus::Counter>& commands_;
  prometheus::Family<prometheus::Counter>& saveFailures_;
  prometheus::Family<prometheus::Histogram>& saveSeconds_;
  // voxels, players, drops, other
  std::array<prometheus::Gauge*, 4> objects_{};
  // indexed by ChunkState
  std::array<prometheus::Gauge*, 4> chunks_{};
  // Made on a command's first outcome, by its name: no label lookup per command after that.
  std::unordered_map<std::string, CommandCounters> commandCounters_;
  uint64_t bytesInSeen_ = 0;
  uint64_t bytesOutSeen_ = 0;
  std::chrono::steady_clock::time_point lastCount_{};
};

}  // namespace vox
