// Fuzz target: one received packet, walked frame by frame and dispatched to the decoders of the
// messages a server and a client read (the layer's and the session's). Any input must end in a
// clean read error or a decoded message, never in a crash or a read past the end.
#include <cstddef>
#include <cstdint>
#include <span>

#include "engine/net/LayerMessages.h"
#include "engine/net/MessageFrame.h"
#include "engine/net/NetStream.h"
#include "engine/net/ReplicationMessages.h"
#include "game/data/SyncListItem.h"
#include "game/session/SessionMessages.h"

namespace {

template <class Message>
void Decode(std::span<const uint8_t> payload) {
  vox::NetReader reader(payload);
  Message message;
  message.Deserialize(reader);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  try {
    vox::FrameWalker walker(std::span<const uint8_t>(data, size));
    vox::Frame frame;
    vox::SpawnContext spawnContext;  // spawns of one packet read in turn, as a client's connection does
    while (walker.Next(frame)) {
      try {
        switch (frame.type) {
          case vox::ReadyMsg::MsgId: Decode<vox::ReadyMsg>(frame.payload); break;
          case vox::AddPlayerMsg::MsgId: Decode<vox::AddPlayerMsg>(frame.payload); break;
          case vox::LoginMsg::MsgId: Decode<vox::LoginMsg>(frame.payload); break;
          case vox::ErrorMsg::MsgId: Decode<vox::ErrorMsg>(frame.payload); break;
          case vox::LoginOkMsg::MsgId: Decode<vox::LoginOkMsg>(frame.payload); break;
          case vox::SpawnMsg::MsgId: {
            vox::NetReader reader(frame.payload);
            vox::SpawnMsg spawn;
            spawn.Deserialize(reader, spawnContext);
            break;
          }
          case vox::DestroyMsg::MsgId: Decode<vox::DestroyMsg>(frame.payload); break;
          case vox::StateUpdateMsg::MsgId: Decode<vox::StateUpdateMsg>(frame.payload); break;
          case vox::CommandMsg::MsgId: Decode<vox::CommandMsg>(frame.payload); break;
          case vox::RpcMsg::MsgId: Decode<vox::RpcMsg>(frame.payload); break;
          case vox::ListChangeMsg::MsgId: {
            // The change itself goes into a real item list, as a client applies it.
            vox::NetReader reader(frame.payload);
            vox::ListChangeMsg change;
            change.Deserialize(reader);
            vox::SyncListItem list;
            list.Add(vox::Item{});
            vox::NetReader element(change.payload);
            list.ReadChange(element);
            break;
          }
          default: {
            // Unknown types still exercise the primitive readers.
            vox::NetReader reader(frame.payload);
            while (!reader.AtEnd()) reader.ReadPackedU32();
          }
        }
      } catch (const vox::NetReadError&) {
      }
    }
  } catch (const vox::NetReadError&) {
  }
  return 0;
}
