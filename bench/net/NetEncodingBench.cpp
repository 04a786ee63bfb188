// Encode + decode throughput of the wire encodings the session uses most.
#include <benchmark/benchmark.h>

#include "engine/net/MessageFrame.h"
#include "engine/net/NetStream.h"
#include "game/session/SessionMessages.h"

namespace vox {
namespace {

// One value of each packed form per iteration, so every branch is exercised.
void BM_PackedU32EncodeDecode(benchmark::State& state) {
  const uint32_t values[] = {17, 1000, 50000, 1000000, 100000000};
  NetWriter writer;
  for (auto _ : state) {
    writer.Clear();
    for (uint32_t value : values) writer.WritePackedU32(value);
    NetReader reader(writer.Bytes());
    uint32_t sum = 0;
    for (size_t i = 0; i < std::size(values); ++i) sum += reader.ReadPackedU32();
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(std::size(values)));
}
BENCHMARK(BM_PackedU32EncodeDecode);

// A framed LoginMsg written and read back, as the server handles one login.
void BM_LoginMsgEncodeDecode(benchmark::State& state) {
  LoginMsg message;
  message.id = "Walker42";
  NetWriter payload;
  NetWriter packet;
  for (auto _ : state) {
    payload.Clear();
    packet.Clear();
    message.Serialize(payload);
    AppendFrame(packet, LoginMsg::MsgId, payload.Bytes());
    FrameWalker walker(packet.Bytes());
    Frame frame;
    walker.Next(frame);
    NetReader reader(frame.payload);
    LoginMsg decoded;
    decoded.Deserialize(reader);
    benchmark::DoNotOptimize(decoded.id.data());
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_LoginMsgEncodeDecode);

}  // namespace
}  // namespace vox
