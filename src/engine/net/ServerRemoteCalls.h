#pragma once
// Remote calls on the server's side: calls out to an object's observers or to one connection, and
// commands in from clients, run only for the object's owner. A call addressed to the host's own
// client runs on the shared object at once, and the host's own commands run through the same
// ownership check as a remote client's.
#include "engine/net/LocalClientLink.h"
#include "engine/net/NetConnection.h"
#include "engine/net/NetStream.h"
#include "engine/net/RemoteCall.h"
#include "engine/net/SpawnedObjects.h"

namespace vox {

class NetworkIdentity;
class NetworkServer;

class ServerRemoteCalls {
 public:
  // Registers the command handler with the server, for authenticated connections.
  ServerRemoteCalls(NetworkServer& server, const SpawnedObjects& spawned, const LocalClientLink& local);
  ServerRemoteCalls(const ServerRemoteCalls&) = delete;
  ServerRemoteCalls& operator=(const ServerRemoteCalls&) = delete;

  // Calls the method on every observer of the object.
  void SendRpc(NetworkIdentity& identity, const RemoteMethod& method, const NetWriter& arguments);
  // Calls the method on one connection's copy of the object.
  void SendTargetRpc(NetworkIdentity& identity, NetConnection& target, const RemoteMethod& method,
                     const NetWriter& arguments);
  // Runs a command as the server would after receiving it from `sender`: dropped with a warning
  // unless `sender` owns the object, refused with a warning when its arguments do not read. The
  // outcome goes to the server's onCommandOutcome.
  void RunCommand(NetConnection& sender, NetworkIdentity& identity, const RemoteMethod& method,
                  NetReader& arguments);

 private:
  void OnCommand(NetConnection& connection, NetReader& reader);
  // A call addressed to the host's own client runs on the shared object at once.
  void RunLocally(NetworkIdentity& identity, const RemoteMethod& method, const NetWriter& arguments);
  void Report(const char* command, bool accepted) const;

  NetworkServer& server_;
  const SpawnedObjects& spawned_;
  const LocalClientLink& local_;
};

}  // namespace vox
