#pragma once
// Remote calls of networked components: commands (owner's client -> server), observer calls
// (server -> every observer) and target calls (server -> one client). Each method is declared
// once, as an entry of its component's remote method list; the entry gives its id (the FNV-1a
// hash of its "Class.Method" name, so every build and every peer agree without a table to keep
// in sync), its argument codecs, its sender and its dispatch entry (this example is compiled by
// the tests, as it stands):
//
//   class Counter : public NetworkBehaviour {
//    public:
//     void DoAdd(int32_t amount);
//     void CmdAdd(int32_t amount) { Remote::Send<&Counter::DoAdd>(*this, amount); }
//     using Remote = RemoteMethodList<Counter, NoRemoteMethods,
//                                     Command<"Counter.CmdAdd", &Counter::DoAdd, kChannelUnreliable, PackedIntCodec>>;
//     const RemoteMethodTable* RemoteMethods() const override { return Remote::Table(); }
//   };
//
// The build refuses a Send of a method that has no entry in its class's own list, a class that
// declares a list but answers with another's table, arguments that do not match the codecs, and
// two entries with one id. Receiving decodes every argument first; a short read, trailing bytes
// or a non-finite value (with the Finite codecs) refuses the call before the method runs.
#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <tuple>
#include <type_traits>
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
  static constexpr auto kMethod = Method;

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
    static_assert(sizeof...(Args) == sizeof...(Codecs), "a remote call takes one argument per codec");
    static_assert((std::is_convertible_v<const Args&, typename Codecs::Value> && ...),
                  "a remote call's arguments must convert to its codecs' types");
    NetWriter writer;
    (Codecs::Write(writer, arguments), ...);
    SendRemoteCall(self, MethodOf<Self>(), writer);
  }
};

template <FixedString Name, auto Method, uint8_t Channel, class... Codecs>
using Command = RemoteCall<Name, Method, RemoteKind::Command, Channel, Codecs...>;
template <FixedString Name, auto Method, uint8_t Channel, class... Codecs>
using ClientRpc = RemoteCall<Name, Method, RemoteKind::ClientRpc, Channel, Codecs...>;
template <FixedString Name, auto Method, uint8_t Channel, class... Codecs>
using TargetRpc = RemoteCall<Name, Method, RemoteKind::TargetRpc, Channel, Codecs...>;

namespace detail {
template <auto Value>
struct ValueTag {};

// Whether the call's body is Method. Compared as template arguments, not with ==: GCC does not
// take a comparison of member function pointers as a constant expression in every build mode
// (the sanitizers').
template <auto Method, class Call>
constexpr bool HasBody() {
  return std::is_same_v<ValueTag<Call::kMethod>, ValueTag<Method>>;
}

// The first call of the list whose body is Method (void when none is).
template <auto Method, class... Calls>
struct CallWithBody {
  using Type = void;
};
template <auto Method, class First, class... Rest>
struct CallWithBody<Method, First, Rest...> {
  using Type = std::conditional_t<HasBody<Method, First>(), First, typename CallWithBody<Method, Rest...>::Type>;
};
}  // namespace detail

// The base of a list without a base: no methods.
struct NoRemoteMethods {
  static const RemoteMethodTable* Table() { return nullptr; }
  template <uint32_t Id>
  static constexpr bool kHasId = false;
};

// The remote methods of one component class, after those of its base class's list. Its Table()
// is what the class's RemoteMethods() returns; its Send is the one way to call them.
template <class Owner, class Base, class... Calls>
class RemoteMethodList {
  template <auto Method>
  static constexpr size_t kEntries = (size_t{detail::HasBody<Method, Calls>()} + ... + 0);
  template <uint32_t Id>
  static constexpr size_t kIdCount = (size_t{Calls::kId == Id} + ... + 0);

 public:
  template <uint32_t Id>
  static constexpr bool kHasId = kIdCount<Id> != 0 || Base::template kHasId<Id>;

 private:
  static_assert(((kIdCount<Calls::kId> == 1 && !Base::template kHasId<Calls::kId>) && ...),
                "two remote methods share a name (and so an id)");

 public:
  static const RemoteMethodTable* Table() {
    static const RemoteMethodTable table{{Calls::template MethodOf<Owner>()...}, Base::Table()};
    return &table;
  }

  // Calls the method whose body is Method, from the component that declares this list.
  template <auto Method, class... Args>
  static void Send(Owner& self, const Args&... arguments) {
    static_assert(kEntries<Method> == 1, "the method has no entry in its class's remote method list");
    static_assert(std::is_same_v<decltype(&Owner::RemoteMethods), const RemoteMethodTable* (Owner::*)() const>,
                  "a class with a remote method list must answer RemoteMethods() with its Table()");
    using Entry = typename detail::CallWithBody<Method, Calls...>::Type;
    Entry::Send(self, arguments...);
  }
};

}  // namespace vox
