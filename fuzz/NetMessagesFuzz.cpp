// Fuzz target: one received packet, walked frame by frame and dispatched to the decoders of the
// messages a server and a client read: the layer's, the session's, the replicated state of the
// game's components (spawn state and state updates), item list changes, and the arguments of
// every remote call of the game's components (the chat's included) with the checks their bodies
// start with. Any input must end in a clean read error or a decoded message, never in a crash or
// a read past the end.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <tuple>
#include <type_traits>

#include "engine/net/LayerMessages.h"
#include "engine/net/MessageFrame.h"
#include "engine/net/NetStream.h"
#include "engine/net/RemoteCall.h"
#include "engine/net/ReplicationMessages.h"
#include "game/chat/Chat.h"
#include "game/data/SyncListItem.h"
#include "game/entities/Entity.h"
#include "game/entities/Player.h"
#include "game/session/NetworkPosition.h"
#include "game/session/SessionMessages.h"
#include "game/world/Voxel.h"

namespace {

template <class Message>
void Decode(std::span<const uint8_t> payload) {
  vox::NetReader reader(payload);
  Message message;
  message.Deserialize(reader);
}

// The arguments of one remote call, read as the call's receiver reads them: every codec in turn,
// then nothing may be left. Text arguments also go through the chat's length rule, which every
// chat body applies first.
template <class Call>
struct CallArguments;
template <vox::FixedString Name, auto Method, vox::RemoteKind Kind, uint8_t Channel, class... Codecs>
struct CallArguments<vox::RemoteCall<Name, Method, Kind, Channel, Codecs...>> {
  static bool ReadIf(uint32_t id, vox::NetReader& reader) {
    if (id != vox::RemoteCall<Name, Method, Kind, Channel, Codecs...>::kId) return false;
    std::tuple<typename Codecs::Value...> arguments;
    std::apply([&](auto&... value) { (Codecs::Read(reader, value), ...); }, arguments);
    if (!reader.AtEnd()) throw vox::NetReadError("bytes after the arguments");
    std::apply([](const auto&... value) { (CheckText(value), ...); }, arguments);
    return true;
  }
  template <class Value>
  static void CheckText(const Value& value) {
    if constexpr (std::is_same_v<Value, std::string>) vox::Chat::MessageLength(value);
  }
};

// Every call of a component's remote method list and of its base lists.
template <class List>
struct ListArguments;
template <>
struct ListArguments<vox::NoRemoteMethods> {
  static bool ReadIf(uint32_t, vox::NetReader&) { return false; }
};
template <class Owner, class Base, class... Calls>
struct ListArguments<vox::RemoteMethodList<Owner, Base, Calls...>> {
  static bool ReadIf(uint32_t id, vox::NetReader& reader) {
    return (CallArguments<Calls>::ReadIf(id, reader) || ...) || ListArguments<Base>::ReadIf(id, reader);
  }
};

void DecodeRemoteCall(std::span<const uint8_t> payload) {
  vox::NetReader reader(payload);
  vox::CommandMsg call;
  call.Deserialize(reader);
  vox::NetReader arguments(call.payload);
  ListArguments<vox::Player::Remote>::ReadIf(call.key, arguments) ||
      ListArguments<vox::Chat::Remote>::ReadIf(call.key, arguments) ||
      ListArguments<vox::NetworkPosition::Remote>::ReadIf(call.key, arguments);
}

// A component's state as each replicated part of the game reads it, each form on its own.
template <class Read>
void Attempt(Read read) {
  try {
    read();
  } catch (const vox::NetReadError&) {
  }
}
void DecodeComponentState(std::span<const uint8_t> state, bool initialState) {
  Attempt([&] {
    vox::NetReader reader(state);
    vox::VoxelSync voxel;
    vox::VoxelFields::Deserialize(reader, voxel, initialState);
  });
  Attempt([&] {
    vox::NetReader reader(state);
    vox::EntitySync entity;
    vox::PlayerSync player;
    vox::EntityFields::Deserialize(reader, entity, initialState);
    vox::PlayerFields::Deserialize(reader, player, initialState);
  });
  Attempt([&] {
    vox::NetReader reader(state);
    reader.ReadVec3();    // a NetworkPosition's state
    reader.ReadString();  // then a NetworkName's
    reader.ReadFloat();   // then a NetworkTime's
  });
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
            DecodeComponentState(spawn.payload, true);
            break;
          }
          case vox::DestroyMsg::MsgId: Decode<vox::DestroyMsg>(frame.payload); break;
          case vox::StateUpdateMsg::MsgId: {
            vox::NetReader reader(frame.payload);
            vox::StateUpdateMsg update;
            update.Deserialize(reader);
            DecodeComponentState(update.payload, false);
            break;
          }
          case vox::CommandMsg::MsgId:
          case vox::RpcMsg::MsgId:
          case vox::TargetRpcMsg::MsgId: DecodeRemoteCall(frame.payload); break;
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
            // Unknown types still exercise the primitive readers and a whole item list.
            Attempt([&] {
              vox::NetReader reader(frame.payload);
              vox::SyncListItem list;
              list.ReadAll(reader);
            });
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
