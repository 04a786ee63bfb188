// What a refused message costs the server: one packet of one frame budget's worth (64 frames) of
// each kind a hostile peer sends, dispatched by the real server's handlers of a running session
// (CreateSessionObjects, a server on a free port), from a connection in the state that makes the
// message refused. Reported per frame (ns); the budget of a peer per server frame is this times
// 64. Log lines go through the connection's limiter as they would on a server (the logger writes
// to a null sink, at info).
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <spdlog/sinks/null_sink.h>
#include <spdlog/spdlog.h>

#include "engine/core/Scene.h"
#include "engine/net/LayerMessages.h"
#include "engine/net/MessageFrame.h"
#include "engine/net/NetConnection.h"
#include "engine/net/ReplicationMessages.h"
#include "game/session/NetworkManagerSandbox.h"
#include "game/session/SessionMessages.h"
#include "game/session/SessionScene.h"

namespace vox {
namespace {

constexpr int kFramesPerPacket = 64;

// A connection whose sends go nowhere: the popups of refusals cost their framing, not a socket.
class NullConnection final : public NetConnection {
 public:
  NullConnection() : NetConnection(7, "bench") {}

 protected:
  void Transmit(uint8_t, std::span<const uint8_t>) override {}
  void Close(DisconnectReason) override {}
};

struct Server {
  Server() {
    spdlog::set_default_logger(std::make_shared<spdlog::logger>("bench", std::make_shared<spdlog::sinks::null_sink_mt>()));
    spdlog::set_level(spdlog::level::info);
    dataDir = std::filesystem::temp_directory_path() / ("voxsand-bench-refusal-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dataDir);
    session = &CreateSessionObjects(scene, dataDir.string());
    session->networkPort = 0;
    started = session->StartServer();
  }
  ~Server() {
    scene.Clear();
    std::filesystem::remove_all(dataDir);
  }
  Scene scene;
  NetworkManagerSandbox* session = nullptr;
  std::filesystem::path dataDir;
  bool started = false;
};

Server& TheServer() {
  static Server server;
  return server;
}

template <class Message>
std::vector<uint8_t> Packet(const Message& message) {
  NetWriter payload;
  message.Serialize(payload);
  NetWriter packet;
  for (int i = 0; i < kFramesPerPacket; ++i) AppendFrame(packet, Message::MsgId, payload.Bytes());
  return {packet.Bytes().begin(), packet.Bytes().end()};
}

struct UnknownMsg {
  static constexpr int16_t MsgId = 999;
  void Serialize(NetWriter& writer) const { writer.WriteU32(0xdeadbeef); }
};

void Run(benchmark::State& state, const std::vector<uint8_t>& packet, bool ready, bool authenticated) {
  Server& server = TheServer();
  if (!server.started) {
    state.SkipWithError("server did not start");
    return;
  }
  NullConnection connection;
  connection.isReady = ready;
  connection.isAuthenticated = authenticated;
  const MessageHandlers& handlers = server.session->Server().handlers;
  for (auto _ : state) {
    handlers.Dispatch(connection, packet);
    connection.Flush();
  }
  state.SetItemsProcessed(state.iterations() * kFramesPerPacket);
  state.counters["ns_per_frame"] = benchmark::Counter(static_cast<double>(state.iterations() * kFramesPerPacket),
                                                      benchmark::Counter::kIsRate | benchmark::Counter::kInvert,
                                                      benchmark::Counter::kIs1000);
}

void BM_Refused_UnknownType(benchmark::State& state) { Run(state, Packet(UnknownMsg{}), false, false); }
void BM_Refused_ReadyAgain(benchmark::State& state) { Run(state, Packet(ReadyMsg{}), true, true); }
void BM_Refused_CommandBeforeLogin(benchmark::State& state) {
  CommandMsg command;
  command.netId = 1;
  command.key = 0x12345678u;
  Run(state, Packet(command), true, false);
}
void BM_Refused_CommandForUnknownObject(benchmark::State& state) {
  CommandMsg command;
  command.netId = 123456;
  command.key = 0x12345678u;
  Run(state, Packet(command), true, true);
}
void BM_Refused_PlayerRequestBeforeLogin(benchmark::State& state) { Run(state, Packet(AddPlayerMsg{}), true, false); }
void BM_Refused_LoginWithAnInvalidName(benchmark::State& state) {
  Run(state, Packet(LoginMsg{"x\n12:00:00.000 [info] login successful: root"}), true, false);
}

BENCHMARK(BM_Refused_UnknownType);
BENCHMARK(BM_Refused_ReadyAgain);
BENCHMARK(BM_Refused_CommandBeforeLogin);
BENCHMARK(BM_Refused_CommandForUnknownObject);
BENCHMARK(BM_Refused_PlayerRequestBeforeLogin);
BENCHMARK(BM_Refused_LoginWithAnInvalidName);

}  // namespace
}  // namespace vox
