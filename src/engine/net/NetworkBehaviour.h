#pragma once
// Base of every networked component: dirty bits and send timing of its replicated state, its
// replicated lists, its remote calls, and the notifications of the object's network life.
//
// State serialization: OnSerialize writes the initial state (all fields) or a change update (the
// dirty mask and the fields whose bits are set); OnDeserialize reads the same. A component derived
// from another writes its base part first, then its own part, each with the whole mask (see
// SyncFields). The layer sends a component's changes at most once per sendInterval, on its
// channel, batched with everything else for that connection and channel in the frame.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/net/NetConnection.h"
#include "engine/net/RemoteCall.h"
#include "engine/net/SyncList.h"

namespace vox {

class NetworkIdentity;

class NetworkBehaviour : public Component {
 public:
  ~NetworkBehaviour() override;
  NetworkIdentity* Identity() const;
  uint32_t NetId() const;
  bool IsServer() const;
  bool IsClient() const;
  bool IsLocalPlayer() const;
  // A server runs in this process (the object itself may not be spawned yet).
  bool ServerActive() const;
  // Server: the connection of the client that owns this object, or nullptr.
  NetConnection* ConnectionToClient() const;

  uint8_t channel = kChannelReliable;
  float sendInterval = 0.1f;

  // The dirty bit of a component without a field table, whose state always travels whole.
  static constexpr uint32_t kWholeStateDirty = 1;

  uint32_t DirtyBits() const { return dirtyBits_; }
  void SetDirtyBit(uint32_t bits);
  void ClearAllDirtyBits() { dirtyBits_ = 0; }
  double lastSendTime = -1.0e9;

  // Initial state (initialState) or change update; true when anything was written that matters.
  virtual bool OnSerialize(NetWriter& writer, bool initialState);
  virtual void OnDeserialize(NetReader& reader, bool initialState);
  // The names of the replicated fields behind dirty bits, for the message log; components with a
  // field table answer from it.
  virtual std::string DirtyFieldNames(uint32_t mask) const;

  virtual const RemoteMethodTable* RemoteMethods() const { return nullptr; }

  virtual void OnStartServer() {}
  virtual void OnStartClient() {}
  virtual void OnStartLocalPlayer() {}
  // The layer destroys the object on this peer (a client's copy, or the server's object).
  virtual void OnNetworkDestroy() {}
  // A host's own client stops or starts observing a shared object.
  virtual void OnSetHostVisibility(bool /*visible*/) {}

  SyncListBase* FindList(uint32_t listId) const;
  const std::vector<SyncListBase*>& Lists() const;

  // Calls a remote method with encoded arguments (RemoteCall::Send comes here).
  void SendRemote(const RemoteMethod& method, const NetWriter& arguments);
  // A target call to a chosen connection instead of the owner's.
  void SendTarget(NetConnection& connection, const RemoteMethod& method, const NetWriter& arguments);

 protected:
  // Replicates a list of this component under the id FNV-1a("Class.field").
  void RegisterList(SyncListBase& list, std::string_view qualifiedName);

 private:
  friend class NetworkIdentity;
  // A list change: sent to the observers once the object is spawned on a server.
  void OnListChanged(SyncListBase& list, ListOp op, uint32_t index);

  // The registered lists, made by the first RegisterList and kept in a process-wide table by
  // their behaviour (hasLists_): most networked components (every voxel) have none, and even a
  // pointer in each would cost tens of thousands of voxels 8 bytes. It is also the lists' change
  // sink, so that the behaviour itself needs no second base (whose table pointer every voxel
  // would carry).
  struct ListSet final : SyncListSink {
    explicit ListSet(NetworkBehaviour& behaviour) : owner(behaviour) {}
    void OnListChanged(SyncListBase& list, ListOp op, uint32_t index) override { owner.OnListChanged(list, op, index); }
    NetworkBehaviour& owner;
    std::vector<SyncListBase*> lists;
  };
  // This behaviour's lists (hasLists_), made on first use when `make`.
  ListSet* ListsOf(bool make) const;

  uint32_t dirtyBits_ = 0;
  // The identity's place in the object's component list plus one, 0 until Identity() found it
  // (components are only ever appended, so the place holds): a byte, not a pointer, in each of
  // tens of thousands of voxels. Last with hasLists_, so that a derived component's first small
  // fields fill the space after them.
  mutable uint8_t identitySlot_ = 0;
  bool hasLists_ = false;
};

}  // namespace vox
