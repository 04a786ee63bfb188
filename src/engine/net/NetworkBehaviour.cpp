/*
 * Links a networked component to its object's identity and, through it, to the server or client
 * replication that does the sending. State changes gather as dirty bits and queue the identity,
 * list changes go straight to the server replication, and remote calls are routed by their kind.
 * Without an identity or the replication needed, state and list changes are not sent, and remote
 * calls are logged and dropped. Registered lists live in one process-wide table keyed by the
 * component's address.
 */
#include "engine/net/NetworkBehaviour.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <unordered_map>

#include <spdlog/spdlog.h>

#include "engine/core/Fnv1a.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/net/NetworkManager.h"
#include "engine/net/ClientReplication.h"
#include "engine/net/NetworkIdentity.h"
#include "engine/net/ServerReplication.h"

namespace vox {

NetworkIdentity* NetworkBehaviour::Identity() const {
  const ComponentRange components = Object().Components();
  // The slot is one-based so that 0 can mean "not found yet": an identity at index 2 is stored as
  // 3 and read back from index 2. The last index that fits is 254, stored as 255.
  if (identitySlot_ != 0) return static_cast<NetworkIdentity*>(components[identitySlot_ - 1]);
  for (size_t i = 0; i < components.size(); ++i) {
    if (auto* identity = dynamic_cast<NetworkIdentity*>(components[i])) {
      // Past the byte's range the identity is searched for each time.
      if (i < UINT8_MAX) identitySlot_ = static_cast<uint8_t>(i + 1);
      return identity;
    }
  }
  // A miss is not remembered, so an identity appended to the object later is still found.
  return nullptr;
}

uint32_t NetworkBehaviour::NetId() const { return Identity() != nullptr ? Identity()->netId : 0; }
bool NetworkBehaviour::IsServer() const { return Identity() != nullptr && Identity()->isServer; }
bool NetworkBehaviour::IsClient() const { return Identity() != nullptr && Identity()->isClient; }
// The object's own flag answers first; an object not spawned yet falls back to the scene's
// manager, and a scene without one counts as having no server.
bool NetworkBehaviour::ServerActive() const {
  if (IsServer()) return true;
  auto* manager = NetworkManager::Of(GetScene());
  return manager != nullptr && manager->IsServerActive();
}

bool NetworkBehaviour::IsLocalPlayer() const { return Identity() != nullptr && Identity()->isLocalPlayer; }
NetConnection* NetworkBehaviour::ConnectionToClient() const {
  return Identity() != nullptr ? Identity()->connectionToClient : nullptr;
}

void NetworkBehaviour::SetDirtyBit(uint32_t bits) {
  // An empty mask must not put the object in the server's queue.
  if (bits == 0) return;
  // The bits are kept even when no server has the object; they add up until ClearAllDirtyBits.
  dirtyBits_ |= bits;
  if (NetworkIdentity* identity = Identity(); identity != nullptr && identity->Server() != nullptr) {
    identity->Server()->MarkDirty(*identity);
  }
}

bool NetworkBehaviour::OnSerialize(NetWriter&, bool) { return false; }
void NetworkBehaviour::OnDeserialize(NetReader&, bool) {}
std::string NetworkBehaviour::DirtyFieldNames(uint32_t mask) const { return fmt::format("bits {:#x}", mask); }

namespace {

// The list sets of the behaviours that registered lists, by behaviour: several scenes on their
// own threads may make and drop them, so the table locks. A set itself is used only by its
// behaviour's scene. Never freed: behaviours may go after the statics at the end of the process.
template <class Set>
struct ListSetTable {
  std::mutex mutex;
  // Holds each set by pointer, so a rehash moves the pointer but not the set, and the addresses
  // handed out by ListsOf stay good.
  std::unordered_map<const void*, std::unique_ptr<Set>> sets;

