#pragma once
// Remote calls of networked components: commands (owner's client -> server), observer calls
// (server -> every observer) and target calls (server -> one client). Each method has a fixed
// 32-bit id, the FNV-1a hash of "Class.Method", so every build and every peer agree without a
// table to keep in sync; its arguments are written and read by one list of codecs.
//
//   using CmdSelect = RemoteCall<"Player.CmdToolbarSelect", &Player::DoToolbarSelect,
//                                RemoteKind::Command, kChannelUnreliable, PackedIntCodec>;
//   CmdSelect::Send(player, 3);                 // on the owner's client
//   RemoteMethodTable{CmdSelect::Method(), ...}  // what the component answers
//
// Receiving decodes every argument first; a short read, trailing bytes or a non-finite value
// (with the Finite codecs) refuses the call before the method runs.
#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <tuple>
#include <vector>

#include "engine/core/Fnv1a.h"
#include "engine/net/NetStream.h"

namespace vox {

class NetworkBehaviour;

enum class RemoteKind : uint8_t { Command, ClientRpc, TargetRpc };

struct RemoteMethod {
  uint32_t id;
  const char* name;
  RemoteKind kind;
  uint8_t channel;
  // Decodes the arguments and runs the method; throws NetReadError for bad arguments.
  void (*invoke)(NetworkBehaviour& target, NetReader& arguments);
};

// The remote methods of one component class, and those of its base class (searched after its
// own). Ids are checked for collisions with every other table at construction (a collision is a
// programming error and aborts).
class RemoteMethodTable {
 public:
  RemoteMethodTable(std::initializer_list<RemoteMethod> methods, const RemoteMethodTable* base = nullptr);
  const RemoteMethod* Find(uint32_t id) const;

 private:
  std::vector<RemoteMethod> methods_;
  const RemoteMethodTable* base_;
};

// A string usable as a template argument.
template <size_t N>
struct FixedString {
  char text[N]{};
  constexpr FixedString(const char (&s)[N]) { std::copy_n(s, N, text); }
  constexpr std::string_view View() const { return {text, N - 1}; }
};

// Sends a call's encoded arguments; defined by NetworkBehaviour.
void SendRemoteCall(NetworkBehaviour& self, const RemoteMethod& method, const NetWriter& arguments);

template <FixedString Name, auto Method, RemoteKind Kind, uint8_t Channel, class... Codecs>
struct RemoteCall {
  static constexpr uint32_t kId = Fnv1a32(Name.View());

  template <class Self>
  static void Invoke(NetworkBehaviour& target, NetReader& reader) {
    std::tuple<typename Codecs::Value...> arguments;
    std::apply([&](auto&... value) { (Codecs::Read(reader, value), ...); }, arguments);
    if (!reader.AtEnd()) throw NetReadError(std::to_string(reader.Remaining()) + " bytes after the arguments");
    std::apply([&](auto&... value) { (static_cast<Self&>(target).*Method)(value...); }, arguments);
  }

  template <class Self>
  static RemoteMethod MethodOf() {
    return RemoteMethod{kId, Name.text, Kind, Channel, &Invoke<Self>};
  }

  template <class Self, class... Args>
  static void Send(Self& self, const Args&... arguments) {
    static_assert(sizeof...(Args) == sizeof...(Codecs), "one argument per codec");
    NetWriter writer;
    (Codecs::Write(writer, arguments), ...);
    SendRemoteCall(self, MethodOf<Self>(), writer);
  }
};

}  // namespace vox