  static ListSetTable& Get() {
    static auto* table = new ListSetTable;
    return *table;
  }
};

}  // namespace

// The entry has to go with the behaviour: the key is its address, and a later behaviour at the
// same address would otherwise pick up a set whose owner is gone.
NetworkBehaviour::~NetworkBehaviour() {
  if (!hasLists_) return;
  auto& table = ListSetTable<ListSet>::Get();
  // Declared before the lock, so it is destroyed after the lock is released.
  std::unique_ptr<ListSet> set;  // freed outside the lock
  std::lock_guard lock(table.mutex);
  if (auto found = table.sets.find(this); found != table.sets.end()) {
    set = std::move(found->second);
    table.sets.erase(found);
  }
}

NetworkBehaviour::ListSet* NetworkBehaviour::ListsOf(bool make) const {
  if (!hasLists_ && !make) return nullptr;
  auto& table = ListSetTable<ListSet>::Get();
  std::lock_guard lock(table.mutex);
  // Adds an empty entry when there is none, which the next line fills. With `make` false this is
  // reached only when hasLists_ is set, so the entry already exists.
  std::unique_ptr<ListSet>& set = table.sets[this];
  if (set == nullptr) set = std::make_unique<ListSet>(const_cast<NetworkBehaviour&>(*this));
  return set.get();
}

// The id is a hash of the name alone, so changing the name changes the id that FindList looks for.
// The set keeps a bare pointer and does not own the list.
void NetworkBehaviour::RegisterList(SyncListBase& list, std::string_view qualifiedName) {
  ListSet* set = ListsOf(/*make=*/true);
  hasLists_ = true;
  list.Bind(Fnv1a32(qualifiedName), set);
  set->lists.push_back(&list);
}

// The reference stays valid after the lock is gone, but RegisterList may grow the vector, so no
// list may be registered while a caller walks it.
const std::vector<SyncListBase*>& NetworkBehaviour::Lists() const {
  static const std::vector<SyncListBase*> kNone;
  const ListSet* set = ListsOf(/*make=*/false);
  return set != nullptr ? set->lists : kNone;
}

SyncListBase* NetworkBehaviour::FindList(uint32_t listId) const {
  for (SyncListBase* list : Lists()) {
    if (list->ListId() == listId) return list;
  }
  return nullptr;
}

void NetworkBehaviour::OnListChanged(SyncListBase& list, ListOp op, uint32_t index) {
  NetworkIdentity* identity = Identity();
  if (identity != nullptr && identity->Server() != nullptr) identity->Server()->SendListChange(*identity, list, op, index);
}

// Command needs the client replication, ClientRpc the server's, and TargetRpc the server's plus an
// owning connection. A call that lacks one of these is dropped, not kept for later.
void NetworkBehaviour::SendRemote(const RemoteMethod& method, const NetWriter& arguments) {
  NetworkIdentity* identity = Identity();
  if (identity == nullptr) {
    spdlog::error("{}: remote call {} on an object without network identity", Object().name, method.name);
    return;
  }
  switch (method.kind) {
    case RemoteKind::Command:
      if (identity->Client() == nullptr) {
        spdlog::error("{}: command {} called without an active client", Object().name, method.name);
        return;
      }
      identity->Client()->SendCommand(*identity, method, arguments);
      return;
    case RemoteKind::ClientRpc:
      if (identity->Server() == nullptr) {
        spdlog::warn("{}: observer call {} called without an active server", Object().name, method.name);
        return;
      }
      identity->Server()->SendRpc(*identity, method, arguments);
      return;
    case RemoteKind::TargetRpc:
      if (identity->Server() == nullptr || identity->connectionToClient == nullptr) {
        spdlog::warn("{}: target call {} without a server or an owner", Object().name, method.name);
        return;
      }
      identity->Server()->SendTargetRpc(*identity, *identity->connectionToClient, method, arguments);
      return;
  }
}

// Unlike a TargetRpc through SendRemote, this needs no owner, since the caller names the
// connection.
void NetworkBehaviour::SendTarget(NetConnection& connection, const RemoteMethod& method, const NetWriter& arguments) {
  NetworkIdentity* identity = Identity();
  if (identity == nullptr || identity->Server() == nullptr) {
    spdlog::warn("{}: target call {} without an active server", Object().name, method.name);
    return;
  }
  identity->Server()->SendTargetRpc(*identity, connection, method, arguments);
}

// As a free function it can be called by code that has only a forward declaration of
// NetworkBehaviour.
void SendRemoteCall(NetworkBehaviour& self, const RemoteMethod& method, const NetWriter& arguments) {
  self.SendRemote(method, arguments);
}

}  // namespace vox
